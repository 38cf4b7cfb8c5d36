// A player's machine set up and left without control, with its camera set up afresh.
#include "lifted/camera/control/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/pilot/steps/routines.h"

namespace lifted {
namespace {
constexpr i32 kLock = 1;
constexpr i32 kEvenWhenActive = 1;
}  // namespace

// The lock applies to whichever machine is current after the set-up.
void SetupLockedPlayerMachine::Body(i32 player) {
  GlobalValue12C = 10.0f;
  GlobalValue130 = 15.0f;
  CurrentMachine = &PlayerRecords[player];
  SetUpPlayerMachine(player);
  LockMachineControl(CurrentMachine, kLock);
  InitPlayerCamera(player, kEvenWhenActive);
}

}  // namespace lifted
