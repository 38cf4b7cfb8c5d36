// The step of each machine in a frame that advances the world: where its pad word comes from, the
// input log, and the view steps of the players. The host's keyboard and mouse layer knows the live
// calls of MapPlayerInput by their return addresses.
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/returns.h"
#include "lifted/flow/match/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/scene/routines.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {
namespace {

// The low half of a pad word in memory, which is what the log keeps.
u16 LowHalf(Ptr<u32> word) { return *word.As<u16>(); }

// Where the mission loop's call of MissionPlayerUpdate returns: the view step that ends it is
// entered by a jump and returns there itself.
constexpr u32 kMissionLoopReturn = 0x108758;

}  // namespace

void MissionPlayerUpdate::Body(i32 machine, i32 replay, i32 advance, Ptr<u32> pads,
                               Ptr<Ptr<u16>> log) {
  const Ptr<u32> pad = pads + machine;
  const Ptr<Ptr<u16>> cursor = log + machine;
  if (machine >= PadPlayerCount) {
    if (PlayerRecords[machine]->withdrawn != 0) {
      *pad = 0;
    } else {
      const u32 word = AiPilotStep.From(0x109D80, PilotNumbers[machine]);
      *pad = word;
    }
  }
  if (GameModeFlags->input_locked) *pad = 0;

  if (replay && advance) {
    const Ptr<u16> at = *cursor;
    MapPlayerInput.From(0x109DCC, machine, *at);
    *cursor = *cursor + MachineCount;
  } else if (replay) {
    MapPlayerInput.From(0x109DF0, machine, 0);
  } else {
    MapPlayerInput.From(kMissionPlayerFromMapInput, machine, *pad);
    // The word as it lies in memory now: the host's layer changes only what the call was given.
    const u16 recorded = LowHalf(pad);
    const Ptr<u16> at = *cursor;
    *at = recorded;
    if (advance) *cursor = at + MachineCount;
  }

  if (CurrentPlayer == machine) {
    FindObjectInFront.From(0x109E40, machine);
    MarkObjectsAtProbePoint.From(0x109E48, machine);
  }
  const GameMode mode = GameModeFlags->mode;
  const i32 shown = CurrentPlayer;
  if (mode == GameMode::kComputerDuel) {
    // Only the second machine runs the view step, for whichever player is shown.
    if (machine == 1) UpdateAreaVisibility.From(kMissionLoopReturn, MachineObjects[shown]);
  } else if (machine == shown) {
    MarkObjectsBeyondCameraRange.From(0x109EC0, CameraRecords[machine]);
    UpdateAreaVisibility.From(kMissionLoopReturn, MachineObjects[CurrentPlayer]);
  }
}

void VersusPlayerUpdate::Body(i32 machine, i32 replay, i32 advance, Ptr<u32> pads,
                              Ptr<Ptr<u16>> log_slot) {
  // Two players: the log holds two half-words a frame, whatever the number of machines.
  constexpr i32 kFrameStride = 2;
  if (replay) {
    const Ptr<u16> at = *log_slot;
    MapPlayerInput.From(0x109F5C, machine, *at);
    const i32 length = InputLogLength;
    if (advance) {
      *log_slot = *log_slot + kFrameStride;
      InputLogLength = length - 2;
    }
  } else {
    const Ptr<u32> pad = pads + machine;
    MapPlayerInput.From(kVersusPlayerFromMapInput, machine, *pad);
    const i32 length = InputLogLength;
    if (advance) {
      const Ptr<u16> at = *log_slot;
      const u16 recorded = LowHalf(pad);
      *log_slot = at + kFrameStride;
      *at = recorded;
      InputLogLength = length + 2;
    }
  }
  if (machine >= PadPlayerCount) return;
  FindObjectInFront.From(0x109FCC, machine);
  ApplyAreaVisibility.From(0x109FE4, MachineObjects[machine]);
  MarkEntitiesForUpdate.From(0x109FEC, machine);
  MarkObjectsOutsideViewCircle.From(0x109FF4, machine);
  // Entered by a jump in the game; it returns to our caller either way.
  MarkObjectsBeyondCameraRange(CameraRecords[machine]);
}

}  // namespace lifted
