#!/usr/bin/env bash
# list-tests.sh BUILD: has ctest write anew each test executable's list of tests, in the build
# directory BUILD, where it is older than the executable. Right after a build, with what the build
# wrote still going out to the disk, a machine short of memory may for a moment refuse to load an
# executable ("cannot allocate memory"), and the listing would end the test run: such a listing is
# tried again once the written files are on the disk, twice at most. Any other failure, or the last
# one, is shown whole and ends this with ctest's status.
set -uo pipefail
build=$1
for try in 1 2 3; do
  output=$(ctest --test-dir "$build" -N 2>&1)
  status=$?
  ((status != 0)) || exit 0
  if ((try == 3)) || ! grep -qi "cannot allocate memory" <<<"$output"; then break; fi
  printf '== Listing the tests of %s was refused memory; it is tried again:\n' "$build" >&2
  grep -i -m 3 "cannot allocate memory" <<<"$output" >&2
  sync
  sleep 2
done
printf '%s\n' "$output" >&2
exit "$status"
