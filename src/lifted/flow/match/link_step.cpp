// The mission frame of the two link modes: both consoles advance the world on the same received
// pad words, and only in frames in which a packet arrived.
#include "lifted/camera/views/routines.h"
#include "lifted/effects/areas/routines.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/match/stick.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/scene/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {
namespace {

// Advances a linked match by one frame, in step with the other console. The connection is serviced
// first; the local pad word is then sent, and the words that come back, the local player's
// included, drive both machines, so both sides work from the same input. The flag world_steps
// carries the outcome to the mission loop: it stays 0 unless a packet arrived, and the loop then
// draws without advancing the world. The constants below are the answers to that loop, some of
// them also answers of PauseCheck.
constexpr i32 kContinue = 0;
constexpr i32 kLeaveMission = 1;
constexpr i32 kFrameTaken = 2;
constexpr i32 kMissionOver = 3;

constexpr i32 kConnected = 3;  // What CommUpdate answers when the frame can be exchanged.
// Separate bits, tested one by one, so a single step can both send a frame and take one.
enum FrameStatus : u32 {
  kSendWanted = 0x04,
  kFrameArrived = 0x08,
  kConnectionLost = 0x20,
};
constexpr i8 kConnectionEnded = 5;
constexpr i32 kCloseAfterFailure = 1;

// A match_state that is already set is kept, so a lost connection does not replace an earlier
// ending. The failure flag is set regardless, and Leave closes the connection by it.
void MarkConnectionFailed() {
  const i8 state = GameModeFlags->match_state;
  GameModeFlags->connection_failed = 1;
  if (state == 0) GameModeFlags->match_state = kConnectionEnded;
}

// Drains the frame and the connection, and closes it after a failure.
i32 Leave() {
  hw::Vif1Channel->WaitUntilIdle();
  hw::GifChannel->WaitUntilIdle();
  sceGsSyncPath.From(0x107FF0, 0, 0);
  CommFlushPending.From(0x107FF8);
  CommClockStop.From(0x108000);
  if (GameModeFlags->connection_failed == 1) CommClose.From(0x10801C, kCloseAfterFailure);
  return kLeaveMission;
}

// Without a new packet ReceivedPadWords keeps its last contents, and pads gets those again.
void ExchangePads(Ptr<u32> pads, i32 replay) {
  const u32 status = CommFrameStep.From(0x108068);
  if (status & kSendWanted) {
    const u32 port0 = PadEdgeWords[0]->held;
    SentPadWord = static_cast<u16>(port0);
    AddStickAsDirections(&SentPadWord);
    CommQueueFrame.From(0x10811C, &SentPadWord);
  }
  if (status & kFrameArrived) {
    // Four bytes are both half-words, so nothing of the previous packet remains.
    MemoryFill.From(0x108138, ReceivedPadWords, 0, 4);
    CommTakeFrame.From(0x108140, ReceivedPadWords);
    GameModeFlags->world_steps = 1;
  }
  if (status & kConnectionLost) MarkConnectionFailed();

  // A replay leaves CurrentPlayer as it is.
  if (replay == 0) {
    const i32 node = LinkGetNodeIdCopy2B89D0.From(0x108180);
    CurrentPlayer = node;
  }
  const u16 first = ReceivedPadWords[0];
  const u16 second = ReceivedPadWords[1];
  pads[0] = first;
  pads[1] = second;
}

// The two players' half-words alternate in the log: machine 0 uses places 0, 2, 4 and machine 1
// uses 1, 3, 5. Without advance the cursors stay, so a replay reads the same half-word again and a
// recording overwrites it.
void StepPlayers(Ptr<u32> pads, Ptr<Ptr<u16>> log, i32 replay, i32 advance) {
  for (i32 machine = 0; machine < MachineCount; ++machine) {
    LoopHead(0x108228);
    const Ptr<u32> pad = pads + machine;
    const Ptr<Ptr<u16>> cursor = log + machine;
    // Cleared before the word is logged, so a live match records locked input as 0.
    if (GameModeFlags->input_locked) *pad = 0;
    if (replay) {
      const Ptr<u16> at = *cursor;
      MapPlayerInput.From(0x108248, machine, *at);
      // Two players: the log moves by two half-words a frame.
      if (advance) *cursor = at + 2;
    } else {
      MapPlayerInput.From(0x108268, machine, *pad);
      const Ptr<u16> at = *cursor;
      *at = *pad.As<u16>();
      if (advance) *cursor = at + 2;
    }
    FindObjectInFront.From(0x108288, machine);
    MarkObjectsAtProbePoint.From(0x108290, machine);
    // Visibility is worked out for the local player's machine alone; views 2 and 3 leave it to
    // RunReplayCamera.
    if (machine == CurrentPlayer && GameModeFlags->view < 2) {
      UpdateAreaVisibility.From(0x1082B4, MachineObjects[machine]);
      MarkObjectsBeyondCameraRange.From(0x1082BC, CameraRecords[machine]);
    }
  }
  const i32 length = InputLogLength;
  // Once a frame, after both machines, to keep the length in step with the cursors.
  if (advance) InputLogLength = InputLogStep + length;
}

void RunReplayCamera() {
  const i32 view = GameModeFlags->view;
  if (view == 2) {
    UpdateMissionCamera.From(0x108314, CameraMatrix);
    UpdateAreaVisibility.From(0x108320, MachineObjects[0]);
    MarkObjectsBeyondCameraRange.From(0x10832C, CameraRecords[kReplayCamera]);
  } else if (view == 3) {
    UpdateMissionCamera.From(0x108348, CameraMatrix);
    UpdateAreaVisibility.From(0x108354, MachineObjects[1]);
    MarkObjectsBeyondCameraRange.From(0x108360, CameraRecords[kReplayCamera]);
  }
}

}  // namespace

// Returns kLeaveMission, kFrameTaken or kContinue; kContinue does not mean that the world
// advanced.
i32 MissionPlayerStep::Body(Ptr<u32> pads, Ptr<u32> up_before, Ptr<Ptr<u16>> log, i32 replay,
                            i32 advance) {
  if (GameModeFlags->result_code) return Leave();
  const i32 connection = CommUpdate.From(0x10802C);
  if (connection < 0) MarkConnectionFailed();
  // Cleared ahead of the early returns, so that a frame without a packet does not inherit the last
  // one's step.
  GameModeFlags->world_steps = 0;
  if (connection != kConnected) return kContinue;

  ExchangePads(pads, replay);
  const i8 arrived = GameModeFlags->world_steps;
  // The old word has to be read before the new one replaces it. The third edge word joins both
  // players' buttons, so a press by either shows in it.
  const u32 before = PadEdgeWords[2]->held;
  PadEdgeWords[2]->up_before = ~before;
  PadEdgeWords[2]->held = pads[0] | ReceivedPadWords[1];
  if (arrived == 0) return kContinue;

  const i32 check = PauseCheck.From(0x1081C4, pads, up_before);
  if (check == kLeaveMission || check == kFrameTaken) return check;
  const i32 held = WorldHoldCount;
  // The mission loop leaves a linked match only on kLeaveMission, so this answer is translated.
  if (check == kMissionOver) return kLeaveMission;

  if (held == 0) UpdateAreaEffects.From(0x108204);
  // Runs even while the world is held, so the log goes on during a hold.
  StepPlayers(pads, log, replay, advance);
  if (replay) RunReplayCamera();
  // Read afresh, because the area effects or the players' step may have changed the count.
  if (WorldHoldCount == 0) {
    MissionFrameUpdate.From(0x108374);
    StepMissionEntities.From(0x10837C);
  }
  return kContinue;
}

}  // namespace lifted
