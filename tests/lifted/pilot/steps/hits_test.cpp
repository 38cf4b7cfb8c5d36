// What a pilot learns from hits.

#include "lifted/pilot/steps/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class PilotHits : public GameTest {
 public:
  PilotHits() {
    pilot->machine = own;
    pilot->opponent = opponent;
    pilot->behaviour = 2;
    own->weapon_slot = 1;
    own->spec->max_ap = 1000;
    opponent->spec->max_ap = 400;
    DealtFloorFactor = 0.5f;
    entry->weight = 1.0f;
    entry->dealt_floor = 1.0f;
    entry->taken_floor = 0.25f;
    rule->weight = 1.0f;
    rule->gain = 2.0f;
    rule->lowest_score = 0.5f;
    rule->highest_score = 1.5f;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> own = &PlayerRecords[1];
  const Ptr<MachineRecord> opponent = &PlayerRecords[0];
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[2];
  const Ptr<PilotWeaponRule> rule = &pilot->weapon_rules[1];
};

TEST_F(PilotHits, AHitDealtRaisesTheBehaviourAndTheWeaponWithinTheirLimits) {
  ApplyHitToPilot(0, 0, 40);  // player 0, pilot 0's opponent, was struck: dealt
  EXPECT_EQ(CurrentPilot.Load(), pilot);
  EXPECT_EQ(CurrentPilotMachine.Load(), own);
  EXPECT_EQ(CurrentPilotTarget.Load(), opponent);
  EXPECT_FLOAT_EQ(HostFloat(entry->weight), 1.05f);  // half of 40 over 400
  EXPECT_FLOAT_EQ(HostFloat(rule->weight), 1.2f);    // twice 40 over 400
  ApplyHitToPilot(0, 0, 400);
  EXPECT_EQ(HostFloat(rule->weight), 1.5f);  // at most the highest score

  // Nothing dealt: only the floors and limits act.
  entry->weight = 0.25f;
  rule->weight = 0.25f;
  ApplyHitToPilot(0, 0, 0);
  EXPECT_EQ(HostFloat(entry->weight), 0.5f);
  EXPECT_EQ(HostFloat(rule->weight), 0.5f);
}

TEST_F(PilotHits, AHitTakenLowersOnlyTheBehaviourDownToItsFloor) {
  ApplyHitToPilot(0, 2, 500);                  // another player struck: taken
  EXPECT_EQ(HostFloat(entry->weight), 0.75f);  // half of 500 over 1000
  EXPECT_EQ(HostFloat(rule->weight), 1.0f);
  ApplyHitToPilot(0, 2, 2000);
  EXPECT_EQ(HostFloat(entry->weight), 0.25f);

  // For any other pilot the sides turn round: a struck player other than 0 is a hit dealt.
  const Ptr<AiPilotRecord> other = &AiPilotRecords[1];
  other->machine = own;
  other->opponent = opponent;
  other->behaviour = 2;
  other->behaviours[2]->weight = 1.0f;
  ApplyHitToPilot(1, 3, 40);
  EXPECT_FLOAT_EQ(HostFloat(other->behaviours[2]->weight), 1.05f);
}

}  // namespace
}  // namespace lifted
