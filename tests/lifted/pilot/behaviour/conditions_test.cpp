// Condition weights on the own machine and the simplest scores.

#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Sets up a pilot, its machine and a condition, then checks the weights and scores computed from
// them. A condition weight turns a share, such as rounds left out of a full load, into 0 to 1
// along a ramp. With centre and half width both at 50 percent, the ramp covers the whole range
// from 0 to 100.
class Conditions : public GameTest {
 public:
  Conditions() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    condition->centre_percent = 50;
    condition->half_width_percent = 50;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<ConditionDescriptor> condition = New<ConditionDescriptor>();
};

TEST_F(Conditions, AmmunitionAndApWeighByARampOverTheirShare) {
  // The pilot's weapon number picks the item in the machine's spec, so both must use index 2.
  pilot->weapon = 2;
  const Ptr<WeaponItem> item = &machine->spec->weapon_items[2];
  item->full_load = 40;
  struct Case {
    u16 left;
    u8 falling;
    float weight;
  };
  // 20 of 40 rounds is the centre and weighs 0.5 either way; falling swaps the two ends.
  for (const Case& c : {Case{40, 1, 0.0f}, Case{20, 1, 0.5f}, Case{0, 1, 1.0f}, Case{40, 0, 1.0f},
                        Case{20, 0, 0.5f}, Case{0, 0, 0.0f}}) {
    item->ammunition = c.left;
    condition->falling = c.falling;
    EXPECT_EQ(HostFloat(AmmoConditionWeight(condition)), c.weight) << c.left << c.falling;
  }
  machine->ap = 750;
  machine->spec->max_ap = 1000;
  condition->falling = 0;
  EXPECT_EQ(HostFloat(ApConditionWeight(condition)), 0.75f);
  // No reference: a step at nothing.
  machine->spec->max_ap = 0;
  EXPECT_EQ(HostFloat(ApConditionWeight(condition)), 1.0f);
}

TEST_F(Conditions, TheNoseScoreFallsWithTheAngleOffTheTargetsNose) {
  NoseAngleDivisor = 1.0f;
  NoseAngleDivisorNegative = 2.0f;
  ConstantScoreValue = 0.375f;
  pilot->traits[2] = 2.0f;
  struct Case {
    double angle;
    float score;
  };
  // The score is 2 * (1 - angle / divisor), with a divisor of 2 for negative angles: 0.5 gives 1
  // and so does -1. It is not held at 0, so 1.5 gives -1.
  for (const Case& c :
       {Case{0, 2.0f}, Case{0.5, 1.0f}, Case{-1, 1.0f}, Case{1, 0.0f}, Case{1.5, -1.0f}}) {
    pilot->own_bearing = GuestFloat(c.angle);
    EXPECT_EQ(HostFloat(NoseAngleScore()), c.score) << c.angle;
  }
  EXPECT_EQ(HostFloat(ConstantScore()), 0.375f);
  EXPECT_EQ(HostFloat(ZeroScore()), 0.0f);
}

}  // namespace
}  // namespace lifted
