# Shared by ./dev and the scripts beside this file. Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Third-party sources and prebuilt libraries are shared by every checkout of one user.
# cmake/ThirdParty.cmake finds the same directory.
export GV2_CACHE=${GV2_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gv2bh}

say() { printf '%s\n' "$*" >&2; }

die() {
  say "error: $*"
  exit 1
}

# Runs a command with its output in a log file, and shows the log's end only if it fails.
logged() {
  local log=$1
  shift
  "$@" >>"$log" 2>&1 </dev/null || {
    tail -n 25 "$log" >&2
    return 1
  }
}
