// The HUD's timers: how the indicator and alert bits light, refresh and count them down, and
// which warning sounds they play.
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::Each;

// Handler addresses planted in the indicator table. The two silent ones are expected to behave
// alike: the timer runs without a sound.
constexpr u32 kSounding = 0x116E7C, kSilent = 0x116EFC, kSilentCopy = 0x116F38;

// Plants both handler tables and records the sounds, so a test can set a player's bits, run an
// update and read the timer slots back.
class HudTimers : public GameTest {
 protected:
  HudTimers() {
    // Indicators 0, 3, 6 and so on sound. Indicator 2 then gets the second silent address, so the
    // bits 0x06 used below exercise both silent handlers.
    for (i32 n = 0; n < kIndicators; ++n) IndicatorHandlers[n] = n % 3 == 0 ? kSounding : kSilent;
    IndicatorHandlers[2] = kSilentCopy;
    const u32 alerts[kAlerts] = {0x1170C0, 0x1170F0, 0x1170F8, 0x1171A4, 0x117228, 0x11723C};
    for (i32 n = 0; n < kAlerts; ++n) AlertHandlers[n] = alerts[n];
    // Indicator sounds depend on element 5 being enabled, so it is on by default here.
    HudElementTable[5]->enabled = 1;
  }

  i16 Indicator(i32 player, i32 slot) { return IndicatorTimers[player]->slots[slot]; }
  i16 Alert(i32 player, i32 slot) { return AlertTimers[player]->slots[slot]; }

  const Calls<i32, i32>& sounds = Stub(PlaySoundEffect);
};

TEST_F(HudTimers, AResetTurnsEveryElementOffAndClearsTheTimersAndCountersOnly) {
  const Ptr<u8> area = Ptr<u8>(0x1C14D80);
  // A nonzero fill tells bytes that were cleared from bytes that were left alone.
  for (u32 i = 0; i < 0x120; ++i) area[i] = 0x5A;
  for (i32 i = 0; i < kHudElementCount; ++i) {
    HudElementTable[i]->enabled = 1, HudElementTable[i]->flag = 2;
    HudElementTable[i].As<i32>()[12] = 77;  // the element's own state
  }
  HudReset(0, 2);
  for (i32 i = 0; i < kHudElementCount; ++i) {
    EXPECT_EQ(HudElementTable[i]->enabled, 0) << i;
    EXPECT_EQ(HudElementTable[i]->flag, 2) << i;
    EXPECT_EQ(HudElementTable[i].As<i32>()[12], 77) << i;
  }
  for (u32 i = 0; i < 0x120; ++i) {
    const bool cleared = i < 8 || i >= 0x60;  // the counters, and both timer tables
    EXPECT_EQ(area[i], cleared ? 0 : 0x5A) << std::hex << i;
  }
}

TEST_F(HudTimers, OnePlayersTimersAreClearedAndSetByTheCurrentPlayer) {
  const Ptr<u8> area = Ptr<u8>(0x1C14DE0);
  for (u32 i = 0; i < 0xC0; ++i) area[i] = 0x5A;
  HudClearPlayerTimers(1);
  for (u32 i = 0; i < 0xC0; ++i) {
    // The area is two tables of 0x60 bytes, indicators first, with 0x18 bytes (twelve halfwords)
    // per player. Player 1's rows therefore start at 0x18 and 0x78.
    const bool cleared = (i >= 0x18 && i < 0x30) || (i >= 0x78 && i < 0x90);
    EXPECT_EQ(area[i], cleared ? 0 : 0x5A) << std::hex << i;
  }
  CurrentPlayer = 1;
  HudSetIndicatorTimer(3, 0x10078);  // only the low halfword is kept
  HudSetAlertTimer(5, -4);
  CurrentPlayer = 0;
  HudSetIndicatorTimerCopy(3, 120);
  // Player 1, slot 3: 0x1C14DE0 + 0x18 + 3 * 2 = 0x1C14DFE. The value 0x10078 loses its upper half
  // and leaves 0x78, which is 120. The next address is player 0's slot 3.
  EXPECT_EQ(Ptr<i16>(0x1C14DFE)[0], 120);
  EXPECT_EQ(Ptr<i16>(0x1C14DE6)[0], 120);
  EXPECT_EQ(Alert(1, 5), -4);
  HudSetElementParam(5, 0x12345678);
  EXPECT_EQ(Ptr<i32>(0x43E96C)[0], 0x12345678);
  // The words on either side must stay zero, which shows that the write has the right index and
  // width.
  EXPECT_EQ(Ptr<i32>(0x43E968)[0], 0);
  EXPECT_EQ(Ptr<i32>(0x43E970)[0], 0);
}

// A lit indicator standing at 0 restarts at 120 and is counted down in the same call, so frame 0
// leaves 119. It beeps when a call finds the timer at 0 or 60: frames 0, 60 and 120 of the 122,
// hence three sounds.
TEST_F(HudTimers, AHeldIndicatorRestartsEvery120FramesAndASoundingOneBeepsEvery60) {
  PlayerRecords[0]->timer_events = 0xFF01;  // indicator 0 sounds; bits 8 on are not looked at
  std::vector<i16> seen;
  for (i32 frame = 0; frame < 122; ++frame) {
    HudUpdateIndicatorTimers();
    seen.push_back(Indicator(0, 0));
  }
  EXPECT_EQ(seen[0], 119);
  EXPECT_EQ(seen[59], 60);
  EXPECT_EQ(seen[119], 0);
  EXPECT_EQ(seen[120], 119);
  EXPECT_EQ(sounds.size(), 3u);  // on the first frame, then at 60 and at 0
  EXPECT_THAT(sounds, Each(FieldsAre(27, 0x3C0050)));
  EXPECT_EQ(Indicator(0, 8), 0);

  // Released, it runs down and stays at 0.
  PlayerRecords[0]->timer_events = 0;
  // The timer stands at 118 here, so 130 frames go past zero and show that it neither wraps nor
  // restarts.
  for (i32 frame = 0; frame < 130; ++frame) HudUpdateIndicatorTimers();
  EXPECT_EQ(Indicator(0, 0), 0);
}

TEST_F(HudTimers, IndicatorSoundsNeedThePlayersViewAndElementFiveButTheTimersRunAnyway) {
  struct Case {
    i32 view;
    u8 element5;
    u16 bits;
    size_t sounds;
  };
  for (const Case c : {Case{0, 1, 0x01, 1}, Case{1, 1, 0x01, 0}, Case{0, 0, 0x01, 0},
                       Case{2, 1, 0x01, 0}, Case{0, 1, 0x06, 0}}) {  // silent ones
    // Starts each case from a fresh restart. A timer left at 119 by the case before would not be
    // due to beep, and the sound counts would prove nothing.
    for (i32 n = 0; n < kIndicators; ++n) IndicatorTimers[0]->slots[n] = 0;
    GameModeFlags->view = c.view;
    HudElementTable[5]->enabled = c.element5;
    PlayerRecords[0]->timer_events = c.bits;
    const size_t before = sounds.size();
    HudUpdateIndicatorTimers();
    EXPECT_EQ(sounds.size() - before, c.sounds) << c.view << c.bits;
    for (i32 n = 0; n < 3; ++n) {
      EXPECT_EQ(Indicator(0, n), (c.bits >> n & 1) != 0 ? 119 : 0) << c.bits << n;
    }
  }
}

TEST_F(HudTimers, InTwoPlayerModesTheOtherPlayersIndicatorsCountDownToo) {
  struct Case {
    GameMode mode;
    bool other;
  };
  // The first three modes also count the other player's row down. The split-screen and mission
  // modes leave it at 5. The rows are reset in each case because the update changes them.
  for (const Case c :
       {Case{GameMode::kLinkVersus, true}, Case{GameMode::kComputerDuel, true},
        Case{GameMode::kNetworkVersus, true}, Case{GameMode::kMission, false},
        Case{GameMode::kSplitVersus, false}, Case{GameMode::kSplitWithResults, false}}) {
    GameModeFlags->mode = c.mode;
    CurrentPlayer = 1;
    IndicatorTimers[0]->slots[7] = 5;
    IndicatorTimers[0]->slots[6] = -3;  // negative values stay
    IndicatorTimers[1]->slots[7] = 5;
    AlertTimers[0]->slots[0] = 5;
    HudUpdateIndicatorTimers();
    EXPECT_EQ(Indicator(1, 7), 4);
    EXPECT_EQ(Indicator(0, 7), c.other ? 4 : 5) << static_cast<i32>(c.mode);
    EXPECT_EQ(Indicator(0, 6), -3);
    // The indicator update must not touch the alert timers, whatever the mode.
    EXPECT_EQ(Alert(0, 0), 5);
  }
}

TEST_F(HudTimers, AlertsSetTheirSlotsCountAlertZeroAndBeepOnEveryThirtiethFrame) {
  PlayerRecords[0]->status = 0x3F | 0x40;  // bit 6 is not looked at
  // A multiple of 30, so the alert beeps are due in this call. At 31 they are not.
  BattleFrameCounter = 30;
  HudUpdateAlertTimers();
  // Alerts 0, 1, 4 and 5 are long: set to 120 and counted to 119 at once. Alerts 2 and 3 are left
  // at 1, so they lapse one frame after their bit goes.
  EXPECT_EQ(Alert(0, 0), 119);
  EXPECT_EQ(Alert(0, 1), 119);
  EXPECT_EQ(Alert(0, 2), 1);
  EXPECT_EQ(Alert(0, 3), 1);
  EXPECT_EQ(Alert(0, 4), 119);
  EXPECT_EQ(Alert(0, 5), 119);
  EXPECT_EQ(Alert(0, 6), 0);
  EXPECT_EQ(AlertCounters[0], 1);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(22, 0x3C0050), FieldsAre(23, 0x3C0050)));

  BattleFrameCounter = 31;
  HudUpdateAlertTimers();
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_EQ(AlertCounters[0], 2);

  // Released: a held alert reads 0 a frame later, a long one runs down.
  PlayerRecords[0]->status = 0;
  HudUpdateAlertTimers();
  EXPECT_EQ(Alert(0, 2), 0);
  // Three calls give 119, 119, 118. A held alert is set anew on each call, unlike an indicator,
  // which runs down to 0 before it restarts.
  EXPECT_EQ(Alert(0, 0), 118);
  EXPECT_EQ(AlertCounters[0], 2);
}

TEST_F(HudTimers, AWithdrawnPlayerInTheResultsModeHearsNoAlertsAndAlertThreeLapses) {
  GameModeFlags->mode = GameMode::kSplitWithResults;
  PlayerRecords[0]->withdrawn = 1;
  PlayerRecords[0]->status = 0x0C;
  HudUpdateAlertTimers();
  EXPECT_EQ(Alert(0, 2), 1);
  // In the results mode a withdrawn player's alert 3 is not set, although its status bit is. Alert
  // 2 is set as usual.
  EXPECT_EQ(Alert(0, 3), 0);
  EXPECT_TRUE(sounds.empty());

  // Another player's view hears nothing, but the timers are the same.
  GameModeFlags->mode = GameMode::kSplitVersus;
  GameModeFlags->view = 1;
  HudUpdateAlertTimers();
  // The player is still withdrawn, so alert 3 lapses because of the results mode and the
  // withdrawal together, not the withdrawal alone.
  EXPECT_EQ(Alert(0, 3), 1);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(HudTimers, InTwoPlayerModesTheOtherPlayersAlertZeroIsCountedButNothingElse) {
  for (const GameMode mode : {GameMode::kComputerDuel, GameMode::kSplitVersus}) {
    GameModeFlags->mode = mode;
    AlertCounters[1] = 0;
    PlayerRecords[1]->status = 0x3F;
    HudUpdateAlertTimers();
    // The other player's bit 0 raises that player's counter in the duel mode, but not on a split
    // screen. The timer slot stays 0 in both.
    EXPECT_EQ(AlertCounters[1], mode == GameMode::kComputerDuel ? 1 : 0);
    EXPECT_EQ(Alert(1, 0), 0);
  }
}

TEST_F(HudTimers, TheElementFlagsFollowThePlayersPartActionAndItsHalfwordAt14) {
  struct Case {
    u8 part_action;
    u16 unk14;
    u8 flag20, flag21;
  };
  // The low byte of 0x100 is zero, so the last case fails if the halfword is read as a single
  // byte.
  for (const Case c : {Case{0, 0, 0, 0}, Case{9, 0, 1, 0}, Case{0, 0x100, 0, 1}}) {
    CurrentPlayer = 1;
    PlayerRecords[1]->part_action[0] = c.part_action;
    PlayerRecords[1]->area_class = c.unk14;
    // Player 0 gets a nonzero action as a decoy, since the flags must come from the current
    // player's record.
    PlayerRecords[0]->part_action[0] = 1;
    HudUpdateElementFlags();
    EXPECT_EQ(HudElementTable[20]->flag, c.flag20);
    EXPECT_EQ(HudElementTable[21]->flag, c.flag21);
  }
}

}  // namespace
}  // namespace lifted
