// Predictions of the aim pitch under a held button.

#include "lifted/machine/movement/tuning.h"
#include "lifted/pilot/movement/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class AimPrediction : public GameTest {
 public:
  AimPrediction() {
    CurrentPilotMachine = machine;
    AimRateStep = 0.25f;
    AimRateLimit = 0.5f;
    HighestAimPitch = 2.0f;
  }
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
};

TEST_F(AimPrediction, ThePitchAfterAHoldStopsAtItsLimit) {
  struct Case {
    i32 frames;
    double direction, rate, pitch, predicted;
  };
  for (const Case& c : {Case{3, 1, 0, 0, 1.25}, Case{0, 0, 0, 0, 0.25}, Case{-2, -1, 0, 0, -0.25},
                        Case{3, -1, 0, 0, -1.25}, Case{10, 1, 0, 0, 2.0}, Case{10, -1, 0, 0, -2.0},
                        Case{2, 1, -0.5, 1, 1 - 0.25}}) {
    machine->aim_rate->x = GuestFloat(c.rate);
    machine->aim->x = GuestFloat(c.pitch);
    EXPECT_EQ(HostFloat(PredictAimPitch(c.frames, GuestFloat(c.direction))), c.predicted)
        << c.frames << " frames, direction " << c.direction;
  }
  EXPECT_EQ(HostFloat(machine->aim_rate->x), -0.5f);  // the machine is left alone
}

TEST_F(AimPrediction, TheFramesToCoverAnOffsetCountUntilItIsCovered) {
  struct Case {
    double offset, rate;
    i32 frames;
  };
  // Raising covers a negative offset: 0.25, 0.5, 0.5, ... ; lowering a positive one.
  for (const Case& c : {Case{-0.25, 0, 1}, Case{-0.75, 0, 2}, Case{-1.0, 0, 3}, Case{1.0, 0, 3},
                        Case{-0.25, -0.5, 4}, Case{0.0, 0, 0}}) {
    machine->aim_rate->x = GuestFloat(c.rate);
    EXPECT_EQ(FramesToAimPitch(GuestFloat(c.offset)), c.frames) << c.offset << ", " << c.rate;
  }
  // A limit of nothing can never cover it: the count ends once the rate stays put.
  AimRateLimit = 0.0f;
  machine->aim_rate->x = 0.0f;
  EXPECT_EQ(FramesToAimPitch(-1.0f), 1);
  EXPECT_EQ(FramesToAimPitch(1.0f), 1);
}

}  // namespace
}  // namespace lifted
