// The ground posture's vector helpers, and the event of a frame's move or turn.
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/stats/lengths.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D71D8, UpVectorRate, F32);

// Each of the two move-or-turn checks has its own copy of these.
struct MoveEventConstants : Record {
  SIZE(24);
  FIELD(0x00, upper_bound, F32);  // of the wrapped heading difference
  FIELD(0x04, period_down, F32);
  FIELD(0x08, lower_bound, F32);
  FIELD(0x0C, period_up, F32);
  FIELD(0x10, small_move, F32);     // below it a small turn posts nothing
  FIELD(0x14, turn_distance, F32);  // up to it the event is a turn
};
GLOBAL(0x4D71DC, PostureEventConstants, MoveEventConstants);
GLOBAL(0x4C9E68, PostureTurnThreshold, F64);
GLOBAL(0x4D71F4, FrameEventConstants, MoveEventConstants);
GLOBAL(0x4C9E70, FrameTurnThreshold, F64);

constexpr u16 kNoMoveEvent = 0x0001;  // of the state's flags
constexpr u16 kMovedEvent = 0x0800;
constexpr u16 kTurnedEvent = 0x1000;
constexpr u16 kEventsThatKeepTheFrame = 0x0183;
constexpr u16 kSteppingState = 1;
constexpr u16 kLandingState = 3;

F32 HorizontalDistance(Ptr<Vec4> d) { return HorizontalLength(d->x, d->z); }

// The two checks differ in their constants and in what an unordered distance posts. The game's
// wraps ran for ever when a period did not move the difference; they stop there.
void PostMoveOrTurn(Ptr<MachineRecord> machine, Ptr<MoveEventConstants> limits, F64 threshold,
                    bool unordered_is_turn) {
  F32 turn = machine->rotation->y - machine->previous_rotation->y;
  while (turn > limits->upper_bound) {
    LoopHead();
    const F32 next = turn - limits->period_down;
    if (!(next < turn)) break;
    turn = next;
  }
  while (limits->lower_bound > turn) {
    LoopHead();
    const F32 next = turn + limits->period_up;
    if (!(next > turn)) break;
    turn = next;
  }
  const Local<Vec4> moved;
  VectorSubtract(moved, machine->position, machine->previous_position);
  if (machine->state_flags & kNoMoveEvent) return;
  F64 size = FloatToDouble(turn);
  if (DoubleCompare(size, F64::FromBits(0)) < 0) size = DoubleSubtract(F64::FromBits(0), size);
  if (DoubleCompare(size, threshold) < 0) {
    if (limits->small_move > HorizontalDistance(moved)) return;
  }
  const F32 distance = HorizontalDistance(moved);
  const F32 limit = limits->turn_distance;
  const bool turned = unordered_is_turn ? !(distance > limit) : distance <= limit;
  const u16 events = machine->action_events;
  machine->action_events = events | (turned ? kTurnedEvent : kMovedEvent);
}

}  // namespace

F32 LerpFloat::Body(F32 from, F32 to, F32 fraction) { return from + (to - from) * fraction; }

void DirectionToAngles::Body(Ptr<F32> angles, Ptr<Vec4> direction) {
  const F32 across = SquareRoot(direction->x * direction->x + direction->y * direction->y);
  angles[0] = FloatArcTangent2(across, direction->z);
  angles[1] = -FloatArcTangent2(direction->x, direction->y);
}

void SmoothUpVector::Body(Ptr<MachineRecord> machine, Ptr<Vec4> target) {
  const F32 rate = UpVectorRate;
  const Ptr<Vec4> up = machine->up_vector;
  up->x = LerpFloat(up->x, target->x, rate);
  up->y = LerpFloat(up->y, target->y, rate);
  const F32 z = LerpFloat(up->z, target->z, rate);
  up->w = 0.0f;
  up->z = z;
  Vu0VectorNormalize(up, up);
}

// Row 2 is the forward vector without its part along the up vector, row 1 the up vector.
void BuildUpForwardBasis::Body(Ptr<Matrix4> basis, Ptr<Vec4> forward, Ptr<Vec4> up) {
  const F32 along = up->y * forward->y + up->x * forward->x + up->z * forward->z;
  const Local<Vec4> part;
  VectorScale(part, up, along);
  const Ptr<Vec4> rows = basis->rows;
  VectorSubtract(&rows[2], forward, part);
  Vu0VectorNormalize(&rows[2], &rows[2]);
  VectorCopy(&rows[1], up);
  VectorCross(&rows[0], &rows[1], &rows[2]);
}

void MarkMoveOrTurnEvent::Body(Ptr<MachineRecord> machine) {
  PostMoveOrTurn(machine, PostureEventConstants, PostureTurnThreshold, false);
}

// Not while stepping or landing, nor after this frame's events of those kinds.
void GuardedMoveOrTurnEvent::Body(Ptr<MachineRecord> machine) {
  const u16 state = machine->state;
  if (state == kLandingState || state == kSteppingState) return;
  if (machine->action_events & kEventsThatKeepTheFrame) return;
  PostMoveOrTurn(machine, FrameEventConstants, FrameTurnThreshold, true);
}

void MoveTurnFrameStep::Body(Ptr<MachineRecord> machine) { GuardedMoveOrTurnEvent(machine); }

}  // namespace lifted
