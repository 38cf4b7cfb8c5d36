// A mission setting interpolated over frames, the mission's messages and end, and the button wait.
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/script/mission/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks script commands that move a mission setting over frames, end the mission, show texts and
// messages, wait for a button, and start a stream or load a sound bank. The fixture installs a
// zeroed mission block as CurrentMission for the commands to work on. An opcode that is still
// nonzero after a call means the command wants another call, and the tests use this to tell
// waiting from finishing. Calls into the message and sound code are stubbed and their arguments
// recorded.
class MissionCommands : public GameTest {
 public:
  MissionCommands() {
    mission = NewBytes(0x72000 + 128 * 4).As<MissionHeader>();
    CurrentMission = mission;
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x60;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  Ptr<MissionHeader> mission;
};

TEST_F(MissionCommands, ASettingsFloatsReachTheirTargetsAndItsIntegersStopAStepShort) {
  const Ptr<FogEntry> entry = &mission->fog_table[5];
  entry->components->y = 10;
  entry->components->z = 7;
  // After the setting's number come the targets of offset and scale, then those of the three
  // integers, then the frame count.
  const Ptr<ScriptCommandSlot> slot = Slot({5, Bits(1), Bits(-2), 100, 0, 7, 4});
  std::vector<std::vector<i32>> ints;
  std::vector<float> offsets;
  for (i32 call = 0; call < 4; ++call) {
    EXPECT_NE(slot->opcode, 0u);
    ScriptCmdInterpolateParamEntry(slot);
    ints.push_back({entry->components->x, entry->components->y, entry->components->z});
    offsets.push_back(HostFloat(entry->offset));
  }
  EXPECT_EQ(slot->opcode, 0u);
  // The integers are written before they take their step, so x shows 0 first and 75 last on its
  // way to 100. For y, 10 - 2.5 shows as 8 and 10 - 7.5 as 3: the part of a unit falls back
  // towards the start.
  EXPECT_EQ(ints, (std::vector<std::vector<i32>>{{0, 10, 7}, {25, 8, 7}, {50, 5, 7}, {75, 3, 7}}));
  EXPECT_EQ(offsets, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(HostFloat(entry->scale), -2.0f);
}

TEST_F(MissionCommands, ASettingOverOneFrameSetsOnlyItsFloats) {
  const Ptr<FogEntry> entry = &mission->fog_table[31];
  entry->components->x = 3;
  const Ptr<ScriptCommandSlot> slot = Slot({31, Bits(4), Bits(5), 100, 100, 100, 1});
  // With one frame the first call is also the last, so the integer is written back with its
  // starting 3 while the floats reach their targets.
  ScriptCmdInterpolateParamEntry(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(HostFloat(entry->offset), 4.0f);
  EXPECT_EQ(entry->components->x, 3);
}

// The game would move the five values of whatever lies behind the 32 settings.
TEST_F(MissionCommands, ASettingPastTheTableChangesNothing) {
  const Ptr<ScriptCommandSlot> slot = Slot({32, Bits(4), Bits(5), 100, 100, 100, 2});
  ScriptCmdInterpolateParamEntry(slot);
  // A refused setting ends at once, although two frames were asked for.
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(HostBytes(&mission->fog_table[31], 64), std::vector<u8>(64));
  EXPECT_EQ(HostBytes(&mission->light_sets[0], 32), std::vector<u8>(32));
}

TEST_F(MissionCommands, AnEndOnceSetStaysAndTheQuietEndsHoldBackTheirMessage) {
  const struct {
    u32 code;
    i8 status;
    u8 quiet;
  } cases[] = {{6, 1, 1}, {5, 3, 1}, {0x104, 4, 0}, {0, 0, 0}, {3, 3, 0}};
  for (const auto& c : cases) {
    // An outcome that is already set would block the next case, so both fields are cleared first.
    GameModeFlags->mission_outcome = 0;
    GameModeFlags->unk428 = 0;
    const Ptr<ScriptCommandSlot> slot = Slot({c.code});
    ScriptCmdSetMissionEndStatus(slot);
    EXPECT_EQ(GameModeFlags->mission_outcome, c.status) << c.code;
    EXPECT_EQ(GameModeFlags->unk428, c.quiet) << c.code;
    EXPECT_EQ(slot->opcode, 0u);
  }
  // The last case left outcome 3 behind, so code 6 changes neither the outcome nor the quiet flag.
  ScriptCmdSetMissionEndStatus(Slot({6}));
  EXPECT_EQ(GameModeFlags->mission_outcome, 3);
  EXPECT_EQ(GameModeFlags->unk428, 0);
}

TEST_F(MissionCommands, TheMissionsTextWaitsWhileTheMissionEnds) {
  const auto& opened = Stub(MessageBoxOpenText);
  GameModeFlags->mission_outcome = 3;
  const Ptr<ScriptCommandSlot> slot = Slot({7, 2});
  ScriptCmdShowMissionText(slot);
  EXPECT_TRUE(opened.empty());
  // The text is held back, not dropped: the same slot opens it once the outcome is 0 again.
  EXPECT_NE(slot->opcode, 0u);
  GameModeFlags->mission_outcome = 0;
  ScriptCmdShowMissionText(slot);
  // Text 2 starts 2 * 128 = 256 bytes into the texts, and the first operand, 7, is handed on as
  // the second argument.
  EXPECT_THAT(opened, ElementsAre(FieldsAre(mission.As<char>(0x71C80 + 256), 7)));
  EXPECT_EQ(slot->opcode, 0u);
}

TEST_F(MissionCommands, AButtonWaitEndsWhenAButtonOfItsMaskIsHeld) {
  const Ptr<ScriptCommandSlot> cross = Slot({0x4000}), none = Slot({0});
  PadEdgeWords[0]->held = 0x2000;
  ScriptCmdWaitButtons(cross);
  EXPECT_NE(cross->opcode, 0u);
  // One shared bit is enough, and the other button held with it does not matter. An empty mask
  // shares no bit with any buttons, so that wait goes on.
  PadEdgeWords[0]->held = 0x6000;
  ScriptCmdWaitButtons(cross);
  ScriptCmdWaitButtons(none);
  EXPECT_EQ(cross->opcode, 0u);
  EXPECT_NE(none->opcode, 0u);
}

TEST_F(MissionCommands, MessagesMusicAndBanksArePassedOn) {
  const auto& messages = Stub(MessageBoxOpen);
  const auto& streams = Stub(StartBgmStream);
  const auto& banks = Stub(LoadSoundBank);
  ScriptCmdShowMessage(Slot({12}));
  ScriptCmdStartBgmStream(Slot({3}));
  ScriptCmdLoadSoundBank(Slot({9}));
  EXPECT_THAT(messages, ElementsAre(FieldsAre(12)));
  // The script gives the stream's number alone; the 0 is added by the command.
  EXPECT_THAT(streams, ElementsAre(FieldsAre(3, 0)));
  EXPECT_THAT(banks, ElementsAre(FieldsAre(9)));
}

}  // namespace
}  // namespace lifted
