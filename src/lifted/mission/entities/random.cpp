// An entity linked to an object by the script, and random values from the game's one generator:
// each routine uses only the low bits of what it draws.
#include "lifted/library/format/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/tables.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

constexpr i32 kLow16 = 0xFFFF;
constexpr i32 kSineStepMask = 0xFFF;
constexpr i32 kCosineOffset = 1024;

F32 Draw16() { return ToFloat(RandomNext() & kLow16); }

}  // namespace

// The reference is resolved even when there is no such entity; 0 unlinks.
Ptr<ObjectRecord> LinkMissionEntityObject::Body(i32 entity, i32 kind, i32 index) {
  const Ptr<EntityRecord> row = GetMissionEntity(entity);
  const Ptr<ObjectRecord> object = ResolveObjectRef(kind, index);
  if (row) row->assigned_target = object;
  return object;
}

// Both bounds can come out; with the bounds the wrong way round the value lies between them
// all the same. The product wraps on 32 bits before the division.
i32 RandomIntInRange::Body(i32 lowest, i32 highest) {
  const u32 draw = static_cast<u32>(RandomNext() & kLow16);
  const i32 span = static_cast<i32>((static_cast<u32>(highest) - static_cast<u32>(lowest)) * draw);
  return static_cast<i32>(static_cast<u32>(lowest) + static_cast<u32>(Div(span, kLow16)));
}

F32 EntityRandomFloatInRange::Body(F32 lowest, F32 highest) {
  const F32 draw = Draw16();
  return lowest + (highest - lowest) * (draw / RandomFloatScale);
}

// One draw for each of x, y and z, in that order.
void RandomPointInBox::Body(Ptr<Vec4> point, Ptr<Vec4> a, Ptr<Vec4> b) {
  const F32 scale = RandomPointScale;
  point->x = a->x + (b->x - a->x) * (Draw16() / scale);
  point->y = a->y + (b->y - a->y) * (Draw16() / scale);
  const F32 z_draw = Draw16();
  point->w = 1.0f;
  point->z = a->z + (b->z - a->z) * (z_draw / scale);
}

// The first draw is the pitch step, the second the heading step.
void RandomDirection::Body(Ptr<Vec4> direction, F32 length) {
  const i32 pitch = RandomNext() & kSineStepMask;
  const i32 heading = RandomNext() & kSineStepMask;
  const F32 level = length * SineTable[pitch + kCosineOffset];
  direction->x = level * SineTable[heading];
  direction->y = length * -SineTable[pitch];
  direction->w = 1.0f;
  direction->z = level * SineTable[heading + kCosineOffset];
}

}  // namespace lifted
