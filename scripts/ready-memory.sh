#!/usr/bin/env bash
# ready-memory.sh: has a kernel that makes its memory ready only as processes first use it make all
# of it ready. Such a kernel refuses memory to its own needs for a while when what it has made ready
# is full of the files that a build has just written: loading a large executable then fails
# ("Cannot allocate memory").
#
# While more than an eighth of the pages present in the kernel's zones are not yet managed by it
# (a ready kernel keeps one or two hundredths for itself), a process uses all of the memory that is
# free or still to be made ready, less 1 GiB, and lets it go; four times at most, and only while
# that makes more ready. The process is the one that the kernel ends first if memory runs out. Does
# nothing on a machine whose memory is ready. GV2_TEST_PROC names a folder that stands for /proc's
# meminfo and zoneinfo, for its tests.
set -uo pipefail
proc=${GV2_TEST_PROC:-/proc}

# zones: the MiB present in the kernel's zones, and those of them that it does not manage.
zones() {
  awk '$1 == "present" { present += $2 } $1 == "managed" { managed += $2 }
    END { print int(present / 256), int((present - managed) / 256) }' "$proc/zoneinfo"
}

read -r present unready < <(zones)
for ((round = 0; round < 4 && unready * 8 > present; ++round)); do
  free=$(awk '$1 == "MemFree:" { print int($2 / 1024) }' "$proc/meminfo")
  used=$((free + unready - 1024))
  ((used > 0)) || break
  (
    echo 1000 >/proc/self/oom_score_adj
    exec dd if=/dev/zero of=/dev/null bs="${used}M" count=1 iflag=fullblock status=none
  ) || break
  left=$unready
  read -r present unready < <(zones)
  ((unready < left)) || break
done
exit 0
