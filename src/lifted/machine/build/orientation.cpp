// The ground posture's vector helpers, and the event of a frame's move or turn.
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/build/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D71D8, UpVectorRate, F32);
GLOBAL(0x4D71DC, TurnUpperBound, F32);
GLOBAL(0x4D71E0, TurnPeriodDown, F32);
GLOBAL(0x4D71E4, TurnLowerBound, F32);
GLOBAL(0x4D71E8, TurnPeriodUp, F32);
GLOBAL(0x4D71EC, SmallMoveDistance, F32);
GLOBAL(0x4D71F0, TurnEventDistance, F32);
GLOBAL(0x4C9E68, TurnThreshold, F64);

constexpr u16 kNoMoveEvent = 0x0001;  // of the state's flags
constexpr u16 kMovedEvent = 0x0800;
constexpr u16 kTurnedEvent = 0x1000;

// The library's root is asked only for what the FPU's own cannot give.
F32 SquareRoot(F32 x) {
  const F32 root = Sqrt(x);
  const bool not_a_number = (root.bits & 0x7F800000) == 0x7F800000 && (root.bits & 0x7FFFFF) != 0;
  return not_a_number ? FloatSquareRoot(x) : root;
}

F32 HorizontalDistance(Ptr<Vec4> d) { return SquareRoot(d->x * d->x + d->z * d->z); }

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

// The game's loops ran for ever when a period did not move the difference; they stop there.
void MarkMoveOrTurnEvent::Body(Ptr<MachineRecord> machine) {
  F32 turn = machine->rotation->y - machine->previous_rotation->y;
  while (turn > TurnUpperBound) {
    LoopHead();
    const F32 next = turn - TurnPeriodDown;
    if (!(next < turn)) break;
    turn = next;
  }
  while (TurnLowerBound > turn) {
    LoopHead();
    const F32 next = turn + TurnPeriodUp;
    if (!(next > turn)) break;
    turn = next;
  }
  const Local<Vec4> moved;
  VectorSubtract(moved, machine->position, machine->previous_position);
  if (machine->state_flags & kNoMoveEvent) return;
  F64 size = FloatToDouble(turn);
  if (DoubleCompare(size, F64::FromBits(0)) < 0) size = DoubleSubtract(F64::FromBits(0), size);
  if (DoubleCompare(size, TurnThreshold) < 0) {
    if (SmallMoveDistance > HorizontalDistance(moved)) return;
  }
  const F32 distance = HorizontalDistance(moved);
  const u16 events = machine->action_events;
  machine->action_events = events | (distance <= TurnEventDistance ? kTurnedEvent : kMovedEvent);
}

}  // namespace lifted
