// Whether the way from one object to another is clear: of the collision meshes, and of the
// cylinders of the third pool's objects.
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/mission.h"
#include "lifted/records/tables.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kSwitchedOff = 0x2;
constexpr u16 kTakesNoPart = 0x4;
constexpr i32 kSineSteps = 0xFFF;
constexpr i32 kQuarterTurn = 1024;

}  // namespace

i32 SegmentBlockedByOthers::Body(Ptr<ObjectRecord> left_out, Ptr<Vec4> start, Ptr<Vec4> end,
                                 F32 extra_radius) {
  return SegmentBlockedByObjects(start, end, left_out, nullptr, extra_radius);
}

// The objects are tested in pool order and the first hit ends the search. A segment of no length
// keeps a direction of zero.
i32 SegmentBlockedByObjects::Body(Ptr<Vec4> start, Ptr<Vec4> end, Ptr<ObjectRecord> first,
                                  Ptr<ObjectRecord> second, F32 extra_radius) {
  Local<Vec4> direction;
  VectorSubtract(direction, end, start);
  const F32 x = direction->x, y = direction->y, z = direction->z;
  const F32 squared = (x * x + y * y) + z * z;
  F32 length = Sqrt(squared);
  if (!(length == length)) length = FloatSquareRoot(squared);
  if (!(length == 0.0f)) {
    const F32 inverse = 1.0f / length;
    direction->x = direction->x * inverse;
    direction->y = direction->y * inverse;
    direction->z = direction->z * inverse;
  }
  const i32 count = CurrentMission.Load()->object_counts[2];
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  if (count == 0) return 0;
  for (i32 i = 0; i < count; ++i) {
    const Ptr<ObjectRecord> object = pool + i;
    if ((object->flags & kTakesNoPart) != 0 || (object->flags & kSwitchedOff) != 0) continue;
    if (object == first || object == second) continue;
    QueryWork()->hit = 0;
    TestSegmentAgainstObject(object->position, start, direction, object->radius + extra_radius,
                             object->height, length);
    if (QueryWork()->hit != 0) return 1;
  }
  return 0;
}

// 0 clear; 1 no pair, or a mesh other than the two objects in the way; 2 a pool object's cylinder.
// The aim is a point at random within `spread` of the target's centre: two draws, the elevation
// first.
i32 CheckLineOfSight::Body(Ptr<ObjectRecord> shooter, Ptr<ObjectRecord> target, F32 spread) {
  if (!shooter || !target) return 1;
  Local<Vec4> from, to, offset, reached;
  GetObjectCenter(from, shooter);
  GetObjectCenter(to, target);
  const i32 elevation = RandomNext() & kSineSteps;
  const i32 heading = RandomNext() & kSineSteps;
  const F32 level = spread * SineTable[elevation + kQuarterTurn];
  offset->x = level * SineTable[heading];
  offset->y = spread * SineTable[elevation];
  offset->z = level * SineTable[heading + kQuarterTurn];
  offset->w = 1.0f;
  // One VU0 addition of x, y and z; w stays the centre's.
  using namespace vu0;
  Load(vf16, to);
  Load(vf17, offset);
  vf16.xyz = vf16 + vf17;
  Store(to, vf16);
  if (CastSegment(from, to, reached) != 0) {
    const Ptr<ObjectRecord> hit = QueryWork()->hit_object;
    if (hit != shooter && hit != target) return 1;
  }
  return SegmentBlockedByObjects(from, to, shooter, target, 1.0f) != 0 ? 2 : 0;
}

}  // namespace lifted
