// The target window task: while the target stays in the near window, or in the far one, for long
// enough and the energy allows, the pilot attacks (circle with up, or cross with circle).
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/steps/chance.h"
#include "lifted/pilot/tasks/routines.h"

namespace lifted {
namespace {

constexpr i32 kNearWindowClass = 0;
constexpr i32 kFarWindowClass = 1;
constexpr u16 kPressingState = 11;
constexpr u32 kFarWindowOnFoot = 0x4000000;  // of the machine's flags
constexpr u32 kNearAttack = kButtonCircle | kButtonUp;
constexpr u32 kFarAttack = kButtonCross | kButtonCircle;
constexpr i32 kAttackSequencer = 5;  // the circle group

constexpr u8 kNearEnergyPercent = 10;
constexpr u8 kNearFrames = 0;
constexpr u8 kNearBearingDegrees = 25;
constexpr i16 kNearDistance = 50;
constexpr i16 kNearHeight = 5;
constexpr u8 kFarEnergyPercent = 10;
constexpr u8 kFarFrames = 0;
constexpr u8 kFarBearingDegrees = 20;
constexpr i16 kFarHeight = 3;
constexpr i16 kFarNearest = 40;
constexpr i16 kFarFarthest = 300;

bool AttackHandsBusy() {
  return PendingSequencerButtons(&CurrentPilot->sequencers[kAttackSequencer]) != 0;
}

}  // namespace

void SetPilotTaskRoutine::Body(Ptr<AiPilotRecord> pilot, PilotTaskRoutine routine) {
  pilot->task->routine = routine;
  pilot->task->step = 0;
  pilot->task->frames = 0;
}

void TargetWindowTask::Body(Ptr<PilotTaskBlock> task, Ptr<u8>) {
  const Ptr<TargetWindowBlock> b = task.As<TargetWindowBlock>();
  if (CurrentPilotMachine->spec->special_action_kind == kNearWindowClass) {
    if (TargetInWindow(b->near_height, 0.0f, b->near_distance, b->near_bearing) == 0) {
      b->near_count = 0;
    } else {
      const i32 count = ++b->near_count;
      // Waiting for energy or for the hands keeps the count running.
      if (count > b->near_frames && !(CurrentPilot->energy_fraction < b->near_energy) &&
          !AttackHandsBusy()) {
        CurrentPilot->pad |= kNearAttack;
        b->near_count = 0;
      }
    }
  }
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const bool far_part = ((m->spec->flags & kFarWindowOnFoot) && (m->state_flags & 1) == 0) ||
                        m->spec->special_action_kind == kFarWindowClass;
  if (!far_part) return;
  if (m->state == kPressingState) {
    CurrentPilot->pad |= kButtonCross;
    return;
  }
  if (TargetInWindow(b->far_height, b->far_nearest, b->far_farthest, b->far_bearing) == 0) {
    b->far_count = 0;
    return;
  }
  const i32 count = ++b->far_count;
  if (!(count > b->far_frames)) return;
  if (!(CurrentPilot->energy_fraction > b->far_energy)) return;  // equal is not enough here
  if (AttackHandsBusy()) return;
  CurrentPilot->pad |= kFarAttack;
  b->far_count = 0;
}

void PressInStateEleven::Body() {
  if (CurrentPilotMachine->state == kPressingState) CurrentPilot->pad |= kButtonCross;
}

// In sight, below the height limit, within the distances (both included) and within the bearing.
i32 TargetInWindow::Body(F32 height, F32 nearest, F32 farthest, F32 bearing) {
  const Ptr<AiPilotRecord> p = CurrentPilot;
  if (p->line_of_sight == 0) return 0;
  if (!SizeBelow(p->to_target->y.Load(), height)) return 0;
  const F32 distance = CurrentPilot->target_ground_distance;
  if (distance < nearest || distance > farthest) return 0;
  return SizeBelow(CurrentPilot->target_bearing.Load(), bearing) ? 1 : 0;
}

// The defaults are written again at every start while the set flag is 0: nothing sets it.
void StartTargetWindowTask::Body(Ptr<PilotTaskBlock> task, Ptr<PilotTaskParameters> t, Ptr<u8>) {
  if (t->set == 0) {
    t->near_bearing_degrees = kNearBearingDegrees;
    t->near_height = kNearHeight;
    t->near_distance = kNearDistance;
    t->far_energy_percent = kFarEnergyPercent;
    t->far_bearing_degrees = kFarBearingDegrees;
    t->far_height = kFarHeight;
    t->far_nearest = kFarNearest;
    t->far_farthest = kFarFarthest;
    t->near_frames = kNearFrames;
    t->near_energy_percent = kNearEnergyPercent;
    t->far_frames = kFarFrames;
  }
  const Ptr<TargetWindowBlock> b = task.As<TargetWindowBlock>();
  b->near_count = 0;
  b->far_count = 0;
  b->near_frames = i32(t->near_frames);
  b->near_energy = ToFloat(t->near_energy_percent) / 100.0f;
  b->near_bearing = ToFloat(t->near_bearing_degrees) * WindowDegreesToRadians / 180.0f;
  b->near_distance = ToFloat(t->near_distance);
  b->near_height = ToFloat(t->near_height);
  b->far_frames = i32(t->far_frames);
  b->far_energy = ToFloat(t->far_energy_percent) / 100.0f;
  b->far_bearing = ToFloat(t->far_bearing_degrees) * WindowDegreesToRadians / 180.0f;
  b->far_nearest = ToFloat(t->far_nearest);
  b->far_farthest = ToFloat(t->far_farthest);
  b->far_height = ToFloat(t->far_height);
  SetPilotTaskRoutine(CurrentPilot, TargetWindowTask);
}

// The limits stay as the start of the task cleared them: the task can only press in state 11.
void StartBareTargetWindowTask::Body(Ptr<PilotTaskBlock>, Ptr<PilotTaskParameters>, Ptr<u8>) {
  SetPilotTaskRoutine(CurrentPilot, TargetWindowTask);
}

}  // namespace lifted
