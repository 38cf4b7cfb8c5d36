#!/usr/bin/env bash
# on-screen.sh COMMAND...
#
# Runs a test that looks at its screen or types on it, alone there. Under ctest in
# scripts/with-services.sh such a test asks for one "screen" slot, which ctest names in
# CTEST_RESOURCE_GROUP_0_SCREEN ("id:2,slots:1"): the command then gets that slot's screen, sound
# server and Wine prefix. Without a slot it runs on the current screen once no other test started
# this way holds it.
set -euo pipefail

if [[ -n ${CTEST_RESOURCE_GROUP_0_SCREEN:-} ]]; then
  [[ $CTEST_RESOURCE_GROUP_0_SCREEN =~ ^id:([0-9]+),slots:1$ && -n ${GV2_SLOT_SPEC:-} ]] || {
    printf 'error: no screen slot "%s" from with-services.sh\n' "$CTEST_RESOURCE_GROUP_0_SCREEN" >&2
    exit 1
  }
  source "$(dirname "$GV2_SLOT_SPEC")/screen${BASH_REMATCH[1]}/env"
  exec "$@"
fi
# The lock is not handed on, so that a server that the test starts does not keep it.
exec flock --close "${TMPDIR:-/tmp}/gv2bh-screen-$(id -u)${DISPLAY:-}.lock" "$@"
