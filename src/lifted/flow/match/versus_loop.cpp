// The frame loop of a two-player battle on a split screen, and its pause check. Each half of the
// screen is drawn after its own player's camera; player 1 steps before the world and player 0
// after it.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/pass/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/channel_wait.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/pad.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

GLOBAL(0x432150, VersusPilotNumbers, i32[4]);  // of each machine, in a battle

// The versus loop's frame; its callees get pointers into it.
struct VersusLoopFrame : Record {
  SIZE(0x50);
  FIELD(0x10, pads, u32[4]);
  FIELD(0x20, up_before, u32[2]);
  FIELD(0x30, log, Ptr<u16>[4]);
  FIELD(0x40, up_before_at, Ptr<u32>);
};

// What VersusPauseCheck answers.
constexpr i32 kLeaveBattle = 1;
constexpr i32 kFrameTaken = 2;
constexpr i32 kBattleOver = 3;

constexpr i8 kReplayRanOut = 5;
constexpr u16 kEventBit3 = 0x8;

void Leave(u32 vif_wait, u32 gif_wait) {
  WaitForChannel(hw::Vif1Channel, vif_wait);
  WaitForChannel(hw::GifChannel, gif_wait);
  sceGsSyncPath.From(0x1096A0, 0, 0);
}

void StartBattle(Ptr<VersusLoopFrame> frame, i32 replay) {
  FillScreen.From(0x109330, 0, 0, 0, 0x80);
  const Ptr<u16> log = LoadBuffer.Load().As<u16>();
  frame->up_before[1] = 0;
  frame->log[1] = log + 1;
  frame->log[2] = log + 2;
  frame->log[3] = log + 3;
  frame->log[0] = log;
  frame->up_before[0] = 0;
  frame->pads[1] = 0;
  frame->pads[0] = 0;
  GsWaitVerticalBlank.From(0x109368, 0);
  PadPoll.From(0x109370);
  UpdatePads.From(0x109378);
  const u32 port0 = PadBuffers[0]->buttons;
  const u32 port1 = PadBuffers[1]->buttons;
  PadEdgeWords[0]->held = port0;
  PadEdgeWords[1]->held = port1;
  PadEdgeWords[1]->up_before = ~port1;
  PadEdgeWords[0]->up_before = ~port0;
  // The first half-word of a live battle's log, before its first frame.
  if (replay == 0) {
    *log = *frame->pads.As<u16>();
    VersusPlayerUpdate.From(0x1093F0, 0, replay, 1, frame->pads, frame->log);
  } else {
    VersusPlayerUpdate.From(0x1093C0, 0, replay, 1, frame->pads, frame->log);
  }
  frame->up_before_at = frame->up_before;
}

// This frame's pad words, which the input lock clears but the edge words do not see.
void ReadFramePads(Ptr<VersusLoopFrame> frame) {
  PadPoll.From(0x109454);
  UpdatePads.From(0x10945C);
  const u32 port1 = PadBuffers[1]->buttons;
  const u32 port0 = PadBuffers[0]->buttons;
  frame->pads[0] = port0;
  frame->pads[1] = port1;
  PadEdgeWords[0]->held = port0;
  PadEdgeWords[1]->held = port1;
  if (GameModeFlags->input_locked != 0) {
    frame->pads[1] = 0;
    frame->pads[0] = 0;
  }
  MenuButtonWords->up_before = ~MenuButtonWords->held;
  MenuButtonWords->held = frame->pads[1] | frame->pads[0];
}

struct HalfCalls {
  u32 camera, copy_view, gs_state, copy_scene, kick, sort, build, sync;
};
constexpr HalfCalls kLeftHalf = {0x109544, 0x109558, 0x109560, 0x10956C,
                                 0x109574, 0x10957C, 0x109588, 0x109594};
constexpr HalfCalls kRightHalf = {0x109740, 0x109750, 0x109758, 0x10976C,
                                  0x109774, 0x10977C, 0x109788, 0x109794};

// A half's camera and 3D packets.
void DrawHalf(i32 player, const HalfCalls& at) {
  UpdatePlayerCamera.From(at.camera, player, CameraMatrix);
  Vu0MatrixCopy.From(at.copy_view, CameraMatrixOfFrame, CameraMatrix);
  SetSplitScreenGsState.From(at.gs_state, player);
  Vu0MatrixCopy.From(at.copy_scene, SceneMatrixOfPass, SceneMatrix);
  KickVif1Chain.From(at.kick, CameraUploadChain);
  SortDynamicObjects.From(at.sort);
  BuildScene3dPackets.From(at.build, 0, player);
  sceGsSyncPath.From(at.sync, 0, 0);
}

void KickSecondChain(u32 return_address) {
  const Ptr<void> second = ObjectChainLinkA;
  if (second) KickVif1Chain.From(return_address, second);
}

// The computers' machines; a battle's set-up leaves none.
void StepComputers(Ptr<VersusLoopFrame> frame, i32 replay, i32 advance) {
  for (i32 i = PadPlayerCount; i < MachineCount; ++i) {
    LoopHead(0x1095F8);
    const u32 word = AiPilotStep.From(0x109604, VersusPilotNumbers[i]);
    frame->pads[i] = word;
    VersusPlayerUpdate.From(0x109620, i, replay, advance, frame->pads, frame->log + i);
  }
}

// Player 0's update; a rise of its event bit 3 clears a word of the record that the machine names.
void StepPlayer0(Ptr<VersusLoopFrame> frame, i32 replay, i32 advance) {
  const u16 before = PlayerRecords[0]->action_events;
  VersusPlayerUpdate.From(0x1097EC, 0, replay, advance, frame->pads, frame->log);
  if ((before & kEventBit3) == 0 && (PlayerRecords[0]->action_events & kEventBit3) != 0) {
    const Ptr<MachineRecord> player0 = PlayerRecords[0];
    const Ptr<u8> record = player0.As<Ptr<u8>>(0x3AD8)[0];
    if (record) record.As<u32>(0xBC)[0] = 0;
  }
}

// Pixels short of full alpha pass; the others still reach the frame, without depth.
void SetHudPixelTest(u32 return_address) {
  SetPixelTest.From(return_address, 1, gs::AlphaTest::kLess, 0xFF, gs::AlphaFail::kFrameOnly, 0, 0,
                    1, gs::DepthTest::kAlways, 1);
}

void DrawHuds() {
  SetHudPixelTest(0x109864);
  i8 hidden = GameModeFlags->hud_hidden;
  CurrentPlayer = 1;
  GameModeFlags->view = 1;
  if (hidden == 0) HudDrawVsSplit.From(0x10987C);
  SetSplitScreenGsState.From(0x109884, 0);
  SetHudPixelTest(0x1098AC);
  hidden = GameModeFlags->hud_hidden;
  CurrentPlayer = 0;
  GameModeFlags->view = 0;
  if (hidden == 0) HudDrawVsSplit.From(0x1098C4);
  SetFullScreenViewport.From(0x1098CC);
}

// A frame that is played, from the left half's drawing to the frame counts; false when the
// battle is left in the middle of it.
bool PlayFrame(Ptr<VersusLoopFrame> frame, i32 replay, i32 advance) {
  CurrentPlayer = 0;
  DrawHalf(0, kLeftHalf);
  KickSecondChain(0x1095A8);
  CopyFirstObjectPosition.From(0x1095B0);
  VersusPlayerUpdate.From(0x1095C8, 1, replay, advance, frame->pads, frame->log + 1);
  StepComputers(frame, replay, advance);
  if (GameModeFlags->result_code != 0) {
    Leave(0x109650, 0x109678);
    return false;
  }
  GameModeFlags->world_steps = 1;
  if (WorldHoldCount != 0) GameModeFlags->world_steps = 0;
  SoundTick.From(0x1096C0);
  BgmPoll.From(0x1096C8);
  UpdateEffects.From(0x1096D0);
  if (WorldHoldCount != 2) RunTasks.From(0x1096E8);
  DrawVersusFcsReticles.From(0x1096F4, 0, 0);

  CurrentPlayer = 1;
  Vu0MatrixCopy.From(0x109710, KeptMatrixOfFrame, CameraMatrixOfFrame);
  Vu0MatrixCopy.From(0x109720, KeptCameraMatrix, CameraMatrix);
  Vu0MatrixCopy.From(0x109734, KeptInverseRotation, InverseCameraRotation);
  DrawHalf(1, kRightHalf);
  UpdateVersusSceneEntryMatrices.From(0x10979C);
  KickSecondChain(0x1097B0);

  RunCollisionPass.From(0x1097B8);
  VersusWorldStep.From(0x1097C0);
  CopyFirstObjectPosition.From(0x1097C8);
  StepPlayer0(frame, replay, advance);
  DrawVersusFcsReticles.From(0x109820, 0, 1);
  RenderVersusSceneEntries.From(0x109828);
  MissionDrawDispatch.From(0x109830);
  sceGsSyncPath.From(0x10983C, 0, 0);
  DrawHuds();
  if (WorldHoldCount == 0) RunScripts.From(0x1098E0);
  HudDrawVsShared.From(0x1098E8);
  UpdateScreenFade.From(0x1098F0);
  PollDiscLoad.From(0x1098F8);
  const u32 frames = BattleFrameCounter;
  const i32 state_frames = GameModeFlags->frame_count;
  BattleFrameCounter = frames + 1;
  GameModeFlags->frame_count = state_frames + 1;
  return true;
}

// The frame's words become those of the frame before; the log goes on while the battle runs and,
// when recording, has room.
i32 EndFrame(Ptr<VersusLoopFrame> frame) {
  LoopHead(0x109910);
  const u32 player1 = frame->pads[1];
  const i8 replay = GameModeFlags->replay;
  const u32 port1 = PadEdgeWords[1]->held;
  const u32 player0 = frame->pads[0];
  const i8 state = GameModeFlags->match_state;
  const u32 port0 = PadEdgeWords[0]->held;
  PadEdgeWords[0]->up_before = ~port0;
  PadEdgeWords[1]->up_before = ~port1;
  frame->up_before[0] = ~player0;
  frame->up_before[1] = ~player1;
  return state == 0 && (replay != 0 || InputLogLength < kInputLogCapacity);
}

// ---- The pause check

constexpr i32 kStickCentre = 128;
constexpr i32 kStickReach = 64;

// A pushed stick is a direction unless the pad holds the opposite one.
void AddStickDirections(Ptr<u32> pad, Ptr<PadReading> reading) {
  const i32 x = reading->left_x - kStickCentre;
  const i32 y = reading->left_y - kStickCentre;
  if (y < -kStickReach && (*pad & kButtonDown) == 0) *pad = *pad | kButtonUp;
  if (y > kStickReach && (*pad & kButtonUp) == 0) *pad = *pad | kButtonDown;
  if (x < -kStickReach && (*pad & kButtonRight) == 0) *pad = *pad | kButtonLeft;
  if (x > kStickReach && (*pad & kButtonLeft) == 0) *pad = *pad | kButtonRight;
}

bool BattleDecided(i8 state) { return state == 3 || state == 4 || state == 5; }

enum PauseRequest : i8 { kNoPause = 0, kPauseRequested = 1, kPauseDue = 2 };

}  // namespace

i32 VersusLoop::Body(i32 replay) {
  Local<VersusLoopFrame> frame;
  StartBattle(frame, replay);
  i32 advance = 1;
  for (;;) {
    LoopHead(0x109408);
    const i32 held = WorldHoldCount;
    if (held != 0) WorldHoldCount = held - 1;
    FlipFramePaced.From(0x109420);
    ReadTickCounter.From(0x109428);
    if (replay != 0 && GameModeFlags->match_state == 0 && InputLogLength <= 0) {
      GameModeFlags->match_state = kReplayRanOut;
      advance = 0;
    }
    ReadFramePads(frame);
    const i32 answer = VersusPauseCheck.From(0x1094BC, frame->pads, frame->up_before_at,
                                             frame->pads[1], Ptr<void>(GameStateBlock::kAt));
    if (answer == kLeaveBattle || answer == kBattleOver) {
      Leave(0x1094E0, 0x109508);
      break;
    }
    if (answer != kFrameTaken && !PlayFrame(frame, replay, advance)) break;
    advance = EndFrame(frame);
  }
  LoopHead(0x109980);
  const i32 blank = BlankDisplay.From(0x109988);
  if (replay != 0) return blank;
  InputLogSavedLength = InputLogLength;
  return InputLogLength;
}

i32 VersusPauseCheck::Body(Ptr<u32> pads, Ptr<u32> /*up_before*/, u32 /*player1*/,
                           Ptr<void> /*game_state*/) {
  AddStickDirections(pads, PadBuffers[0]);
  AddStickDirections(pads + 1, PadBuffers[1]);
  CollectObjectLists.From(0x109B28);
  if (GameModeFlags->result_code != 0) return kBattleOver;
  const i8 state = GameModeFlags->match_state;
  if (BattleDecided(state)) {
    pads[0] = 0;
    pads[1] = 0;
  }
  if (GameModeFlags->input_locked != 0) return 0;
  const u32 pressed = MenuButtonWords->Pressed();
  if (GameModeFlags->replay != 0) {
    // Cross on either pad cuts a replay short.
    if (state == 0 && (pressed & kButtonCross)) {
      HudReset.From(0x109C8C, 0, 0);
      GameModeFlags->match_state = kReplayRanOut;
      GameModeFlags->replay_cut = 1;
      GameModeFlags->fade_timer = 0;
    }
    return 0;
  }
  if (state != 0) return 0;
  // START on either pad: the split HUD goes off for one frame, then the menu opens.
  if (GameModeFlags->pause_stage == kNoPause && (pressed & kButtonStart)) {
    const u8 hidden = GameModeFlags->hud_hidden;
    GameModeFlags->hud_hidden = 1;
    GameModeFlags->hud_hidden_before_pause = hidden;
    GameModeFlags->pause_stage = kPauseRequested;
  }
  const i8 stage = GameModeFlags->pause_stage;
  if (stage > kPauseRequested) {
    WaitForChannel(hw::Vif1Channel, 0x109BE0);
    WaitForChannel(hw::GifChannel, 0x109C08);
    sceGsSyncPath.From(0x109C30, 0, 0);
    PauseMenu.From(0x109C38, 0);
    GameModeFlags->pause_stage = kNoPause;
    GameModeFlags->hud_hidden = GameModeFlags->hud_hidden_before_pause;
    return kFrameTaken;
  }
  if (stage != 0) GameModeFlags->pause_stage = static_cast<i8>(stage + 1);
  return 0;
}

}  // namespace lifted
