// Turning the machine and its aim by holding buttons, only while the hold would not carry past
// the aim: each press is weighed against a prediction of the machine's own dynamics.
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/pilot/movement/routines.h"
#include "lifted/pilot/movement/wrap.h"
#include "lifted/pilot/perception/routines.h"
#include "lifted/pilot/steps/chance.h"
#include "lifted/pilot/steps/travel.h"

namespace lifted {
namespace {

constexpr i32 kTurnSequencer = 2;

void PressTurn(F32 error) { CurrentPilot->pad |= error > 0.0f ? kButtonRight : kButtonLeft; }

}  // namespace

// The remaining error is measured against the aim heading, whatever heading was asked for.
void SteerTowardHeading::Body(F32 heading) {
  const F32 error = WrapAngle(heading, -CurrentPilotMachine->rotation->y.Load());
  const Ptr<MachineRecord> c = CurrentMachine;
  const i32 frames = CurrentPilot->sequencers[kTurnSequencer]->release_delay + 1;
  const F32 predicted =
      PredictTurnHeading(frames, error, c->spec->turn_acceleration, c->spec->turn_rate_limit);
  const F32 left = AngleDifference(CurrentPilot->target_yaw, predicted);
  const F64 left_size = Magnitude(left);
  const F64 error_size = Magnitude(error);
  if (DoubleCompare(left_size, error_size) >= 0) return;
  if (!(error * left < 0.0f)) {
    const F64 long_turn = FloatToDouble(CurrentPilot->long_turn_travel);
    if (DoubleCompare(error_size, long_turn) >= 0) {
      PressTurn(error);
      return;
    }
  }
  if (PendingSequencerButtons(&CurrentPilot->sequencers[kTurnSequencer]) != 0) return;
  const F64 again = Magnitude(error);
  const F64 short_turn = FloatToDouble(CurrentPilot->short_turn_travel);
  if (DoubleCompare(again, short_turn) >= 0) PressTurn(error);
}

// The hold is simulated once at least. The coast down stops within one step of rest; a step that
// no longer brings the rate down (a step of nothing in the data) stops it too, where the game
// would go round for ever.
F32 PredictTurnHeading::Body(i32 hold_frames, F32 direction, F32 step, F32 limit) {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  Local<F32> rate;
  const bool at_rest = m->state == 0 && (m->state_flags & 1) == 0;
  *rate = at_rest ? F32(0.0f) : m->turn_rate.Load();
  F32 heading = m->rotation->y;
  i32 frame = 0;
  do {
    if (direction > 0.0f) {
      AddClampMax(rate, step, limit);
    } else {
      AddClampMin(rate, -step, -limit);
    }
    heading = heading + *rate;
  } while (++frame < hold_frames);
  if (*rate > 0.0f) {
    while (*rate > step) {
      LoopHead();
      const F32 next = *rate - step;
      if (!(next < *rate)) break;
      *rate = next;
      heading = heading + *rate;
    }
  } else {
    while (*rate < -step) {
      LoopHead();
      const F32 next = *rate + step;
      if (!(next > *rate)) break;
      *rate = next;
      heading = heading + *rate;
    }
  }
  return WrapByTurns(heading, HeadingRangeTop, HeadingRangeTopTurn, HeadingRangeBottom,
                     HeadingRangeBottomTurn);
}

void SteerTowardAimOffset::Body(F32 offset) {
  SteerTowardHeading(
      WrapAngle(CurrentPilotMachine->rotation->y, CurrentPilot->target_bearing + offset));
}

// The pitch that the aim would still cover if the button were held this frame and let go.
void TrackAimPoint::Body() {
  SteerTowardAimOffset(0.0f);
  const F32 error = AngleDifference(CurrentPilot->target_pitch, CurrentPilotMachine->aim->x);
  const F32 rate = CurrentPilotMachine->aim_rate->x;
  const F32 step = AimRateStep;
  const F32 decay = AimRateDecay;
  const F32 most = AimRateLimit;
  const F32 elevation = CurrentPilot->target_elevation;
  if (error >= 0.0f) {
    if (rate < -step) return;
    F32 held = rate + step;
    if (held > most) held = most;
    const i32 k = FramesToStop(held, decay);
    const F32 travel = held * ToFloat(i32(u32(k) + 1)) - decay * ToFloat(TriangleOf(k));
    if (elevation > travel) CurrentPilot->pad |= kButtonL2;
    return;
  }
  if (rate > step) return;
  F32 held = rate - step;
  if (held < -most) held = -most;
  const i32 k = FramesToStop(-held, decay);
  const F32 travel = held * ToFloat(i32(u32(k) + 1)) + decay * ToFloat(TriangleOf(k));
  if (elevation < travel) CurrentPilot->pad |= kButtonR2;
}

}  // namespace lifted
