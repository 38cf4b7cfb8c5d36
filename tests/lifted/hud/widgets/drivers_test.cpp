// The HUD's drivers: which widgets they run, in what order and from where, and what they leave.
#include "lifted/flow/boot/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// Runs the HUD's driver routines with their widgets stubbed, and checks the calls they make and
// the state they leave. The mission driver reaches widgets through the draw pointers in the
// element table, while the versus drivers are checked by the element record each widget receives.
// Return addresses pin the place of a call as well as its order. After the widgets, the mission
// and split drivers may fill the current player's radar slot from a template and go on to the
// blips. They also clear event bits in the player status, so tests set those bits beforehand.
class HudDrivers : public GameTest {
 protected:
  HudDrivers() {
    for (i32 i = 0; i < 2; ++i) {
      // The record holds a pointer to these bytes, so values written to entries afterwards are
      // still seen by the drivers. Byte 0x28 is read as signed: 0xFE arrives in HudSheetSelector
      // as -2.
      PlayerRecords[i]->spec->mission_entry = entries[i];
      PlayerRecords[i]->status = 0xFFFF;
    }
    entries[0][0x28] = 0xFE;  // a negative sheet selector
    entries[1][0x28] = 3;
    // The mission walk calls through these pointers, which is why its widgets all share one return
    // address in the expected list.
    HudElementTable[0]->draw = HudElementDraw(HudRadar.pc);
    HudElementTable[1]->draw = HudElementDraw(HudAp.pc);
    HudElementTable[3]->draw = HudElementDraw(HudEnergy.pc);
    HudElementTable[13]->draw = HudElementDraw(HudVsP2.pc);
    HudElementTable[17]->draw = HudElementDraw(HudTargetAp.pc);
    HudElementTable[33]->draw = HudElementDraw(HudPitch.pc);
    // The template of the radar slot.
    for (i32 i = 0; i < 8; ++i) (&TuningFirst).As<u32>()[i] = 0x100 + i;
    Stub(HudEnergy);
    Stub(HudVsP2);
    Stub(HudRadar);
    Stub(HudUpdateStatRatios);
    Stub(HudUpdateStatRatiosVs);
    Stub(HudTargetAp);
    Stub(HudPitch);
    Stub(HudUpdateElementFlags);
    Stub(HudUpdateAlertTimers);
    Stub(HudUpdateIndicatorTimers);
    Stub(HudRadarBlips);  // the drivers' part ends where the blips begin
    StubPending();
  }

  // Reads the slot as raw words, so the leading float is compared by its bits and the remaining
  // seven against the template.
  std::vector<u32> SlotWords(i32 player) {
    std::vector<u32> words;
    for (i32 i = 0; i < 8; ++i) words.push_back(HudRadarSlots[player].As<u32>()[i]);
    return words;
  }

  const Ptr<u8> entries[2] = {NewBytes(0x40).As<u8>(), NewBytes(0x40).As<u8>()};
};

TEST_F(HudDrivers, TheMissionHudWalksTheElementsInOrderAndAWidgetMayEnableALaterOne) {
  // The stub changes enable bytes in mid-walk. Element 3 lies ahead and is drawn in the same pass,
  // so each byte is read when the walk reaches it. Element 0 has already been passed, so HudRadar
  // is missing from the calls, yet the blips run because its byte is read again after the walk.
  const Calls<Ptr<HudElementRecord>>& ap = Stub(HudAp, [](Ptr<HudElementRecord>) {
    HudEnableElement(3);
    HudEnableElement(0);  // too late for this frame's radar widget, not for its blips
  });
  HudElementTable[1]->enabled = 1;
  // Any non-zero byte turns an element on for the walk; the stat ratios below are stricter and
  // want exactly 1.
  HudElementTable[33]->enabled = 7;
  PlayerRecords[0]->proximity_gauge = 0.5f;

  HudDrawMission();
  EXPECT_THAT(ap, ElementsAre(FieldsAre(&HudElementTable[1])));
  EXPECT_THAT(
      stub_calls(),
      ElementsAre(FieldsAre(HudUpdateElementFlags.pc, "HudUpdateElementFlags", 0x1166C8),
                  FieldsAre(HudAp.pc, "HudAp", 0x1166E0),
                  FieldsAre(HudEnergy.pc, "HudEnergy", 0x1166E0),
                  FieldsAre(HudPitch.pc, "HudPitch", 0x1166E0),
                  FieldsAre(HudUpdateAlertTimers.pc, "HudUpdateAlertTimers", 0x1166F4),
                  FieldsAre(HudUpdateIndicatorTimers.pc, "HudUpdateIndicatorTimers", 0x1166FC),
                  FieldsAre(HudRadarBlips.pc, "HudRadarBlips", 0x116794)));
  EXPECT_EQ(HudRadarX, 567);
  EXPECT_EQ(HudRadarY, 71);
  EXPECT_EQ(HudSheetSelector, -2);
  const F32 half = 0.5f;
  // The template's first word, 0x100, is replaced by the proximity value; the other seven are
  // copied unchanged.
  EXPECT_THAT(SlotWords(0),
              ElementsAre(half.bits, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107));
  // A mission clears only the current player's HUD events.
  EXPECT_EQ(PlayerRecords[0]->status, 0xFFCC);
  EXPECT_EQ(PlayerRecords[1]->status, 0xFFFF);
}

TEST_F(HudDrivers, TheRadarIsFedOnlyByAPositiveValueWhenItsElementIsOn) {
  struct Case {
    u8 enabled;
    u32 value;
    bool fed;
  };
  // The bit patterns are 1.0, 0, -1.0 and the smallest denormal. Only 1.0 with the element on
  // feeds the radar.
  for (const Case c : {Case{1, 0x3F800000, true}, Case{0, 0x3F800000, false}, Case{1, 0, false},
                       Case{1, 0xBF800000, false}, Case{1, 1, false}}) {  // a denormal counts as 0
    ForgetStubCalls();
    // Zeroed for each case, so that a slot filled by an earlier one can't pass for a fresh copy.
    for (i32 i = 0; i < 8; ++i) HudRadarSlots[0].As<u32>()[i] = 0;
    HudElementTable[0]->enabled = c.enabled;
    PlayerRecords[0]->proximity_gauge = F32::FromBits(c.value);
    HudDrawMission();
    const std::vector<std::string> names = StubCallNames();
    EXPECT_EQ(std::ranges::count(names, "HudRadarBlips"), c.fed ? 1 : 0) << c.value;
    EXPECT_EQ(SlotWords(0)[1], c.fed ? 0x101u : 0u) << c.value;
  }
}

TEST_F(HudDrivers, InABattleTheStatRatiosNeedAnElementSetToOneAndBothPlayersEventsAreCleared) {
  struct Case {
    GameMode mode;
    u8 target_ap, vs_p2;
    bool ratios;
  };
  // Either element 17 or element 13 is enough, but its byte must be exactly 1: the pair 2 and 1
  // passes, 2 and 2 does not. In a mission even two ones start no ratios.
  for (const Case c :
       {Case{GameMode::kComputerDuel, 1, 0, true}, Case{GameMode::kComputerDuel, 2, 1, true},
        Case{GameMode::kComputerDuel, 2, 2, false}, Case{GameMode::kMission, 1, 1, false}}) {
    ForgetStubCalls();
    GameModeFlags->mode = c.mode;
    HudElementTable[17]->enabled = c.target_ap;
    HudElementTable[13]->enabled = c.vs_p2;
    // The cleared bits are 0x33: 0xFFFF becomes 0xFFCC and 0x0033 becomes 0. Player 1 is current,
    // so in a mission player 0's word must stay as it was.
    PlayerRecords[0]->status = 0xFFFF, PlayerRecords[1]->status = 0x0033;
    CurrentPlayer = 1;
    HudDrawMission();
    const std::vector<StubCall>& calls = stub_calls();
    ASSERT_FALSE(calls.empty());
    // The ratios must come before any other stubbed call, ahead of the flag update and the
    // widgets.
    EXPECT_EQ(calls[0].name == "HudUpdateStatRatios", c.ratios) << c.target_ap << c.vs_p2;
    if (c.ratios) EXPECT_EQ(calls[0].return_address, 0x1166C0u);
    EXPECT_EQ(HudSheetSelector, 3);
    EXPECT_EQ(PlayerRecords[1]->status, 0);
    EXPECT_EQ(PlayerRecords[0]->status, c.mode == GameMode::kMission ? 0xFFFF : 0xFFCC);
  }
}

// Only element 0's enable byte is set here, yet all eleven widgets must run. That byte matters to
// the radar feed, not to the widget calls.
TEST_F(HudDrivers, TheSplitHudRunsEveryVersusWidgetWithItsRecordWhateverTheEnableBytes) {
  std::vector<u32> records;
  for (const auto widget :
       {HudVsRadar, HudVsAp, HudVsEnergy, HudVsWeapon, HudVsIndicatorLeft, HudVsSubWeapon,
        HudVsHeat, HudVsBl, HudVsExtension, HudVsWarn, HudVsWarn2}) {
    Stub(Fn<void(Ptr<HudElementRecord>)>(widget),
         [&records](Ptr<HudElementRecord> element) { records.push_back(element.address); });
  }
  CurrentPlayer = 1;
  HudElementTable[0]->enabled = 1;
  // In split play a positive rest value lets the radar be fed, while the gauge supplies the number
  // stored. The gauge is negative on purpose: under the mission's rule it would block the feed.
  PlayerRecords[1]->spec->proximity_rest_value = 1.0f;
  PlayerRecords[1]->proximity_gauge = -1.0f;

  HudDrawVsSplit();
  std::vector<u32> expected;
  // Elements in call order, which skips numbers: 2 and 7 are not part of this set, and 19 to 22
  // follow 8.
  for (const i32 i : {0, 1, 3, 4, 5, 6, 8, 19, 20, 21, 22}) {
    expected.push_back(Ptr<HudElementRecord>(HudElementTable[i]).address);
  }
  EXPECT_EQ(records, expected);
  std::vector<std::pair<std::string, u32>> calls;
  for (const StubCall& call : stub_calls()) calls.emplace_back(call.name, call.return_address);
  // The flag update sits between HudVsBl and HudVsExtension here, whereas the mission driver runs
  // it before its widgets. Moving it changes which widgets see the updated flags.
  EXPECT_THAT(calls, ElementsAreArray(std::vector<std::pair<std::string, u32>>{
                         {"HudVsRadar", 0x11685C},
                         {"HudVsAp", 0x116864},
                         {"HudVsEnergy", 0x11686C},
                         {"HudVsWeapon", 0x116874},
                         {"HudVsIndicatorLeft", 0x11687C},
                         {"HudVsSubWeapon", 0x116884},
                         {"HudVsHeat", 0x11688C},
                         {"HudVsBl", 0x116894},
                         {"HudUpdateElementFlags", 0x11689C},
                         {"HudVsExtension", 0x1168A4},
                         {"HudVsWarn", 0x1168AC},
                         {"HudVsWarn2", 0x1168B4},
                         {"HudUpdateAlertTimers", 0x1168BC},
                         {"HudUpdateIndicatorTimers", 0x1168C4},
                         {"HudRadarBlips", 0x116958},
                     }));
  EXPECT_EQ(HudRadarX, 408);
  EXPECT_EQ(HudRadarY, 376);
  const F32 minus_one = -1.0f;
  EXPECT_EQ(SlotWords(1)[0], minus_one.bits);  // the versus switch decides, not the value
  EXPECT_EQ(SlotWords(1)[7], 0x107u);
  EXPECT_EQ(PlayerRecords[1]->status, 0xFFCC);
  EXPECT_EQ(PlayerRecords[0]->status, 0xFFFF);  // its own pass clears it

  ForgetStubCalls();
  // With the rest value at zero and nothing else changed, the blips must not run, which ties the
  // feed to this field.
  PlayerRecords[1]->spec->proximity_rest_value = 0.0f;
  HudDrawVsSplit();
  EXPECT_EQ(std::ranges::count(StubCallNames(), "HudRadarBlips"), 0);
}

TEST_F(HudDrivers, TheSharedVersusHudRunsTheTimerAndTheBanners) {
  std::vector<u32> records;
  for (const u32 widget : {HudVsTimer.pc, HudBannerPlate.pc, HudPlatePanelBanner.pc,
                           HudStartBanner.pc, HudPostStartBanner.pc, HudVictoryBanner.pc,
                           HudDefeatBanner.pc, HudTieBanner.pc, HudTimeUpBanner.pc}) {
    Stub(Fn<void(Ptr<HudElementRecord>)>(widget),
         [&records](Ptr<HudElementRecord> element) { records.push_back(element.address); });
  }
  HudDrawVsShared();
  std::vector<u32> expected;
  for (const i32 i : {7, 25, 26, 27, 28, 29, 30, 31, 32}) {
    expected.push_back(Ptr<HudElementRecord>(HudElementTable[i]).address);
  }
  EXPECT_EQ(records, expected);
  // The ratio update comes first and nine widgets follow, making ten returns. The last one is
  // expected relative to the driver's own entry address, unlike the fixed addresses before it.
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  EXPECT_EQ(stub_calls()[0].name, "HudUpdateStatRatiosVs");
  EXPECT_THAT(returns, ElementsAre(0x1169AC, 0x1169B8, 0x1169C0, 0x1169C8, 0x1169D0, 0x1169D8,
                                   0x1169E0, 0x1169E8, 0x1169F0, HudDrawVsShared.pc + 4));
}

TEST_F(HudDrivers, TheSwitchesSetTheLowByteOfAnElementsEnableOrState) {
  HudEnableElement(3);
  // Only the low byte is stored: 0x102 leaves 2 and 0x1FF leaves 0xFF. The state goes to flag, so
  // element 3 keeps the enable of 1 set above, and element 4 shows that a neighbour isn't touched.
  HudSetElementEnable(5, 0x102);
  HudSetElementState(3, 0x1FF);
  EXPECT_EQ(HudElementTable[3]->enabled, 1);
  EXPECT_EQ(HudElementTable[5]->enabled, 2);
  EXPECT_EQ(HudElementTable[3]->flag, 0xFF);
  EXPECT_EQ(HudElementTable[4]->enabled, 0);
}

}  // namespace
}  // namespace lifted
