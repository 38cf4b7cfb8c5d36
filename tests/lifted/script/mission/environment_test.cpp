// Area values, point sources, light colours, the music fade, the timer, the exit and item awards.
#include "lifted/flow/boot/main_data.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/zones.h"
#include "lifted/script/mission/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks script commands that change a mission's surroundings and progress: area values, light
// colours, point sources, stream volume, the timer, the exit and item awards. The fixture installs
// a zeroed mission block as CurrentMission, and the commands find their tables through that
// global. Several commands run over many frames and must be called again with the same slot until
// its opcode is 0; Frames does this and collects a value after each call. The operand kinds start
// out with an error body, so a test whose command returns a result has to install the kind it
// uses.
class Environment : public GameTest {
 public:
  Environment() {
    mission = NewBytes(0x74600).As<MissionHeader>();
    CurrentMission = mission;
    CurrentScriptThread = New<ScriptThread>();
    for (u32 kind = 0; kind < ScriptOperand::kKinds; ++kind)
      OperandKindTable[i32(kind)] = kErrorBody;
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x70;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  // Runs the command until it finishes, at most `limit` calls; what `watch` gives after each.
  template <class T>
  std::vector<T> Frames(Fn<void(Ptr<ScriptCommandSlot>)> command, Ptr<ScriptCommandSlot> slot,
                        const std::function<T()>& watch, i32 limit = 10) {
    std::vector<T> seen;
    // The limit stops a command that does not end by itself. The value is read after the call, so
    // the first entry shows the state after one frame.
    for (i32 i = 0; i < limit && slot->opcode != 0; ++i) command(slot), seen.push_back(watch());
    return seen;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  Ptr<F32> Area(i32 n) { return &mission->zone_base_levels[n]; }
  Ptr<MissionHeader> mission;
};

TEST_F(Environment, AreaValuesFadeToATargetOrShiftByAnAmountOverTheirFrames) {
  *Area(3) = 10.0f;
  const auto value = [&] { return HostFloat(*Area(3)); };
  // From 10 to 20 over 4 frames is a step of 2.5, and the first call already adds it.
  EXPECT_EQ(Frames<float>(ScriptCmdFadeAreaValue, Slot({3, Bits(20), 4}), value),
            (std::vector<float>{12.5, 15, 17.5, 20}));
  *Area(3) = 1.0f;
  // The second operand is an amount here, not a target: 3 over 3 frames adds 1 a frame, from 1 to
  // 4.
  EXPECT_EQ(Frames<float>(ScriptCmdShiftAreaValue, Slot({3, Bits(3), 3}), value),
            (std::vector<float>{2, 3, 4}));
  EXPECT_EQ(Frames<float>(ScriptCmdFadeAreaValue, Slot({3, Bits(-1), 1}), value),
            (std::vector<float>{-1}));
  // The distance is 0 - (-1) = 1, and dividing it by 0 frames gives the largest float instead of
  // infinity. Beside that the starting -1 is lost in rounding.
  EXPECT_EQ(Frames<float>(ScriptCmdFadeAreaValue, Slot({3, Bits(0), 0}), value),
            (std::vector<float>{3.4028235e38f}));  // a step of the largest float, added once
}

TEST_F(Environment, ARampNeverEndsPausesUnderTheControlLockAndIsHeldAtItsEnd) {
  PlantFloats(&RampEndMargin, {0.5});
  *Area(0) = 0.0f;
  // From 0 to 3 over 3 frames is a step of 1.
  const Ptr<ScriptCommandSlot> slot = Slot({0, Bits(0), Bits(3), 3});
  std::vector<float> values;
  for (i32 frame = 0; frame < 5; ++frame) {
    // The lock is on for the second frame alone, which repeats the value 1 without losing a step
    // of the ramp.
    GameModeFlags->input_locked = frame == 1 ? 1 : 0;
    ScriptCmdRampAreaValue(slot);
    values.push_back(HostFloat(*Area(0)));
  }
  // 1, held, 2, then 3 - 0.5 is not below 3 - the margin: the end, and there it stays.
  EXPECT_EQ(values, (std::vector<float>{1, 1, 2, 3, 3}));
  EXPECT_NE(slot->opcode, 0u);
}

// The game writes wherever the number leads.
TEST_F(Environment, AreasColoursAndSourcesPastTheirTablesAreLeftAlone) {
  for (const u32 n : {32u, 35u, 36u}) {
    const Ptr<ScriptCommandSlot> area = Slot({n, Bits(5), 1});
    ScriptCmdFadeAreaValue(area);
    // A refused command still counts as finished, so the script is not held up by a bad number.
    EXPECT_EQ(area->opcode, 0u);
    ScriptCmdShiftAreaValue(Slot({n, Bits(5), 1}));
    ScriptCmdRampAreaValue(Slot({n, 0, Bits(5), 1}));
  }
  EXPECT_EQ(HostBytes(&mission->drift_colour, 16), std::vector<u8>(16));
  EXPECT_EQ(HostBytes(&mission->computer_machines[0], 16), std::vector<u8>(16));
  ScriptCmdShiftAreaValue(Slot({31, Bits(5), 1}));
  EXPECT_EQ(HostFloat(*Area(31)), 5.0f);  // the last area value is the table's own
  const Ptr<ScriptCommandSlot> colour = Slot({32, Bits(255), Bits(255), Bits(255), 2});
  // The watched value does not matter here; Frames is used just to run the fade to its end.
  Frames<int>(ScriptCmdFadeMissionColor, colour, [] { return 0; });
  EXPECT_EQ(colour->opcode, 0u);
  EXPECT_EQ(HostBytes(&mission->fog_ranges[0], 16), std::vector<u8>(16));
  InfluenceZones[0]->strength = 1.0f;  // just past source 63 lies whatever follows
  ScriptCmdRemovePointSource(Slot({u32(-1)}));
  ScriptCmdRemovePointSource(Slot({64}));
  EXPECT_EQ(HostFloat(InfluenceZones[0]->strength), 1.0f);
}

TEST_F(Environment, AColourFadeStopsAStepShortOfItsTarget) {
  // The first operand picks light set 2, and colour 3 of that set is the one that fades.
  const Ptr<F32> c = &mission->light_sets[2]->colours[3]->x;
  c[2] = 1.0f;
  const auto colours = [&] { return std::vector<float>{HostFloat(c[0]), HostFloat(c[2])}; };
  // The script gives colours up to 255 and the mission stores them up to 1, so 255 over 4 frames
  // is a step of 0.25. The first call writes the starting colour, which leaves the fourth at 0.75.
  const auto seen =
      Frames<std::vector<float>>(ScriptCmdFadeMissionColor, Slot({2, Bits(255), 0, 0, 4}), colours);
  EXPECT_EQ(seen,
            (std::vector<std::vector<float>>{{0, 1}, {0.25, 0.75}, {0.5, 0.5}, {0.75, 0.25}}));
}

TEST_F(Environment, PointSourcesAreHandedOutLowestFirstAndReturnedToTheScript) {
  // The fixture's error body is replaced for kind 19, which the command needs to hand its result
  // back.
  OperandKindTable[19] = kCopyBody;
  const auto add = [&](u32 kind) {
    const Ptr<ScriptCommandSlot> slot =
        Slot({Bits(1), Bits(2), Bits(3), kind, Bits(4), Bits(5), 0});
    // The last operand is the output: the low half of its type holds kind 19 and the high half the
    // word type. Its value 0 selects the first shared variable, which is read back below.
    slot->operands[6]->type = 19 | ScriptValue::kWord << 16;
    slot->operands[6]->value = 0;
    ScriptCmdAddPointSource(slot);
    EXPECT_EQ(slot->opcode, 0u);
    return i32((&ScriptSharedVariables[0]).As<i32>()[0]);
  };
  // A source in use holds its own number in active, and 0 there means free. With 1 to 62 taken,
  // the next one handed out is 63.
  for (i32 e = 1; e < 63; ++e) InfluenceZones[e]->active = u8(e);
  EXPECT_EQ(add(0x1FE), 63);
  const Ptr<InfluenceZone> zone = &InfluenceZones[63];
  EXPECT_EQ(zone->active, 63);
  // The kind is kept as a byte, so 0x1FE becomes 0xFE.
  EXPECT_EQ(zone->kind, 0xFE);
  EXPECT_EQ(HostFloat(zone->centre->z), 3.0f);
  EXPECT_EQ(HostFloat(zone->strength), 5.0f);
  // With 1 to 63 all taken the script gets 0.
  EXPECT_EQ(add(0), 0);
  ScriptCmdRemovePointSource(Slot({5}));
  EXPECT_EQ(InfluenceZones[5]->active, 0);
  // Removing source 5 made it the lowest free number again.
  EXPECT_EQ(add(0), 5);
}

TEST_F(Environment, TheStreamFadesOverSixtyFramesFromTheMusicVolume) {
  // With a scale of 100 the full music volume of 127 is sent as 100.
  PlantFloats(&StreamVolumeScale, {100.0});
  std::vector<i32> volumes;
  // The volume is the second of the variable arguments, so the first is read and dropped.
  const auto& calls = Stub(SoundDriverCall, [&](i64, i32, VarArgs words) {
    words.Next<i32>();
    volumes.push_back(words.Next<i32>());
    return 0;
  });
  const auto& stops = Stub(StopBgmStream);
  PlayerProfiles[0]->options->music_volume = 127;
  const Ptr<ScriptCommandSlot> slot = Slot({});
  for (i32 frame = 0; frame < 59; ++frame) ScriptCmdFadeOutBgmStream(slot);
  PlayerProfiles[0]->options->music_volume = 0;  // read only at the start
  EXPECT_TRUE(stops.empty());
  ScriptCmdFadeOutBgmStream(slot);
  EXPECT_EQ(stops.size(), 1u);
  EXPECT_EQ(slot->opcode, 0u);
  ASSERT_EQ(volumes.size(), 60u);
  EXPECT_THAT(std::get<1>(calls[0]), 0x3070);
  EXPECT_EQ(volumes[0], 100);
  // The volume follows the square root of the level: 119 / 127 is about 0.937 and its root about
  // 0.968, so 96 is sent and not 93.
  EXPECT_EQ(volumes[1], Trunc(Sqrt(ToFloat(119) / 127.0f) * 100.0f));  // 119 = 127 * 15 / 16
  EXPECT_EQ(slot->state[1], 0u);
}

TEST_F(Environment, TheTimerIsSetAndCanBeWaitedFor) {
  const auto& shown = Stub(HudSetElementEnable);
  // The second operand 1 makes the command wait, and it ends on its third call. It counts the
  // frames apart from BattleTimer, which stays at 3 throughout.
  const Ptr<ScriptCommandSlot> waits = Slot({3, 1});
  EXPECT_EQ(Frames<i32>(ScriptCmdSetMissionTimer, waits, [] { return BattleTimer.Load(); }),
            (std::vector<i32>{3, 3, 3}));
  ScriptCmdSetMissionTimer(Slot({600, 2}));
  EXPECT_EQ(BattleTimer, 600);
  // The waiting command ran three times but switched element 7 on once; the second operand 2
  // switches it off.
  EXPECT_THAT(shown, ElementsAre(FieldsAre(7, 1), FieldsAre(7, 0)));
  // A wait for 0 frames ends on its first call instead of counting below zero.
  const Ptr<ScriptCommandSlot> none = Slot({0, 1});
  ScriptCmdSetMissionTimer(none);
  EXPECT_EQ(none->opcode, 0u);
}

TEST_F(Environment, AnExitOnceAskedForKeepsItsMission) {
  ScriptCmdExitToMission(Slot({12}));
  // The first exit has set the result code, and while that is set this command leaves the mission
  // alone.
  ScriptCmdExitToMission(Slot({13}));
  EXPECT_EQ(Match->mission, 12);
  EXPECT_EQ(GameModeFlags->result_code, 1);
}

TEST_F(Environment, ItemAwardsGoThroughTheGroupTableAndAreAlwaysCounted) {
  const auto& updates = Stub(UpdateItemFlags);
  for (i32 g = 0; g < kItemGroups; ++g) ItemGroupTable[g] = kCountOnly;
  // Groups 0 and 3 get bodies that reach UpdateItemFlags. They differ in the last argument they
  // pass: 0 for group 0 and -1 for group 3.
  ItemGroupTable[0] = kMarkItem;
  ItemGroupTable[3] = kMarkItemAgain;
  ScriptCmdUpdateItemFlags(Slot({0, 257, 1}));
  ScriptCmdUpdateItemFlags(Slot({3, 0, 0}));
  ScriptCmdUpdateItemFlags(Slot({4, 5, 0}));
  ScriptCmdUpdateItemFlags(Slot({20, 5, 0}));
  ScriptCmdUpdateItemFlags(Slot({u32(-1), 5, 0}));  // the game jumps through the word before
  EXPECT_THAT(updates, ElementsAre(FieldsAre(1, 0, 0), FieldsAre(0, 3, -1)));
  // Five commands count five, although just two of them updated an item.
  EXPECT_EQ(PlayerProfiles[0]->unk40, 5u);
}

}  // namespace
}  // namespace lifted
