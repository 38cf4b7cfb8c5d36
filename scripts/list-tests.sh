#!/usr/bin/env bash
# list-tests.sh BUILD: has ctest write anew each test executable's list of tests, in the build
# directory BUILD, where it is older than the executable.
#
# Right after a build, a machine short of memory may refuse to load a large executable ("Cannot
# allocate memory", as the loader protects its relocated data) for a while. Such a listing is made
# again after a wait that doubles each time, from 2 s to a minute, for about four minutes in all.
# Before each try, the written files go out to the disk and scripts/ready-memory.sh makes the
# kernel's memory ready; from the third try on, where this may (as root), the kernel also lets
# go of its caches and compacts the free memory. At the first refusal and at the last, the
# machine's memory is shown, so that a refusal that lasts says why. Any other failure, or the last
# refusal, is shown whole and ends this with ctest's status. For its tests, GV2_LIST_TESTS_WAITS (a
# list of seconds) replaces the waits, and GV2_TEST_PROC is handed on.
set -uo pipefail
build=$1
read -r -a waits <<<"${GV2_LIST_TESTS_WAITS:-2 4 8 16 32 60 60 60}"
proc=${GV2_TEST_PROC:-/proc}

# memory: what the machine's memory and this process's control group hold, and the largest
# processes.
memory() {
  local fields=MemTotal,MemFree,MemAvailable,Cached,Dirty,Writeback,AnonPages,Shmem,Slab,SUnreclaim
  grep -E "^(${fields//,/|}|CommitLimit|Committed_AS):" "$proc/meminfo"
  awk '$1 == "present" { present += $2 } $1 == "managed" { managed += $2 }
    END { printf "Present in the zones: %d MiB, not managed: %d MiB\n", present / 256,
      (present - managed) / 256 }' "$proc/zoneinfo"
  local line group file
  while IFS= read -r line; do
    group=${line#*:*:}
    if [[ $line == 0::* ]]; then
      for file in /sys/fs/cgroup{,/unified}"${group%/}"/memory.{max,current,events}; do
        [[ ! -r $file ]] || printf '%s: %s\n' "${file##*/}" "$(xargs <"$file")"
      done
    elif [[ ${line#*:} == memory:* ]]; then
      for file in memory.limit_in_bytes memory.usage_in_bytes memory.max_usage_in_bytes \
        memory.failcnt; do
        [[ ! -r /sys/fs/cgroup/memory$group/$file ]] ||
          printf '%s: %s\n' "$file" "$(<"/sys/fs/cgroup/memory$group/$file")"
      done
    fi
  done </proc/self/cgroup
  printf 'up %s s on %s processors; vm.overcommit_memory %s, vm.max_map_count %s\n' \
    "$(cut -d' ' -f1 /proc/uptime)" "$(nproc)" "$(</proc/sys/vm/overcommit_memory)" \
    "$(</proc/sys/vm/max_map_count)"
  ps -eo rss=,args= --sort=-rss | head -n 5 | cut -c1-120
}

# reclaim TRY: the written files go out to the disk and the kernel makes its memory ready; from the
# third try on, as root, the caches go and the free memory is compacted.
reclaim() {
  sync
  "$(dirname "$0")/ready-memory.sh"
  (($1 >= 2)) || return 0
  [[ ! -w /proc/sys/vm/drop_caches ]] || echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true
  [[ ! -w /proc/sys/vm/compact_memory ]] || echo 1 >/proc/sys/vm/compact_memory 2>/dev/null || true
}

for ((try = 0; ; ++try)); do
  output=$(ctest --test-dir "$build" -N 2>&1)
  status=$?
  ((status != 0)) || exit 0
  grep -qi "cannot allocate memory" <<<"$output" || break
  if ((try == 0 || try == ${#waits[@]})); then
    printf '== The memory of the machine:\n' >&2
    memory >&2
  fi
  ((try < ${#waits[@]})) || break
  printf '== Listing the tests of %s was refused memory; it is tried again in %s s:\n' "$build" \
    "${waits[try]}" >&2
  grep -i -m 3 "cannot allocate memory" <<<"$output" >&2
  reclaim "$try"
  sleep "${waits[try]}"
done
printf '%s\n' "$output" >&2
exit "$status"
