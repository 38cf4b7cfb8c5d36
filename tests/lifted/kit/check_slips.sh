#!/usr/bin/env bash
# check_slips.sh COMPILER FLAGS...: compiles slips.cpp with none of its "// slip:" lines, which must
# work, and then with each in turn, which must not. Each is compiled from standard input, so that
# the one without slips shows that a failure comes from its slip and not from the way it is compiled.
set -euo pipefail
source_file=$(dirname "$0")/slips.cpp

"$@" -fsyntax-only -xc++ - <"$source_file"
lines=$(grep -n '^ *// slip:' "$source_file" | cut -d: -f1)
status=0
for line in $lines; do
  if sed "${line}s|// slip:||" "$source_file" | "$@" -fsyntax-only -xc++ - 2>/dev/null; then
    echo "this compiles: $(sed -n "${line}p" "$source_file")"
    status=1
  fi
done
exit $status
