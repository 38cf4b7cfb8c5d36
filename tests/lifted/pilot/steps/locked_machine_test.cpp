// Setting up a player's machine without control.

#include "lifted/camera/control/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using LockedMachine = GameTest;

// Runs SetupLockedPlayerMachine against stubs of the three routines it calls, so the order of
// those calls and their arguments can be read back. The player number goes in first, and
// CurrentMachine is what carries the result of the set-up on to the lock.
TEST_F(LockedMachine, TheMachineIsSetUpLockedAndItsCameraMadeAfresh) {
  Stub(SetUpPlayerMachine, [](i32) {
    CurrentMachine = &PlayerRecords[3];  // the lock goes to the machine current afterwards
    return 0;
  });
  const auto& locks = Stub(LockMachineControl);
  const auto& cameras = Stub(InitPlayerCamera);
  SetupLockedPlayerMachine(2);
  EXPECT_EQ(HostFloat(GlobalValue12C), 10.0f);
  EXPECT_EQ(HostFloat(GlobalValue130), 15.0f);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("SetUpPlayerMachine", "LockMachineControl", "InitPlayerCamera"));
  EXPECT_THAT(locks, ElementsAre(FieldsAre(Ptr<MachineRecord>(&PlayerRecords[3]), 1)));
  EXPECT_THAT(cameras, ElementsAre(FieldsAre(2, 1)));

  // This stub looks at CurrentMachine while the set-up runs: it must already point at record 1, so
  // the player's own machine is made current before the call, not after it.
  const auto& setups = Stub(SetUpPlayerMachine, [](i32) {
    EXPECT_EQ(CurrentMachine.Load(), Ptr<MachineRecord>(&PlayerRecords[1]));
    return 0;
  });
  SetupLockedPlayerMachine(1);
  EXPECT_THAT(setups, ElementsAre(FieldsAre(1)));
}

}  // namespace
}  // namespace lifted
