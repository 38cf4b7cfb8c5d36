// The screen fade of the mode loops: fades to and from black and white, the closing fades that ask
// the loop to end, the result screen, and the letterbox bars.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/pad.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {

namespace {

// Runs one step of the fade chosen by match_state on each call of UpdateScreenFade, then draws the
// letterbox bars over it. The states share fade_timer, each on its own scale, so a state expects
// the timer at zero when it begins; the idle state and the choices on the result screen see to
// that. Results counts out the banners and then hands over to Closing, which darkens the picture
// and at last copies quit_code to result_code.
enum FadeState : i8 {
  kIdle = 0,
  kToBlack = 1,
  kFromBlack = 2,
  kClosing = 3,
  kSlowClosing = 4,
  kResults = 5,
  kToWhite = 6,
};

// HUD elements of the result banners and of the result screen.
constexpr i32 kResultScreenElement = 26, kWonBanner = 30, kLostBanner = 29, kDrawBanner = 31;
constexpr u32 kConfirmButton = 0x4000, kCancelButton = 0x2000, kReplayButton = 0x0001;
constexpr i32 kOverlayAlpha = 128;

// The blend is (A - B) * alpha + D, and an alpha of 128 counts as one, so the grey is added to the
// picture or taken from it at full strength. With grey 100 a channel of 180 darkens to 80.
void Overlay(bool brighten) {
  if (brighten) {
    SetAlphaBlend(gs::BlendColour::kSource, gs::BlendColour::kZero, gs::BlendFactor::kSourceAlpha,
                  gs::BlendColour::kDestination, kOverlayAlpha, 2);
  } else {
    SetAlphaBlend(gs::BlendColour::kZero, gs::BlendColour::kSource, gs::BlendFactor::kSourceAlpha,
                  gs::BlendColour::kDestination, kOverlayAlpha, 2);
  }
}

void DrawOverlay(i32 grey) {
  DrawFadeOverlay(grey, grey, grey, kOverlayAlpha);
  sceGsSyncPath(0, 0);
}

// The outcome waits in quit_code until Closing's timer is through. The timer must go back to zero,
// as the 600 left by a split result screen would already be past Closing's limit of 512.
void Choose(u8 outcome, i8 second) {
  GameModeFlags->match_state = kClosing;
  GameModeFlags->quit_code = outcome;
  GameModeFlags->replay = second;
  GameModeFlags->fade_timer = 0;
}

// Fades to black or white: the timer climbs by the step to 255 and stays there.
void FadeTo(bool brighten) {
  Overlay(brighten);
  i16 timer = static_cast<i16>(GameModeFlags->fade_timer + GameModeFlags->fade_step);
  if (timer >= 255) timer = 255;
  GameModeFlags->fade_timer = timer;
  DrawOverlay(timer);
}

// Needs the timer at zero on entry: the 255 that FadeTo leaves behind would end this fade on its
// first call with any positive step. With step 10 the timer goes from 250 to 255, the state turns
// idle and the last overlay subtracts nothing.
void FadeFromBlack() {
  Overlay(false);
  i16 timer = static_cast<i16>(GameModeFlags->fade_timer + GameModeFlags->fade_step);
  if (timer > 254) {
    GameModeFlags->match_state = kIdle;
    timer = 255;
  }
  GameModeFlags->fade_timer = timer;
  DrawOverlay(255 - timer);
}

// The timer runs by one, and by three from `faster` on.
i16 StepClosingTimer(i16 faster) {
  i16 timer = static_cast<i16>(static_cast<u16>(GameModeFlags->fade_timer) + 1);
  // With `faster` at 161 the values run 159, 160, 163, 166; some numbers are skipped, so callers
  // must compare with >= and not with ==.
  if (timer >= faster) timer = static_cast<i16>(timer + 2);
  GameModeFlags->fade_timer = timer;
  return timer;
}

void Closing() {
  HudReset(0, 0);
  Overlay(false);
  const i16 timer = StepClosingTimer(161);
  DrawOverlay(timer < 255 ? timer : 255);
  // Full black is held from 255 on; the timer steps from 511 to 514 on call 278, and the result is
  // handed over there.
  if (timer >= 512) GameModeFlags->result_code = GameModeFlags->quit_code;
}

void SlowClosing() {
  Overlay(false);
  const i16 timer = StepClosingTimer(401);
  // The picture stays clear below 500, then darkens: 502 subtracts 2, 748 subtracts 248, and from
  // 751 on it holds at 250, just short of full black.
  DrawOverlay(timer < 500 ? 0 : timer < 750 ? timer - 500 : 250);
  if (timer < 900) return;
  // Read on the call that passes 900, not when the fade began, so changes made during the fade
  // still count.
  const bool ended_well = GameModeFlags->chosen_by_menu_result_2 != 1 && UnkFadeFlag497DEB != 0 &&
                          UnkFadeWord31A704 == 0 && GameModeFlags->mission_outcome != 3;
  GameModeFlags->result_code = ended_well ? 4 : 2;
}

void ShowBanner(GameMode mode) {
  if (mode == GameMode::kLinkVersus || mode == GameMode::kComputerDuel ||
      mode == GameMode::kNetworkVersus) {
    const u32 side = GameModeFlags->result_side;
    const i32 shown = CurrentPlayer;
    // With CurrentPlayer 1, side 1 has won, side 0 has lost and side 2 is a draw; another value
    // shows no banner.
    if (side == static_cast<u32>(shown)) {
      HudEnableElement(kWonBanner);
    } else if (side == static_cast<u32>(shown == 0 ? 1 : 0)) {
      HudEnableElement(kLostBanner);
    } else if (side == 2) {
      HudEnableElement(kDrawBanner);
    }
  } else if (mode == GameMode::kSplitVersus && GameModeFlags->replay_cut == 0) {
    if (GameModeFlags->result_side == 2) {
      HudEnableElement(kDrawBanner);
    } else {
      HudEnableElement(kWonBanner);
      HudEnableElement(kLostBanner);
    }
  }
}

// After the end time, a button or the mode chooses how the match goes on.
void LeaveResults(GameMode mode) {
  const u32 buttons = MenuButtonWords->held;
  if (mode == GameMode::kMission) {
    if (buttons & (kConfirmButton | kCancelButton)) Choose(3, GameModeFlags->replay);
    return;
  }
  HudReset(0, 0);
  const bool computer_duel_over =
      mode == GameMode::kComputerDuel && static_cast<i8>(GameModeFlags->unk418) == 1;
  if (computer_duel_over) {
    if (GameModeFlags->replay_cut != 0) {
      Choose(3, 0);
    } else {
      GameModeFlags->replay = 1;
      GameModeFlags->match_state = kClosing;
      GameModeFlags->fade_timer = 0;
      GameModeFlags->quit_code = 1;
    }
  } else if (GameModeFlags->connection_failed != 0) {
    MessageBoxOpenBuiltIn();
  } else {
    GameModeFlags->hud_hidden = 0;
    if (mode != GameMode::kNetworkVersus) HudEnableElement(kResultScreenElement);
  }
  // This comes after the duel branch, so a failed connection replaces the 3 or 1 chosen there with
  // 8.
  if (GameModeFlags->connection_failed != 0) return Choose(8, 0);
  if (computer_duel_over) return;
  if (mode == GameMode::kNetworkVersus) {
    GameModeFlags->fade_timer = 0;
    GameModeFlags->quit_code = 3;
    GameModeFlags->match_state = kClosing;
  } else if (buttons & kConfirmButton) {
    Choose(1, 0);
  } else if (buttons & kCancelButton) {
    Choose(3, 0);
  } else if (buttons & kReplayButton) {
    GameModeFlags->replay = 1;
    GameModeFlags->match_state = kClosing;
    GameModeFlags->fade_timer = 0;
    GameModeFlags->quit_code = 1;
  }
}

void Results() {
  const GameMode mode = GameModeFlags->mode;
  const i16 banner_time = mode == GameMode::kSplitVersus ? 300 : 150;
  const i16 end_time = mode == GameMode::kSplitVersus ? 600 : 300;
  // Zero marks the first call, so control is locked once; entering with another timer value would
  // skip it.
  if (GameModeFlags->fade_timer == 0) {
    for (i32 i = 0; i < MachineCount; ++i) {
      LoopHead();
      if (PlayerRecords[i]->withdrawn == 0) LockMachineControl(&PlayerRecords[i], 0);
    }
  }
  const i16 timer = static_cast<i16>(static_cast<u16>(GameModeFlags->fade_timer) + 1);
  GameModeFlags->fade_timer = timer;
  if (timer > end_time) {
    // Stored before LeaveResults, whose choice may zero the timer. With no choice the timer goes
    // 300, 301, 300, so LeaveResults runs again on each call and keeps polling the buttons.
    GameModeFlags->fade_timer = end_time;
    LeaveResults(mode);
  } else if (timer == banner_time) {
    ShowBanner(mode);
  }
}

}  // namespace

void UpdateScreenFade::Body() {
  if (GameModeFlags->match_state != kIdle) {
    SetPixelTest(1, gs::AlphaTest::kLess, 255, gs::AlphaFail::kFrameOnly, 0, 0, 1,
                 gs::DepthTest::kAlways, 1);
    SetPixelTest(0, gs::AlphaTest::kNever, 255, gs::AlphaFail::kFrameOnly, 0, 0, 1,
                 gs::DepthTest::kAlways, 2);
  }
  switch (GameModeFlags->match_state) {
    case kToBlack: FadeTo(false); break;
    case kFromBlack: FadeFromBlack(); break;
    case kClosing: Closing(); break;
    case kSlowClosing: SlowClosing(); break;
    case kResults: Results(); break;
    case kToWhite: FadeTo(true); break;
    case kIdle: GameModeFlags->fade_timer = 0; break;
    default: break;
  }
  if (GameModeFlags->letterbox != 0) {
    DrawLetterboxBars(GameModeFlags->letterbox_top, GameModeFlags->letterbox_bottom);
  }
}

}  // namespace lifted
