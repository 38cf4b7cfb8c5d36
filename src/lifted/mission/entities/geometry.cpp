// Geometry for the entities' decisions: headings and bearings, what stands in the way, a shift
// along an object's own axis, boxes, cones, distance bands, the nearest waypoint and a basis
// from a direction.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/pass/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/collision.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kSwitchedOff = 0x2;
constexpr u16 kTakesNoPart = 0x4;
constexpr F32 kSightHeight = 0.75f;  // of an object, for the line between two

// Outside the range cube or circle, off in yaw, off in pitch.
constexpr i32 kOutsideCube = 1;
constexpr i32 kOutsideCircle = 2;
constexpr i32 kOffInYaw = 4;
constexpr i32 kOffInPitch = 8;

// The first face of a box a point lies beyond, x before z before y.
constexpr i32 kBelowX = 0x001, kAboveX = 0x002;
constexpr i32 kBelowZ = 0x100, kAboveZ = 0x200;
constexpr i32 kBelowY = 0x010, kAboveY = 0x020;

F32 HeadingToward(Ptr<EntityRecord> entity) {
  Local<Vec4> centre, difference;
  GetObjectCenter(centre, entity->chosen_target);
  VectorSubtract(difference, centre, entity->object->position);
  return FloatArcTangent2(difference->x, difference->z);
}

// The objects of the third pool, but for those left out and the two named, tested against the
// segment until one is hit. A direction of no length stays as it is.
i32 SegmentHitsPool(Ptr<Vec4> start, Ptr<Vec4> direction, F32 length, F32 extra_radius,
                    Ptr<ObjectRecord> first, Ptr<ObjectRecord> second) {
  const i32 count = CurrentMission.Load()->object_counts[2];
  const Ptr<ObjectRecord> pool = ObjectPools[2];
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + i;
    const u16 flags = object->flags;
    if ((flags & kTakesNoPart) != 0 || (flags & kSwitchedOff) != 0) continue;
    if (object == first || object == second) continue;
    QueryWork()->hit = 0;
    TestSegmentAgainstObject(object->position, start, direction, extra_radius + object->radius,
                             object->height, length);
    if (QueryWork()->hit != 0) return 1;
  }
  return 0;
}

F32 UnitInPlace(Ptr<Vec4> vector) {
  const F32 x = vector->x, y = vector->y, z = vector->z;
  const F32 length = Sqrt((x * x + y * y) + z * z);
  if (!(length == 0.0f)) {
    const F32 inverse = 1.0f / length;
    vector->x = x * inverse;
    vector->z = z * inverse;
    vector->y = y * inverse;
  }
  return length;
}

}  // namespace

F32 HeadingPointToPoint::Body(Ptr<Vec4> from, Ptr<Vec4> to) {
  Local<Vec4> difference;
  VectorSubtract(difference, to, from);
  return FloatArcTangent2(difference->x, difference->z);
}

// An angle that reaches the turn itself is brought down.
F32 EntityTargetHeadingTurned::Body(Ptr<EntityRecord> entity) {
  F32 heading = HeadingToward(entity) + TargetHeadingTurn;
  if (TargetHeadingTurn <= heading) heading -= TargetHeadingTurnWrap;
  return heading;
}

// At most one correction of the bearing, even if it is still out of range after it.
F32 EntityTargetBearingTurned::Body(Ptr<EntityRecord> entity) {
  F32 heading = HeadingToward(entity) + TargetBearingTurn;
  if (TargetBearingTurn <= heading) heading -= TargetBearingTurnWrap;
  F32 bearing = heading - entity->object->angles->y;
  if (TargetBearingLower > bearing) {
    bearing += TargetBearingRaise;
  } else if (TargetBearingTurn <= bearing) {
    bearing -= TargetBearingLowerStep;
  }
  return bearing;
}

// The pitch is written before the direction's x and z are read.
void DirectionToPitchYawWithLength::Body(Ptr<F32> angles, Ptr<Vec4> direction, F32 length) {
  angles[0] = FloatArcTangent2(-direction->y, length);
  angles[1] = FloatArcTangent2(direction->x, direction->z);
}

// The target itself is not left out of the test.
i32 IsEntityTargetObstructed::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> from) {
  Local<Vec4> centre;
  GetObjectCenter(centre, entity->chosen_target);
  return SegmentBlockedByOthers(from, from->position, centre, 1.0f);
}

// A missing object counts as blocked. The meshes are asked first, then the pool's cylinders.
i32 IsLineBetweenObjectsBlocked::Body(Ptr<ObjectRecord> first, Ptr<ObjectRecord> second) {
  if (!first || !second) return 1;
  Local<Vec4> start, end, reached, direction;
  GetObjectPointAtHeight(start, first, kSightHeight);
  GetObjectPointAtHeight(end, second, kSightHeight);
  if (CastSegment(start, end, reached) != 0) return 1;
  VectorSubtract(direction, end, start);
  const F32 length = UnitInPlace(direction);
  return SegmentHitsPool(start, direction, length, 1.0f, first, second);
}

// The position moves, the matrix stays as it was rebuilt until the next rebuild.
void ShiftNodeAlongLocalZ::Body(Ptr<EntityRecord> record, Ptr<ObjectRecord> node, Ptr<void>,
                                F32 distance) {
  Local<Vec4> along;
  along->x = F32::FromBits(0x80000000);  // -0.0
  along->y = 0.0f;
  along->z = -distance;
  along->w = 0.0f;
  UpdateChildNodeMatrix(node);
  MatrixApply(record->velocity, node->matrix, along);
  node->position->x = node->position->x - record->velocity->x;
  node->position->y = node->position->y - record->velocity->y;
  node->position->z = node->position->z - record->velocity->z;
}

// The bounds are inside.
i32 ClassifyPointOutsideBox::Body(Ptr<Vec4> point, Ptr<Vec4> lower, Ptr<Vec4> upper) {
  if (lower->x > point->x) return kBelowX;
  if (point->x > upper->x) return kAboveX;
  if (lower->z > point->z) return kBelowZ;
  if (point->z > upper->z) return kAboveZ;
  if (lower->y > point->y) return kBelowY;
  if (point->y > upper->y) return kAboveY;
  return 0;
}

// A cube, then a circle on the ground, then the yaw and the pitch; the first that fails is the
// result, and only a point that passes all four fills `found`.
i32 TestTargetInAimCone::Body(Ptr<Vec4> a, Ptr<Vec4> b, Ptr<F32> reference, Ptr<Vec4> found,
                              F32 range, F32 pitch_limit, F32 yaw_limit) {
  using namespace vu0;
  Local<Vec4> difference;
  Load(vf16, a);
  Load(vf17, b);
  vf16.xyz = vf16 - vf17;
  Store(difference, vf16);
  const F32 dx = difference->x, dy = difference->y, dz = difference->z;
  const F32 below = -range;
  if (dx > range || below > dx || dy > range || below > dy || below > dz || dz > range) {
    return kOutsideCube;
  }
  const F32 squared = dx * dx + dz * dz;
  if (squared > range * range) return kOutsideCircle;
  const F32 yaw = WrapAngleFcs(FloatArcTangent2(dx, dz), reference[1]);
  if (-yaw_limit > yaw || yaw > yaw_limit) return kOffInYaw;
  const F32 across = Sqrt(squared);
  const F32 pitch = WrapAngleFcs(FloatArcTangent2(-dy, across), reference[0]);
  if (-pitch_limit > pitch || pitch > pitch_limit) return kOffInPitch;
  if (found) {
    found->w = yaw;
    found->y = across;
    found->z = pitch;
  }
  return 0;
}

i32 IsSegmentBlockedByObjects::Body(Ptr<ObjectRecord> first, Ptr<ObjectRecord> second,
                                    Ptr<Vec4> start, Ptr<Vec4> end, F32 extra_radius) {
  Local<Vec4> direction;
  VectorSubtract(direction, end, start);
  const F32 length = UnitInPlace(direction);
  return SegmentHitsPool(start, direction, length, extra_radius, first, second);
}

// The first limit that the distance does not pass; past them all, the count.
i32 FindDistanceBandIndex::Body(Ptr<Vec4> a, Ptr<Vec4> b, Ptr<F32> limits, i32 count) {
  const F32 distance = Distance3(a, b);
  if (count <= 0) return 0;
  for (i32 i = 0; i < count; ++i) {
    LoopHead();
    if (!(limits[i] < distance)) return i;
  }
  return count;
}

// Across the ground only; the first of two as near wins. None nearer than the starting limit: 0.
Ptr<WaypointRecord> FindNearestWaypointXZ::Body(Ptr<Vec4> point, Ptr<F32> distance) {
  F32 best = WaypointSearchLimit;
  Ptr<WaypointRecord> nearest = nullptr;
  const i32 count = WaypointCount;
  Ptr<WaypointRecord> waypoint = Waypoints;
  for (i32 i = 0; i < count; ++i, ++waypoint) {
    LoopHead();
    using namespace vu0;
    Local<Vec4> difference;
    Load(vf16, waypoint->position);
    Load(vf17, point);
    vf16.xyz = vf16 - vf17;
    Store(difference, vf16);
    const F32 across = Sqrt(difference->x * difference->x + difference->z * difference->z);
    if (best > across) {
      best = across;
      nearest = waypoint;
    }
  }
  if (distance) *distance = best;
  return nearest;
}

// A direction along the reference has no first row of its own and takes the fallback.
void BuildLookBasisFromDirection::Body(Ptr<Matrix4> basis, Ptr<Vec4> direction) {
  VectorNormalize(basis->rows[2], direction);
  basis->rows[2]->w = 0.0f;
  VectorCross(basis->rows[0], LookReference, basis->rows[2]);
  const F32 x = basis->rows[0]->x, y = basis->rows[0]->y, z = basis->rows[0]->z;
  const F32 length = Sqrt((x * x + y * y) + z * z);
  if (length > 0.0f) {
    VectorScale(basis->rows[0], basis->rows[0], 1.0f / length);
  } else {
    VectorCopy(basis->rows[0], LookFallback);
  }
  VectorCross(basis->rows[1], basis->rows[2], basis->rows[0]);
}

}  // namespace lifted
