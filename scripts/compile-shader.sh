#!/usr/bin/env bash
# compile-shader.sh CACHE OUTPUT GLSLC ARGUMENTS...
#
# Compiles one shader, and writes OUTPUT.d and OUTPUT.digest, a comment with the SPIR-V's digest. Every build of every checkout wants the same SPIR-V and
# optimising it is slow, so it is kept in CACHE under the hash of all that decides it.
set -euo pipefail
cache=$1 output=$2 glslc=$3
shift 3

"$glslc" "$@" -M -MT "$output" -o "$output.d"
key=$({
  "$glslc" --version
  printf '%s\n' "${@##*/}"
  "$glslc" "$@" -E | grep -v '^#line'
} | sha256sum)
kept=$cache/${key%% *}.spv

if [[ ! -f $kept ]]; then
  mkdir -p "$cache"
  "$glslc" "$@" -o "$kept.$$"
  mv "$kept.$$" "$kept"
fi
cp "$kept" "$output"
digest=$(sha256sum <"$output")
printf '// %s\n' "${digest%% *}" >"$output.digest"
