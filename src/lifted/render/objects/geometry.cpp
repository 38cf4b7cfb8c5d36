// Distances, headings and angle helpers of the geometry code, a sprite squashed about its centre,
// and the nearest object or task to a point.
#include "lifted/library/math/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

// The two corners of a sprite; x in 12.4, y in half lines.
struct SpriteCorners : Record {
  SIZE(0x20);
  FIELD(0x00, left, i32);
  FIELD(0x04, top, i32);
  FIELD(0x10, right, i32);
  FIELD(0x14, bottom, i32);
};

namespace {

GLOBAL(0x4D6D50, FullTurn, F32);
GLOBAL(0x4D9470, ReferenceShiftThreshold, F32);
GLOBAL(0x4D6D54, ReferenceShiftUp, F32);
GLOBAL(0x4D6D58, ReferenceShiftDown, F32);

// Tasks of this side are left out when their owner is the one given.
constexpr i8 kOwnedSide = 2;

// Nothing at 4096 or more is ever the nearest, whatever the radius.
constexpr F32 kFarthestSquare = 16777216.0f;

// The difference a - b, as the vector routine leaves it in the caller's frame.
struct Difference {
  F32 x, y, z;
};

Difference Subtract(Ptr<Vec4> a, Ptr<Vec4> b) {
  Local<Vec4> difference;
  VectorSubtract(difference, a, b);
  return {difference->x, difference->y, difference->z};
}

F32 SquaredLength(const Difference& d) {
  const F32 x2 = d.x * d.x, y2 = d.y * d.y, z2 = d.z * d.z;
  return (y2 + x2) + z2;
}

F32 FlatLength(const Difference& d) {
  const F32 x2 = d.x * d.x, z2 = d.z * d.z;
  return Sqrt(x2 + z2);
}

// The nearest so far, strictly inside the radius.
struct Nearest {
  F32 limit;
  F32 best = kFarthestSquare;
  Ptr<void> found = nullptr;

  void Consider(Ptr<Vec4> point, Ptr<Vec4> at, Ptr<void> candidate) {
    const F32 square = SquaredLength(Subtract(point, at));
    if (square < limit && square < best) best = square, found = candidate;
  }

  // The distance goes back in f0 as well as at `distance`.
  template <class T>
  Ptr<T> Result(Ptr<F32> distance) const {
    if (!found) return nullptr;
    const F32 length = Sqrt(best);
    *distance = length;
    detail::SetResult(RunningContext(), length);
    return found.As<T>();
  }
};

}  // namespace

// The width scales by (2 - factor) and the height by the factor, each side by whole pixels.
void SquashSpriteAboutCenter::Body(Ptr<SpriteCorners> sprite, i32 width, i32 height, F32 factor) {
  const i32 half_width = width / 2, half_height = height / 2;
  const F32 across = 2.0f - factor;
  const i32 new_width = Trunc(ToFloat(half_width) * across);
  const i32 new_height = Trunc(ToFloat(half_height) * factor);
  sprite->left += (half_width - new_width) * 16;
  sprite->bottom += (new_height - half_height) * 8;
  sprite->right += (new_width - half_width) * 16;
  sprite->top += (half_height - new_height) * 8;
}

F32 Distance3::Body(Ptr<Vec4> a, Ptr<Vec4> b) { return Sqrt(SquaredLength(Subtract(a, b))); }

F32 DistanceXZ::Body(Ptr<Vec4> a, Ptr<Vec4> b) { return FlatLength(Subtract(a, b)); }

// Zero is not positive: it gets the whole turn too.
F32 PositiveAngle::Body(F32 angle) {
  if (angle > 0.0f) return angle;
  return angle + FullTurn;
}

F32 HeadingTo::Body(Ptr<Vec4> seen, Ptr<Vec4> viewer) {
  const Difference d = Subtract(seen, viewer);
  return FloatArcTangent2(d.x, d.z);
}

F32 ElevationTo::Body(Ptr<Vec4> seen, Ptr<Vec4> viewer) {
  const Difference d = Subtract(seen, viewer);
  return FloatArcTangent2(d.y, FlatLength(d));
}

F32 ShiftAngleByReference::Body(Ptr<F32> angle, F32 reference) {
  const F32 value = *angle;
  const F32 shifted = value - reference < ReferenceShiftThreshold ? value + ReferenceShiftUp
                                                                  : value - ReferenceShiftDown;
  *angle = shifted;
  return shifted;
}

// The player machines first, then the mission's entities; the earlier of two at one distance
// wins.
Ptr<ObjectRecord> FindNearestObject::Body(Ptr<Vec4> point, Ptr<F32> distance, i32 left_out_player,
                                          F32 radius) {
  Nearest nearest{radius * radius};
  for (i32 i = 0; i < MachineCount; ++i) {
    LoopHead();
    if (i == left_out_player) continue;
    const Ptr<ObjectRecord> machine = &MachineObjects[i];
    nearest.Consider(point, machine->position, machine);
  }
  const u16 entities = CurrentMission->entity_count;
  Ptr<EntityRecord> entity = MissionEntities;
  for (u32 n = 0; n < entities; ++n, ++entity) {
    LoopHead();
    const Ptr<ObjectRecord> object = entity->object;
    if (entity->hit_points == 0) continue;
    if ((object->flags & ObjectRecord::kFinished) != 0) continue;
    nearest.Consider(point, object->position, entity->object);
  }
  return nearest.Result<ObjectRecord>(distance);
}

// Tasks that collide, leaving out those of side 2 that the given owner fired.
Ptr<TaskRecord> FindNearestTask::Body(Ptr<Vec4> point, Ptr<F32> distance, i32 left_out_owner,
                                      F32 radius) {
  Nearest nearest{radius * radius};
  for (i32 i = 0; i < activeTaskCount; ++i) {
    LoopHead();
    const Ptr<TaskRecord> task = activeTaskList[i];
    if ((task->collision_mode & 1) == 0) continue;
    if (task->side == kOwnedSide && task->owner == left_out_owner) continue;
    nearest.Consider(point, task->position, task);
  }
  return nearest.Result<TaskRecord>(distance);
}

}  // namespace lifted
