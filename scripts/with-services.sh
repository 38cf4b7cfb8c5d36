#!/usr/bin/env bash
# with-services.sh [--wine] COMMAND...
#
# Runs a command with a private screen (Xvfb and a window manager), software Vulkan, a sound server
# whose null sink "gv2" can be recorded and, on request, a fresh Wine prefix; then stops them all.
# GV2_SCREEN=3840x2160 chooses another screen size.
set -euo pipefail
source "$(dirname "$0")/common.sh"

with_wine=false
if [[ ${1:-} == --wine ]]; then
  with_wine=true
  shift
fi

state=$(mktemp -d "${TMPDIR:-/tmp}/gv2bh.XXXXXX")
prefix=
daemons=()
stop() {
  if [[ -n $prefix ]]; then
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w
  fi
  kill "${daemons[@]}" 2>/dev/null || true
  wait
  rm -rf "$state" "$prefix"
}
trap stop EXIT

start_daemon() {
  command -v "$1" >/dev/null || die "$1 is not installed"
  HOME=$state "$@" &>"$state/$1.log" </dev/null &
  daemons+=($!)
}

# await DAEMON CONDITION...
await() {
  for _ in {1..1200}; do
    "${@:2}" &>/dev/null && return
    sleep 0.05
  done
  cat "$state/$1.log" >&2
  die "$1 did not start"
}

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

start_screen() {
  start_daemon Xvfb -displayfd 3 -screen 0 "${GV2_SCREEN:-1920x1080}x24" -nolisten tcp -noreset \
    3>"$state/display"
  await Xvfb test -s "$state/display"
  export DISPLAY=:$(<"$state/display")
  unset WAYLAND_DISPLAY
  start_daemon openbox
  await openbox window_manager_runs

  export VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json
  [[ -f $VK_ICD_FILENAMES ]] || die "lavapipe is not installed"
}

start_sound() {
  start_daemon pulseaudio -n --exit-idle-time=-1 --daemonize=no \
    -L 'module-null-sink sink_name=gv2 rate=48000' \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$state/pulse.socket"
  await pulseaudio test -S "$state/pulse.socket"
  export PULSE_SERVER=unix:$state/pulse.socket
}

# Making a prefix takes seconds, so one is kept and each run gets a hard-linked copy of it.
start_wine() {
  export WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
  export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='
  local template=$GV2_CACHE/wine
  mkdir -p "$GV2_CACHE"
  (
    flock 9
    [[ ! -f $template/.complete ]] || exit 0
    rm -rf "$template"
    export WINEPREFIX=$template
    logged "$state/wine.log" wine wineboot --init 9>&- || die "could not make a Wine prefix"
    wineserver -w
    touch "$template/.complete"
  ) 9>"$GV2_CACHE/.wine-lock"

  prefix=$(mktemp -d "$GV2_CACHE/wine.XXXXXX")
  cp -al "$template/." "$prefix"
  cp --remove-destination "$template"/*.reg "$prefix"
  export WINEPREFIX=$prefix
  # Wine's own services start now, or they would hold the first test's output open.
  wineserver -p &>"$state/wine.log"
  logged "$state/wine.log" wine wineboot || die "Wine did not start"
  # So would its desktop process, which lives for as long as any program uses it.
  start_daemon wine start /min /wait notepad
  await wine xdotool search --name Notepad
}

export XDG_RUNTIME_DIR=$state
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp:print_suppressions=0}
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$ROOT/tests/tsan.supp:halt_on_error=1}
start_screen
start_sound
! $with_wine || start_wine
"$@"
