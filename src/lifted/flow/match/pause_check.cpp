// The check of each mission frame between reading the pads and advancing the world: the end of
// the mission, the pause menu (START), the map overlay (SELECT), and a replay's views.
#include "lifted/camera/views/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/match/stick.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {
namespace {

constexpr i32 kContinue = 0;
constexpr i32 kFrameTaken = 2;
constexpr i32 kMissionOver = 3;

constexpr i8 kReplayEnded = 5;
constexpr u16 kNoArea = 0xFF;  // Makes the next visibility update start afresh.
constexpr i32 kViewCount = 4;

void DrainDisplayLists(u32 sync_return) {
  hw::Vif1Channel->WaitUntilIdle();
  hw::GifChannel->WaitUntilIdle();
  sceGsSyncPath.From(sync_return, 0, 0);
}

// Frame n sees START and hides the HUD, frame n + 1 is drawn without it, frame n + 2 opens the
// menu.
void RequestPause() {
  const u8 hidden = static_cast<u8>(GameModeFlags->hud_hidden.Load());
  GameModeFlags->hud_hidden = 1;
  GameModeFlags->hud_hidden_before_pause = hidden;
  GameModeFlags->pause_stage = 1;
}

i32 AdvancePause() {
  const i8 stage = GameModeFlags->pause_stage;
  if (stage >= 2) {
    DrainDisplayLists(0x109030);
    PauseMenu.From(0x109038, 0);
    GameModeFlags->pause_stage = 0;
    GameModeFlags->hud_hidden = static_cast<i8>(GameModeFlags->hud_hidden_before_pause.Load());
    return kFrameTaken;
  }
  if (stage == 0) return kContinue;
  GameModeFlags->pause_stage = static_cast<i8>(stage + 1);
  return kContinue;
}

i32 CheckNormalMission(Ptr<u32> pads, Ptr<u32> up_before) {
  if (GameModeFlags->mission_outcome || GameModeFlags->input_locked || GameModeFlags->match_state) {
    return kContinue;
  }
  if (GameModeFlags->pause_stage == 0) {
    const u32 held = pads[0];
    if ((held & kButtonSelect) && (up_before[0] & kButtonSelect)) {
      DrainDisplayLists(0x108F28);
      MapOverlay.From(0x108F30, 0);
      DrainDisplayLists(0x108F88);
      return kFrameTaken;
    }
    if (GameModeFlags->pause_stage == 0 && (held & kButtonStart) && (up_before[0] & kButtonStart))
      RequestPause();
  }
  return AdvancePause();
}

// The live missions of the other modes pause on the third pair of edge words.
i32 CheckOtherLiveMission() {
  if (GameModeFlags->match_state) return kContinue;
  if (GameModeFlags->pause_stage == 0 && (PadEdgeWords[2]->Pressed() & kButtonStart))
    RequestPause();
  return AdvancePause();
}

// Views 0 and 1 follow a player; 2 and 3 are the replay's cameras. `from_link` marks the change
// that the link modes make.
void ChangeView(bool from_link) {
  const i32 view = Rem(GameModeFlags->view + 1, kViewCount);
  GameModeFlags->view = view;
  if (view == 0 || view == 1) {
    if (from_link) {
      const Ptr<ObjectRecord> object = PlayerRecords[view]->object;
      CurrentPlayer = view;
      object->last_visible_area = kNoArea;
    } else {
      CurrentPlayer = view;
    }
    RestoreGsHighByteImage.From(0x108DC4, view);
    SetMissionProjection.From(0x108DCC);
    GameModeFlags->hud_hidden = 0;
    return;
  }
  if (view == 2) {
    PlayerRecords[0]->object.Load()->last_visible_area = kNoArea;
    SetWideProjection.From(from_link ? 0x108DE8 : 0x108CA0);
    GameModeFlags->hud_hidden = 1;
  }
  if (view == 2 || view == 3) {
    PlayerRecords[1]->object.Load()->last_visible_area = kNoArea;
    SetWideProjection.From(0x108E00);
    GameModeFlags->hud_hidden = 1;
  }
}

void EndReplay(i32 player, u32 reset_return) {
  HudReset.From(reset_return, player, 2);
  GameModeFlags->replay_cut = 1;
  GameModeFlags->match_state = kReplayEnded;
  GameModeFlags->fade_timer = 0;
}

i32 CheckReplay(GameMode mode, Ptr<u32> pads, Ptr<u32> up_before) {
  if (GameModeFlags->input_locked) return kContinue;
  if (mode == GameMode::kComputerDuel) {
    const u32 held = pads[0];
    if ((held & kButtonSquare) && (up_before[0] & kButtonSquare)) {
      ChangeView(false);
    } else if ((held & kButtonCross) && (up_before[0] & kButtonCross)) {
      EndReplay(0, 0x108CCC);
    }
    return kContinue;
  }
  if (mode != GameMode::kLinkVersus && mode != GameMode::kNetworkVersus) return kContinue;
  if (GameModeFlags->match_state) return kContinue;
  const i32 local = GameModeFlags->local_player;
  if ((pads[local] & kButtonSquare) && (up_before[local] & kButtonSquare)) {
    ChangeView(true);
    return kContinue;
  }
  if (!(PadEdgeWords[2]->Pressed() & kButtonCross)) return kContinue;
  // CROSS ends the replay, unless the other player is pressing SQUARE in this frame.
  const i32 other = local != 0 ? 0 : 1;
  if ((pads[other] & kButtonSquare) && (up_before[other] & kButtonSquare)) return kContinue;
  EndReplay(local, 0x108E64);
  return kContinue;
}

}  // namespace

i32 PauseCheck::Body(Ptr<u32> pads, Ptr<u32> up_before) {
  if (!GameModeFlags->IsLinked()) AddStickAsDirections(pads);
  CollectObjectLists.From(0x108AE4);
  if (GameModeFlags->result_code) return kMissionOver;
  const i8 state = GameModeFlags->match_state;
  if (state == 3 || state == 4 || state == 5) {
    pads[1] = 0;
    pads[0] = 0;
  }
  const GameMode mode = GameModeFlags->mode;
  if (mode == GameMode::kMission) return CheckNormalMission(pads, up_before);
  if (GameModeFlags->replay == 0) return CheckOtherLiveMission();
  return CheckReplay(mode, pads, up_before);
}

}  // namespace lifted
