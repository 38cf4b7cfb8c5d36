// The frame loop of a mission. Each pass is one picture. The host's high-frame-rate layer knows
// the loop's calls by their return addresses, so every call here names its own.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/camera/views/routines.h"
#include "lifted/collision/pass/routines.h"
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/returns.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/fills/routines.h"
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

// What PauseCheck and MissionPlayerStep answer.
constexpr i32 kLeaveMission = 1;
constexpr i32 kFrameTaken = 2;  // The pause menu or the map overlay ran frames of their own.
constexpr i32 kMissionOver = 3;

constexpr i8 kReplayRanOut = 5;

// Drains what the frame sent to the GS before the loop goes on without drawing.
void DrainDisplayLists(u32 sync_return) {
  hw::Vif1Channel->WaitUntilIdle();
  hw::GifChannel->WaitUntilIdle();
  sceGsSyncPath.From(sync_return, 0, 0);
}

void StartMission() {
  FillScreen.From(0x10842C, 0, 0, 0, 0x80);
  SortDynamicObjects.From(0x108434);
  if (GameModeFlags->mode != GameMode::kMission)
    HudStartBanner.From(0x108454, HudElementTable[kStartBannerElement]);
}

void BuildScene() {
  if (!CurrentMission) return;
  SetFullScreenGsState.From(0x1084B4);
  sceGsSyncPath.From(0x1084C0, 0, 0);
  Vu0MatrixCopy.From(0x1084D4, SceneMatrixOfPass, SceneMatrix);
  KickVif1Chain.From(kMissionLoopFromKick, CameraUploadChain);
  BuildScene3dPackets.From(kMissionLoopFromBuild, 1, GameModeFlags->local_player);
  // The high-frame-rate layer clears the second chain in the call above, so it is read after it.
  const Ptr<void> second = ObjectChainLinkA;
  if (second) KickVif1Chain.From(0x1084FC, second);
  SortDynamicObjects.From(kMissionLoopFromSort);
}

void ReadPads() {
  PadPoll.From(kMissionLoopFromPadPoll);
  UpdatePads.From(kMissionLoopFromUpdatePads);
  PadEdgeWords[1]->held = PadBuffers[1]->buttons;
  PadEdgeWords[0]->held = PadBuffers[0]->buttons;
}

// The pause check and the world's step: the pause check's answer, or 0 when the world has
// advanced.
i32 CheckPauseAndStepWorld(Ptr<MissionLoopFrame> frame, i32 replay, i32 advance) {
  const i32 held = WorldHoldCount;
  GameModeFlags->world_steps = 1;
  if (held != 0) GameModeFlags->world_steps = 0;
  const u32 port0 = PadEdgeWords[0]->held;
  const u32 port1 = PadEdgeWords[1]->held;
  frame->pads[1] = port1;
  frame->pads[0] = port0;
  if (GameModeFlags->mode == GameMode::kComputerDuel) {
    const u32 before = PadEdgeWords[2]->held;
    PadEdgeWords[2]->held = port0;
    PadEdgeWords[2]->up_before = ~before;
  }
  const i32 answer = PauseCheck.From(kMissionLoopFromPauseCheck, frame->pads, frame->up_before);
  if ((answer | 2) == 3 || answer == kFrameTaken) return answer;

  if (WorldHoldCount != 0) return 0;
  UpdateAreaEffects.From(0x108728);
  // An area effect may have stopped the world.
  if (WorldHoldCount != 0) return 0;
  for (i32 machine = 0; machine < MachineCount; ++machine) {
    LoopHead(0x108740);
    MissionPlayerUpdate.From(0x108758, machine, replay, advance, frame->pads, frame->log);
  }
  const i32 length = InputLogLength;
  if (advance) InputLogLength = length + InputLogStep;
  return 0;
}

void RunReplayCamera(i32 replay) {
  if (!replay) return;
  const i32 view = GameModeFlags->view;
  if (view == 2) {
    UpdateMissionCamera.From(0x108798, CameraMatrix);
    MarkObjectsBeyondCameraRange.From(0x1087A0, CameraRecords[kReplayCamera]);
  } else if (view == 3) {
    UpdateMissionCamera.From(0x1087B8, CameraMatrix);
    MarkObjectsBeyondCameraRange.From(0x1087C0, CameraRecords[kReplayCamera]);
  }
}

// The replay camera and the mission's logic, which the link step makes itself in the link modes.
void RunCameraAndLogic(i32 replay) {
  RunReplayCamera(replay);
  if (WorldHoldCount == 0) {
    MissionFrameUpdate.From(0x1087D4);
    StepMissionEntities.From(0x1087DC);
  }
}

// The rest of the frame: sound, effects, drawing, the HUD, the message box and the disc.
void RunFrame() {
  LoopHead(0x1087DC);
  SoundTick.From(kMissionLoopFromSoundTick);
  BgmPoll.From(kMissionLoopFromBgmPoll);
  CopyFirstObjectPosition.From(0x1087F4);
  if (GameModeFlags->world_steps) {
    UpdateEffects.From(0x108808);
    RunTasks.From(0x108810);
    RunCollisionPass.From(0x108818);
  }
  SceneRender.From(kMissionLoopFromSceneRender, GameModeFlags->world_steps);
  if (GameModeFlags->world_steps) {
    RunEntityCallbacks.From(0x108834);
    if (WorldHoldCount == 0) RunScripts.From(0x108848);
    MissionDrawDispatch.From(kMissionLoopFromDrawDispatch);
  }
  if (GameModeFlags->result_code == 0) DrawWorldMarkers.From(kMissionLoopFromMarkers);
  UpdateScreenFade.From(kMissionLoopFromFade);
  if (GameModeFlags->match_state == 0 && GameModeFlags->pause_stage == 0 &&
      GameModeFlags->view < 2) {
    DrawFcsReticles.From(kMissionLoopFromReticles, CurrentPlayer);
  }
  if (GameModeFlags->result_code == 0) {
    if (GameModeFlags->mode == GameMode::kMission) {
      if (GameModeFlags->fade_timer <= 199 && GameModeFlags->hud_hidden == 0)
        HudDrawMission.From(kMissionLoopFromHud);
    } else if (GameModeFlags->hud_hidden == 0) {
      HudDrawMission.From(kMissionLoopFromHud);
    } else if (GameModeFlags->replay != 0 && GameModeFlags->view >= 2) {
      HudDrawReplay.From(0x108910);
      HudPostStartBannerTick.From(0x108918);
    }
  }
  MessageBoxUpdate.From(kMissionLoopFromMessageBox);
  if (GameModeFlags->world_steps) BattleFrameCounter += 1;
  sceGsSyncPath.From(0x108940, 0, 0);
  PollDiscLoad.From(0x108948);
  GameModeFlags->frame_count += 1;
}

// The frame's end: the words of this frame become those of the frame before, and the log goes on
// while the mission runs and, when recording, has room.
i32 EndFrame(Ptr<MissionLoopFrame> frame) {
  const i8 state = GameModeFlags->match_state;
  const u32 player1 = frame->pads[1];
  const u32 port1 = PadEdgeWords[1]->held;
  const i8 replay = GameModeFlags->replay;
  const u32 player0 = frame->pads[0];
  const u32 port0 = PadEdgeWords[0]->held;
  PadEdgeWords[0]->up_before = ~port0;
  PadEdgeWords[1]->up_before = ~port1;
  frame->up_before[0] = ~player0;
  frame->up_before[1] = ~player1;
  const i32 advance = state == 0 && (replay != 0 || InputLogLength < kInputLogCapacity);
  MatchFrameShown = 1;
  return advance;
}

}  // namespace

void MissionLoop::Body(i32 replay) {
  Local<MissionLoopFrame> frame;
  const Ptr<u16> log = WorkPool->input_log;
  frame->pads[0] = 0;
  for (i32 machine = 0; machine < 4; ++machine) frame->log[machine] = log + machine;
  frame->up_before[1] = 0;
  frame->up_before[0] = 0;
  StartMission();

  i32 advance = 1;
  for (;;) {
    LoopHead(0x108468);
    const i32 held = WorldHoldCount;
    if (held != 0) WorldHoldCount = held - 1;
    FlipFramePaced.From(kMissionLoopFromFlip);
    ReadTickCounter.From(0x108488);
    Vu0MatrixCopy.From(0x108498, CameraMatrixOfFrame, CameraMatrix);
    RenderPass.From(0x1084A0);
    BuildScene();
    if (replay && GameModeFlags->match_state == 0 && InputLogLength <= 0) {
      GameModeFlags->match_state = kReplayRanOut;
      advance = 0;
    }
    ReadPads();

    if (GameModeFlags->IsLinked()) {
      LoopHead(0x10856C);
      const i32 answer = MissionPlayerStep.From(0x108584, frame->pads, frame->up_before, frame->log,
                                                replay, advance);
      if (answer == kLeaveMission) {
        DrainDisplayLists(0x1086A8);
        break;
      }
      if (answer != kFrameTaken) RunFrame();
    } else {
      const i32 answer = CheckPauseAndStepWorld(frame, replay, advance);
      if (answer == kLeaveMission || answer == kMissionOver) {
        DrainDisplayLists(0x1086A8);
        break;
      }
      if (answer == kFrameTaken) {
        DrainDisplayLists(0x108710);
      } else {
        RunCameraAndLogic(replay);
        RunFrame();
      }
    }
    LoopHead(0x108958);
    advance = EndFrame(frame);
  }
  if (!replay) InputLogSavedLength = InputLogLength;
}

}  // namespace lifted
