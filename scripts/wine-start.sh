#!/usr/bin/env bash
# wine-start.sh WINE EXECUTABLE [ARGUMENT...]
#
# Starts a Windows test executable under Wine (WINE is the command that runs it, `wine`). On a
# loaded machine Wine now and then fails to start a process, which then ends at once with a
# failure and no output. ctest runs a failed test once more, but its listing of an executable's
# tests (--gtest_list_tests), which it asks for before any of them runs, has no such second run:
# one failed start there stopped the whole run. So a listing that ends with a failure and nothing
# on its standard output is started again, up to three times in all, with a line on the standard
# error for each try that failed this way. Any other run is the command itself.
set -uo pipefail

if (($# < 2)); then
  printf 'usage: wine-start.sh WINE EXECUTABLE [ARGUMENT...]\n' >&2
  exit 2
fi
listing=false
for argument in "${@:3}"; do [[ $argument == --gtest_list_tests ]] && listing=true; done
$listing || exec "$@"

tries=3
output=$(mktemp) || exit 1
trap 'rm -f "$output"' EXIT
for ((try = 1; ; ++try)); do
  "$@" >"$output"
  result=$?
  if ((result == 0)) || [[ -s $output ]]; then
    cat "$output"
    exit "$result"
  fi
  failed="listing the tests of $2 failed with result $result and no output"
  if ((try == tries)); then
    printf 'error: %s in each of %d tries\n' "$failed" "$tries" >&2
    exit "$result"
  fi
  printf '%s (try %d of %d); starting it again\n' "$failed" "$try" "$tries" >&2
done
