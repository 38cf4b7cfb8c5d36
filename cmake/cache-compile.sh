#!/bin/sh
# Usage: cache-compile.sh CCACHE COMPILER ARGUMENT...
# The compiler launcher (cmake/Compiler.cmake): runs a compile through ccache.
#
# A precompiled header (.pch from clang, .gch from GCC) holds the absolute paths of the files that
# it was made from, and ccache keys each unit that uses one by its contents: every checkout would
# then have keys of its own. So, for a compile whose output is one:
# - it is cached apart for each build directory, as a header made elsewhere would name another
#   checkout's files;
# - once made, <output>.sum says what it was made of, with the checkout's paths taken out: its
#   command, and the name and digest of each file of its dependency file. ccache keys the units that
#   use it by that file (CCACHE_PCH_EXTSUM) and not by the header's own contents.
# The old .sum goes before the compile, and none is written when a file that the header was made
# from changed while it was made: ccache then keys the units by the header's contents, as before.
set -eu
ccache=$1
shift

output='' depfile='' previous=''
for argument; do
  case $previous in
  -o) output=$argument ;;
  -MF) depfile=$argument ;;
  esac
  previous=$argument
done
case $output in
*.pch | *.gch) ;;
*) exec "$ccache" "$@" ;;
esac

sum=$output.sum
rm -f "$sum" "$sum.start" "$sum.new"
# The stamp's time comes from the kernel's coarse clock, as a changed file's does; a file changed
# in the stamp's own tick has the stamp's time, so a time not before it counts as a change.
: >"$sum.start"
CCACHE_NAMESPACE="pch $PWD" "$ccache" "$@" || {
  status=$?
  rm -f "$sum.start"
  exit "$status"
}

# no_sum REASON: keeps the header's contents as the key of the units that use it.
no_sum() {
  printf '%s: no checksum for %s: %s\n' "$0" "$output" "$1" >&2
  rm -f "$sum.start" "$sum.new"
  exit 0
}

[ -n "$depfile" ] || no_sum "the command has no dependency file"

# A path as a sed pattern.
pattern() { printf '%s\n' "$1" | sed 's/[][\.*^$|]/\\&/g'; }
strip="s|$(pattern "$PWD")|<build>|g"
[ -z "${CCACHE_BASEDIR:-}" ] || strip="$strip;s|$(pattern "$CCACHE_BASEDIR")|<source>|g"

printf '%s\n' "$@" | sed "$strip" >"$sum.new"
# The names are split on blanks: an escaped character would be read as two names.
! grep -q -e '\\[^\\]' -e '\$' "$depfile" || no_sum "a dependency's name has a blank or a '\$'"
set -f
# shellcheck disable=SC2046 # The dependency file's names, one argument each.
set -- $(sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile")
set +f
[ $# -gt 0 ] || no_sum "its dependency file names no file"
start=$(stat -c %.9Y "$sum.start")
times=$(stat -c %.9Y -- "$@") || no_sum "a file that it was made from could not be read"
[ -z "$(printf '%s\n' "$times" | awk -v start="$start" '$1 >= start')" ] ||
  no_sum "a file changed while it was made"
digests=$(sha256sum -- "$@") || no_sum "a file that it was made from could not be read"
printf '%s\n' "$digests" | sed "$strip" >>"$sum.new"
rm -f "$sum.start"
mv "$sum.new" "$sum"
