// The choice among the four ways of moving.

#include "lifted/machine/input/records.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/records/mission.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class MovementMode : public GameTest {
 public:
  MovementMode() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
    CurrentMission = NewBytes(0x1000).As<MissionHeader>();
    CurrentMission->area_boxes[0]->upper->Set(1000.0f, 0.0f, 1000.0f);
    CurrentMission->area_boxes[0]->lower->Set(-1000.0f, 0.0f, -1000.0f);
    PlantFloats(pilot->traits, {1, 1, 1, 1});
    PlantFloats(entry->traits, {1, 2, 3, 4});
    pilot->to_target->y = -1.0f;  // the target above: the height ramp is full
    machine->energy = 1000;
    machine->spec->starting_energy = 400;
    machine->spec->energy_threshold = 100;
    machine->spec->overheat_limit = 100;
    machine->spec->profile_level = 9;
    for (const auto routine : {TapButton4WhenState16, AddButton4000ToMoves, PressButton4000InPlace,
                               TapButton4UnlessState16}) {
      Stub(routine);
    }
    Stub(PredictVerticalOvershoot);
  }
  std::vector<std::string> Chosen() {
    ForgetStubCalls();
    ChooseMovementMode(entry, 0);
    std::vector<std::string> names = StubCallNames();
    std::erase(names, "PredictVerticalOvershoot");
    return names;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[3];
};

TEST_F(MovementMode, TheBestScoreWinsAndTheLastModeHasItsVetoes) {
  EXPECT_THAT(Chosen(), ElementsAre("TapButton4UnlessState16"));
  pilot->pad = kButtonDown;
  EXPECT_THAT(Chosen(), ElementsAre("PressButton4000InPlace"));
  pilot->pad = 0;
  machine->area_class = 1;
  EXPECT_THAT(Chosen(), ElementsAre("PressButton4000InPlace"));
  machine->area_class = 0;
  machine->position->Set(960.0f, 0.0f, 0.0f);  // within 50 of the area's edge
  EXPECT_THAT(Chosen(), ElementsAre("PressButton4000InPlace"));
  machine->position->Set(0.0f, 0.0f, 0.0f);
  machine->heat = 101.0f;
  EXPECT_THAT(Chosen(), ElementsAre("PressButton4000InPlace"));
  machine->heat = 0.0f;

  // The target below the height scale: no pressing in place. Another mode byte: no mode 1.
  pilot->to_target->y = 1.0f;
  entry->traits[3] = 0.0f;
  EXPECT_THAT(Chosen(), ElementsAre("AddButton4000ToMoves"));
  machine->spec->movement_class = 1;
  EXPECT_THAT(Chosen(), ElementsAre("TapButton4WhenState16"));
  // Nothing above nothing: the first mode all the same.
  PlantFloats(pilot->traits, {0, 0, 0, 0});
  EXPECT_THAT(Chosen(), ElementsAre("TapButton4WhenState16"));

  // Locked energy: nothing at all.
  machine->energy_lock_timer = 1;
  EXPECT_TRUE(Chosen().empty());
}

TEST_F(MovementMode, TheEnergyAboveTheReserveWeighsTheModesThatSpendIt) {
  entry->traits[0] = 1.5f;
  // 250 of energy, a reserve of 200 and a width of 100: a ramp of 0.75, so 2 * 0.75 < 1.5 but
  // 4 * 0.75 > 1.5.
  machine->energy = 250;
  EXPECT_THAT(Chosen(), ElementsAre("TapButton4UnlessState16"));
  entry->traits[3] = 1.75f;
  entry->traits[2] = 0.0f;
  EXPECT_THAT(Chosen(), ElementsAre("TapButton4WhenState16"));  // 1.3125 is below 1.5
  // A unit more of reserve while the target's reach falls short of it: at 220 of energy a ramp of
  // 0.6 without it, 0.1 with it.
  PlantFloats(entry->traits, {1.5, 0, 0, 4});
  machine->spec->energy_gain_a = 10;  // a unit of 100
  machine->energy = 220;
  EXPECT_THAT(Chosen(), ElementsAre("TapButton4UnlessState16"));
  pilot->target_distance = 50.0f;
  pilot->target_range = 10.0f;
  EXPECT_THAT(Chosen(), ElementsAre("TapButton4WhenState16"));
  // Without the raises, the reserve is half the capacity whatever the target.
  ForgetStubCalls();
  ChooseMovementMode(entry, 2);
  EXPECT_EQ(std::ranges::count(StubCallNames(), "TapButton4UnlessState16"), 1);
}

TEST_F(MovementMode, EveryChoiceRewritesTheHeatCounter) {
  machine->spec->charged_action_heat = 10;
  machine->spec->heat_factor = 0.5f;
  Chosen();
  EXPECT_EQ(machine->spec->charged_action_heat, 5);
  OverheatedHeatFactor = 3.0f;
  machine->status = MachineRecord::kOverheated;
  Chosen();
  EXPECT_EQ(machine->spec->charged_action_heat, 6);  // 2, then three times
}

}  // namespace
}  // namespace lifted
