// The threat response task of a machine of class 2: it guards (circle) against a threat that
// comes at it, and ends the guard when the energy runs low or the threat has passed.
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/pilot/behaviour/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/steps/chance.h"
#include "lifted/pilot/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr u8 kGuardingClass = 2;
constexpr u8 kGuarding = 1;  // the machine's guard byte
constexpr F32 kConeTolerance = 20.0f;
// The circle group's index in AiPilotStep's button table, so it has to match the button the task
// presses.
constexpr i32 kGuardSequencer = 5;

// The start limit has to stay above the low one: a guard raised just over 0.4 then has energy to
// spend before 0.2 ends it.
constexpr u8 kStartPercent = 40;
constexpr u8 kLowPercent = 20;
constexpr u8 kGuardFrames = 30;

}  // namespace

// Threat is the mean of two scores, so a threatening task alone gives 0.5. The same circle press
// raises the guard or ends it; guard_up picks which tests must pass first.
void ThreatResponseTask::Body(Ptr<PilotTaskBlock>, Ptr<ThreatResponseState> state) {
  if (CurrentPilotMachine->spec->special_action_kind != kGuardingClass) return;
  const F32 task_threat = ThreatTaskScore(CurrentPilot->threat);
  const F32 threat = (task_threat + TargetThreatScore()) * 0.5f;
  if (CurrentPilotMachine->guard_up == kGuarding) {
    const i32 count = ++state->count;
    // Energy at or below the limit skips both the frame count and the threat test. Otherwise, with
    // 30 frames, the 30th guarded frame is the first that may end the guard.
    if (!(CurrentPilot->energy_fraction <= state->low_energy)) {
      if (count < state->frames) return;
      if (!(threat < LowThreatLevel)) return;
    }
  } else {
    state->count = 0;
    if (CurrentPilot->energy_fraction <= state->start_energy) return;
    if (threat < HighThreatLevel) return;
  }
  // A press still pending in the hands has not changed guard_up yet, and a second one could undo
  // it.
  if (PendingSequencerButtons(&CurrentPilot->sequencers[kGuardSequencer]) == 0) {
    CurrentPilot->pad |= kButtonCircle;
  }
}

// Seen from half the machine's height; both limits, widened by the tolerances, are included.
i32 PointInAimCone::Body(Ptr<Vec4> point, F32 pitch_tolerance, F32 yaw_tolerance) {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  Local<Vec4> direction;
  Local<F32[2]> angles;
  VectorSubtract(direction, point, m->position);
  direction->y = direction->y + m->height * 0.5f;
  DirectionToPitchYaw(angles, direction);
  const Ptr<MachineRecord> own = CurrentPilotMachine;
  // Yaw is taken relative to the machine's heading and wrapped before its size is compared, so
  // directions on either side of the half turn count as close.
  angles[1] = WrapAngle(angles[1], AimConeYawOffset - own->rotation->y);
  const F64 pitch = Magnitude(angles[0]);
  const F64 pitch_limit = FloatToDouble(pitch_tolerance + own->spec->guard_pitch_limit);
  if (DoubleCompare(pitch, pitch_limit) > 0) return 0;
  const F64 yaw = Magnitude(angles[1]);
  const F64 yaw_limit = FloatToDouble(yaw_tolerance + CurrentPilotMachine->spec->guard_half_width);
  return DoubleCompare(yaw, yaw_limit) <= 0 ? 1 : 0;
}

// All or nothing: distance plays no part, and no task means no threat.
F32 ThreatTaskScore::Body(Ptr<TaskRecord> task) {
  if (!task) return 0.0f;
  return PointInAimCone(task->position, kConeTolerance, kConeTolerance) != 0 ? F32(1.0f)
                                                                             : F32(0.0f);
}

// Near and facing the pilot: 1 up to 9 away, none from 15, less the more the target looks away.
F32 TargetThreatScore::Body() {
  if (PointInAimCone(CurrentPilotTarget->position, kConeTolerance, kConeTolerance) == 0) {
    return 0.0f;
  }
  if (CurrentPilotTarget->spec->special_action_kind != 0) return 0.0f;
  const F32 nearness = LinearFalloff(CurrentPilot->target_ground_distance, 12.0f, 3.0f);
  const F64 weight = FloatToDouble(nearness);
  // The side does not matter; a bearing of zero keeps the full weight, one equal to the divisor
  // leaves none.
  const F64 bearing = Magnitude(CurrentPilot->own_bearing);
  const F64 share = DoubleDivide(bearing, FacingBearingDivisor);
  return DoubleToFloat(DoubleMultiply(weight, DoubleSubtract(1.0, share)));
}

void StartThreatResponseTask::Body(Ptr<PilotTaskBlock>, Ptr<PilotTaskParameters> t,
                                   Ptr<ThreatResponseState> state) {
  // One nonzero percent keeps all three stored values, even a threat_frames of 0. Defaults are
  // written into the parameters themselves, so the next start finds them set.
  if (t->threat_percents == 0) {
    t->threat_start_percent = kStartPercent;
    t->threat_low_percent = kLowPercent;
    t->threat_frames = kGuardFrames;
  }
  state->start_energy = ToFloat(t->threat_start_percent) / 100.0f;
  state->low_energy = ToFloat(t->threat_low_percent) / 100.0f;
  state->count = 0;
  state->frames = i32(t->threat_frames);
  SetPilotTaskRoutine(CurrentPilot, ThreatResponseTask.As<void(Ptr<PilotTaskBlock>, Ptr<u8>)>());
}

}  // namespace lifted
