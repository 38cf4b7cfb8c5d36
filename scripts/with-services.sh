#!/usr/bin/env bash
# with-services.sh [--wine] COMMAND...
#
# Runs a command with a private screen (Xvfb and a window manager), software Vulkan, a sound server
# whose null sink "gv2" can be recorded and, on request, a fresh Wine prefix; then stops them all.
# GV2_SCREEN=3840x2160 chooses another screen size.
#
# Beside that screen it starts GV2_SLOTS (1 unless given) screen slots, each with a screen, window
# manager and sound server of its own and, with --wine, a Wine prefix of its own. The file named by
# GV2_SLOT_SPEC lists them for ctest as the resource "screen"; scripts/on-screen.sh runs a test on
# the slot that ctest gives it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

with_wine=false
if [[ ${1:-} == --wine ]]; then
  with_wine=true
  shift
fi
slots=${GV2_SLOTS:-1}
[[ $slots =~ ^[0-9]+$ ]] || die "GV2_SLOTS is a number of screen slots, not '$slots'"

state=$(mktemp -d "${TMPDIR:-/tmp}/gv2bh.XXXXXX")
# The folder of each screen: the command's own first, then the slots'.
screens=("$state")
for ((n = 1; n <= slots; ++n)); do
  screens+=("$state/screen$n")
  mkdir "$state/screen$n"
done
prefixes=()
daemons=()
stop() {
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; done
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -w; done
  kill "${daemons[@]}" 2>/dev/null || true
  wait
  rm -rf "$state" "${prefixes[@]}"
}
trap stop EXIT

# start_daemon FOLDER NAME ARGUMENT...: the daemon keeps its home and log in the screen's folder.
start_daemon() {
  command -v "$2" >/dev/null || die "$2 is not installed"
  HOME=$1 XDG_RUNTIME_DIR=$1 "${@:2}" &>"$1/$2.log" </dev/null &
  daemons+=($!)
}

# await FOLDER DAEMON CONDITION...: a minute at most, grown with the tests' time factor.
await() {
  local end=$((SECONDS + $(awk -v factor="${GV2_TEST_TIME_FACTOR:-1}" \
    'BEGIN { print int(60 * factor + 0.999) }')))
  while ((SECONDS < end)); do
    "${@:3}" &>/dev/null && return
    sleep 0.05
  done
  cat "$1/$2.log" >&2
  die "$2 did not start"
}

# on FOLDER COMMAND...: runs a command, or a function here, on that folder's screen.
on() { DISPLAY=:$(<"$1/display") PULSE_SERVER=unix:$1/pulse.socket "${@:2}"; }

# on_wine FOLDER COMMAND...: the same, in the folder's Wine prefix.
on_wine() { WINEPREFIX=$(<"$1/prefix") on "$@"; }

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# The software Vulkan device shows each frame by one PutImage through the socket: its window system
# integration takes shared memory only from a server that also offers DRI3, which Xvfb does not.
# Xvfb grows a client's buffer to fit each such request and shrinks it after; above glibc's mmap
# threshold that maps fresh pages for every frame and faults on each of them, more than half of
# Xvfb's processor time. With the threshold above a window's frame and no trimming, the buffer's
# pages stay. A frame larger than the threshold's ceiling (32 MiB) is mapped as before.
xvfb_malloc=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=268435456

# Each screen's daemons start together, and are then awaited in turn.
start_screens() {
  local folder
  for folder in "${screens[@]}"; do
    GLIBC_TUNABLES=$xvfb_malloc start_daemon "$folder" Xvfb -displayfd 3 \
      -screen 0 "${GV2_SCREEN:-1920x1080}x24" -nolisten tcp -noreset 3>"$folder/display"
    start_daemon "$folder" pulseaudio -n --exit-idle-time=-1 --daemonize=no \
      -L 'module-null-sink sink_name=gv2 rate=48000' \
      -L "module-native-protocol-unix auth-anonymous=1 socket=$folder/pulse.socket"
  done
  for folder in "${screens[@]}"; do
    await "$folder" Xvfb test -s "$folder/display"
    on "$folder" start_daemon "$folder" openbox
  done
  for folder in "${screens[@]}"; do
    await "$folder" openbox on "$folder" window_manager_runs
    await "$folder" pulseaudio test -S "$folder/pulse.socket"
    printf 'export DISPLAY=%q PULSE_SERVER=%q\n' ":$(<"$folder/display")" \
      "unix:$folder/pulse.socket" >"$folder/env"
  done

  unset WAYLAND_DISPLAY
  export VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json
  [[ -f $VK_ICD_FILENAMES ]] || die "lavapipe is not installed"
}

# The prefixes' settings beyond Wine's defaults, each a key, a value's name, its type and its data
# for `wine reg add`. Wine's bus of game controllers leaves SDL out: through it, the driver host of
# every prefix wakes each millisecond to look for controllers. The tests' pads are SDL's virtual
# ones inside the program, and no controller is plugged in, so the bus finds none either way.
# The product sets up DXGI twice whenever it opens its window (SDL asks it about the screen, and the
# window awaits the vertical blanks through it) and draws through Vulkan; Wine's Direct3D sets
# itself up on OpenGL by default, which on the software device compiles shaders and draws to learn
# its quirks: 0.3 s of processor time for each set-up, against 0.1 s on Vulkan. So Wine's Direct3D
# goes through Vulkan for the product alone; the display tests' executable, whose D3D11 display is
# tested on OpenGL, keeps the default.
wine_settings=('HKLM\System\CurrentControlSet\Services\winebus|Enable SDL|REG_DWORD|0'
  'HKCU\Software\Wine\AppDefaults\gv2bh.exe\Direct3D|renderer|REG_SZ|vulkan')

# Making a prefix takes seconds, so one is kept and each screen gets a hard-linked copy of it, with
# a wineserver and a desktop process of its own: one wineserver does not serve two screens. The
# kept one's folder is named by its setting, so that a run with another leaves it to those that
# may be copying it.
start_wine() {
  export WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8
  export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe='
  local template folder prefix boots=()
  template=$GV2_CACHE/wine-$(printf '%s\n' "${wine_settings[@]}" | sha256sum | cut -c1-12)
  mkdir -p "$GV2_CACHE"
  (
    flock 9
    [[ ! -f $template/.complete ]] || exit 0
    rm -rf "$template"
    export WINEPREFIX=$template
    logged "$state/wine.log" wine wineboot --init 9>&- || die "could not make a Wine prefix"
    local setting key name type data
    for setting in "${wine_settings[@]}"; do
      IFS='|' read -r key name type data <<<"$setting"
      logged "$state/wine.log" wine reg add "$key" /v "$name" /t "$type" /d "$data" /f 9>&- ||
        die "could not set up the Wine prefix"
    done
    wineserver -w
    touch "$template/.complete"
  ) 9>"$GV2_CACHE/.wine-lock"

  for folder in "${screens[@]}"; do
    prefix=$(mktemp -d "$GV2_CACHE/wine.XXXXXX")
    prefixes+=("$prefix")
    printf '%s' "$prefix" >"$folder/prefix"
    cp -al "$template/." "$prefix"
    cp --remove-destination "$template"/*.reg "$prefix"
    printf 'export WINEPREFIX=%q\n' "$prefix" >>"$folder/env"
    # Wine's own services start now, or they would hold the first test's output open.
    on_wine "$folder" wineserver -p &>"$folder/wine.log"
    on_wine "$folder" logged "$folder/wine.log" wine wineboot &
    boots+=($!)
  done
  for prefix in "${boots[@]}"; do wait "$prefix" || die "Wine did not start"; done
  # So would each desktop process, which lives for as long as any program uses it.
  for folder in "${screens[@]}"; do
    on_wine "$folder" start_daemon "$folder" wine start /min /wait notepad
  done
  for folder in "${screens[@]}"; do
    on_wine "$folder" await "$folder" wine xdotool search --name Notepad
  done
}

# The resource spec file that tells ctest the slots (cmake/Tests.cmake hands it on).
write_slot_spec() {
  local n entries=()
  unset GV2_SLOT_SPEC
  ((slots > 0)) || return 0
  for ((n = 1; n <= slots; ++n)); do entries+=("{\"id\": \"$n\", \"slots\": 1}"); done
  local IFS=,
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"screen": [%s]}]}\n' "${entries[*]}" \
    >"$state/slots.json"
  export GV2_SLOT_SPEC=$state/slots.json
}

export XDG_RUNTIME_DIR=$state
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp:print_suppressions=0}
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$ROOT/tests/tsan.supp:halt_on_error=1}
start_screens
source "$state/env"
! $with_wine || start_wine
source "$state/env"
write_slot_spec
"$@"
