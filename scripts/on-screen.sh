#!/usr/bin/env bash
# on-screen.sh COMMAND...
#
# Runs a test that looks at its screen or types on it, alone there. Under ctest in
# scripts/with-services.sh such a test asks for one "screen" slot, which ctest names in
# CTEST_RESOURCE_GROUP_0_SCREEN ("id:2,slots:1"): the command then gets that slot's screen, sound
# server and Wine prefix. A test that asks for more, each in a group of its own ("2,screen:1"),
# runs on the first, and finds the file of each further slot's variables in GV2_SCREEN_ENV_1,
# GV2_SCREEN_ENV_2 and so on. Without a slot it runs on the current screen once no other test
# started this way holds it.
set -euo pipefail

if [[ -n ${CTEST_RESOURCE_GROUP_0_SCREEN:-} ]]; then
  groups=${CTEST_RESOURCE_GROUP_COUNT:-1}
  [[ -n ${GV2_SLOT_SPEC:-} && $groups =~ ^[1-9][0-9]*$ ]] || {
    printf 'error: no screen slots from with-services.sh (%s groups)\n' "$groups" >&2
    exit 1
  }
  for ((n = 0; n < groups; ++n)); do
    group=CTEST_RESOURCE_GROUP_${n}_SCREEN
    [[ ${!group:-} =~ ^id:([0-9]+),slots:1$ ]] || {
      printf 'error: no screen slot "%s" from with-services.sh\n' "${!group:-}" >&2
      exit 1
    }
    env=$(dirname "$GV2_SLOT_SPEC")/screen${BASH_REMATCH[1]}/env
    if ((n == 0)); then
      source "$env"
    else
      [[ -f $env ]] || {
        printf 'error: screen slot %s has no variables\n' "${BASH_REMATCH[1]}" >&2
        exit 1
      }
      export "GV2_SCREEN_ENV_$n=$env"
    fi
  done
  exec "$@"
fi
# The lock is not handed on, so that a server that the test starts does not keep it.
exec flock --close "${TMPDIR:-/tmp}/gv2bh-screen-$(id -u)${DISPLAY:-}.lock" "$@"
