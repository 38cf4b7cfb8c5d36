// Setting a pilot up: its record, its history of the target, its hands' delays and the order of
// its first choices.

#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Checks how InitAiPilot fills a pilot's record, and how DeriveSequencerDelays turns a reaction
// level into the delays of the hands. The loading, choosing and starting routines are stubbed, and
// some stubs write a value that a later step of the set-up must pick up, which proves the order.
// Pilot 2, parameter block 2 and machine 3 are used, so a mix-up of pilot number and machine
// number would show.
class PilotSetup : public GameTest {
 public:
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[2];
  const Ptr<AiPilotParameters> parameters = &PilotParameters[2];
  const Ptr<MachineRecord> machine = &PlayerRecords[3];
};

TEST_F(PilotSetup, TheRecordStartsClearWithTheTargetInEveryPlaceOfItsHistory) {
  const auto& sequencers = Stub(InitPilotSequencers);
  Stub(LoadPilotParameters, [this](Ptr<AiPilotParameters>) {
    EXPECT_EQ(CurrentPilot.Load(), pilot);
    // The delay becomes known in this call, so the history's read place can be set only
    // afterwards. A delay of 5 puts it at entry 5, with the write place at entry 0.
    CurrentPilot->reaction_delay = 5;
  });
  const auto& tasks = Stub(StartPilotTask);
  const auto& units = Stub(StartUnitSubTask);
  // The choice is left in the record, and SetPilotWeapon must then be called with that same 2.
  Stub(SelectPilotWeapon, [this] { pilot->weapon = 2; });
  const auto& weapons = Stub(SetPilotWeapon);
  Stub(SelectPilotBehaviour, [this] { EXPECT_EQ(pilot->behaviour, -1); });
  // Values planted as if left by an earlier pilot; the record's own must be cleared, and the
  // machine's input delay is reset as well.
  pilot->behaviour_count = 9;
  pilot->sequencers[3]->state = 2;
  machine->input_delay = 4;
  machine->spec->body_animation = Ptr<void>(0x7000);
  machine->spec->part_action = Ptr<PartActionDefinition>(0x7100);
  const Ptr<MachineRecord> target = &PlayerRecords[0];
  target->position->Set(1.0f, 2.0f, 3.0f);
  target->position->w = 1.0f;
  target->rotation->y = 0.25f;
  target->aim->x = -0.5f;
  // Level 45 must come back in delay byte 8, which shows that the set-up derives the delays from
  // this pilot's parameters.
  parameters->reaction_level = 45;

  InitAiPilot(2, 0, machine);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("InitPilotSequencers", "LoadPilotParameters", "StartPilotTask",
                          "StartUnitSubTask", "SelectPilotWeapon", "SetPilotWeapon",
                          "SelectPilotBehaviour"));
  EXPECT_EQ(CurrentPilot.Load(), pilot);
  EXPECT_EQ(CurrentPilotMachine.Load(), machine);
  EXPECT_EQ(CurrentPilotTarget.Load(), target);
  EXPECT_EQ(CurrentMachine.Load(), machine);
  EXPECT_EQ(pilot->pilot, 2);
  EXPECT_EQ(pilot->machine.Load(), machine);
  EXPECT_EQ(pilot->opponent.Load(), target);
  EXPECT_EQ(pilot->behaviour_count, 0);
  EXPECT_EQ(pilot->sequencers[3]->state, 0);
  EXPECT_EQ(machine->input_delay, 0);
  EXPECT_EQ(parameters->sequencer_delays[8], 45);  // the delays were derived
  EXPECT_THAT(sequencers, ElementsAre(FieldsAre(pilot)));
  EXPECT_THAT(tasks, ElementsAre(FieldsAre(pilot, Ptr<PilotTaskPart>(0x7000), parameters)));
  EXPECT_THAT(units, ElementsAre(FieldsAre(pilot, Ptr<void>(0x7100))));
  EXPECT_THAT(weapons, ElementsAre(FieldsAre(2)));
  EXPECT_EQ(pilot->behaviour, -1);

  // Filling the whole history with the target's present place means a delayed read in the first
  // frames finds a real position. Yaw comes from the target's rotation y and pitch from its aim x.
  for (i32 i = 0; i < AiPilotRecord::kHistory; ++i) {
    SCOPED_TRACE(i);
    const Ptr<TargetHistoryEntry> entry = &pilot->history[i];
    EXPECT_THAT(HostFloats(entry->position), ElementsAre(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(HostFloat(entry->yaw), 0.25f);
    EXPECT_EQ(HostFloat(entry->aim_pitch), -0.5f);
  }
  EXPECT_EQ(pilot->history_write.Load(), Ptr<TargetHistoryEntry>(&pilot->history[0]));
  EXPECT_EQ(pilot->history_read.Load(), Ptr<TargetHistoryEntry>(&pilot->history[5]));
}

TEST_F(PilotSetup, TheHandsDelaysFollowTheReactionLevelUnlessTheDataKeepsThem) {
  struct Case {
    u16 level;
    std::vector<u8> delays;  // the twelve bytes, those of sequencer 5 as planted
  };
  // Bytes 0 to 7 fit level * 8 / 45 rounded down: 20 gives 3, 23 gives 4 and 300 gives 53. Bytes 8
  // and 9 take the level's low byte, so 300 becomes 44. Level 0 shows the floors, 3 for byte 7 and
  // 1 for byte 9. The last two bytes keep the planted 0xA5.
  for (const Case& c : {Case{45, {8, 8, 8, 8, 8, 8, 8, 8, 45, 45, 0xA5, 0xA5}},
                        Case{0, {0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0xA5, 0xA5}},
                        Case{20, {3, 3, 3, 3, 3, 3, 3, 3, 20, 20, 0xA5, 0xA5}},
                        Case{23, {4, 4, 4, 4, 4, 4, 4, 4, 23, 23, 0xA5, 0xA5}},
                        Case{300, {53, 53, 53, 53, 53, 53, 53, 53, 44, 44, 0xA5, 0xA5}}}) {
    SCOPED_TRACE(c.level);
    for (i32 k = 0; k < 12; ++k) parameters->sequencer_delays[k] = 0xA5;
    parameters->reaction_level = c.level;
    DeriveSequencerDelays(parameters);
    EXPECT_EQ(HostBytes(parameters->sequencer_delays, 12), c.delays);
  }
  // The level is still 300 from the last case, so a derivation would write 53 over the first
  // bytes. With these flags the planted bytes 0 to 11 stay.
  for (i32 k = 0; k < 12; ++k) parameters->sequencer_delays[k] = u8(k);
  parameters->flags = 0x80000001;
  DeriveSequencerDelays(parameters);
  EXPECT_THAT(HostBytes(parameters->sequencer_delays, 12),
              ElementsAreArray({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(PilotSetup, TheEmptyLoopTouchesNothing) {
  StubPending();
  EXPECT_EQ(EmptyPilotLoop(), 0);
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
