// An entity's object placed against other objects and the area's objects, or moved with a push
// out of the others. An object switched off, or an entity that moves without collision, goes
// through without a question.
#include "lifted/collision/queries/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kSwitchedOff = 0x2;

bool Exempt(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object) {
  if ((object->flags & kSwitchedOff) != 0) return true;
  return (entity->flag_bits & kMovesWithoutCollision) != 0;
}

}  // namespace

// Of two answers the lower point wins; at the same height the object's.
Ptr<ObjectRecord> CollideEntityAtPosition::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                                Ptr<Vec4> proposed, Ptr<Vec4> placed, F32 height,
                                                F32 radius) {
  if (Exempt(entity, object)) {
    VectorCopy(placed, proposed);
    return nullptr;
  }
  Local<Vec4> by_object, by_area;
  const Ptr<ObjectRecord> hit = FindHitObjectAt(object, proposed, by_object, height, radius);
  const Ptr<ObjectRecord> area = CollideWithAreaObjects(object, proposed, by_area, height, radius);
  if (area && hit) {
    if (by_object->y > by_area->y) {
      VectorCopy(placed, by_area);
      return area;
    }
    VectorCopy(placed, by_object);
    return hit;
  }
  if (area) {
    VectorCopy(placed, by_area);
    return area;
  }
  if (hit) {
    VectorCopy(placed, by_object);
    return hit;
  }
  VectorCopy(placed, proposed);
  return nullptr;
}

// Of two answers the higher point wins; at the same height the area's. The area is only asked
// when `level` is not above the object. Without contact the point is lowered by the height.
Ptr<ObjectRecord> CollideEntityAtPositionB::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                                 Ptr<Vec4> proposed, Ptr<Vec4> placed, F32 height,
                                                 F32 radius, F32 level) {
  if (Exempt(entity, object)) {
    Local<Vec4> lowered;
    VectorCopy(lowered, proposed);
    lowered->y = lowered->y - height;
    VectorCopy(placed, lowered);
    return nullptr;
  }
  Local<Vec4> by_object, by_area;
  Ptr<ObjectRecord> area = nullptr;
  if (!(level < object->position->y)) {
    area = ProbeCeilingOnAreaObjects(object, proposed, by_area, height, radius);
  }
  const Ptr<ObjectRecord> hit = FindHitObjectAtB(object, proposed, by_object, height, radius);
  if (hit && area) {
    if (by_object->y > by_area->y) {
      VectorCopy(placed, by_object);
      return hit;
    }
    VectorCopy(placed, by_area);
    return area;
  }
  if (hit) {
    VectorCopy(placed, by_object);
    return hit;
  }
  if (area) {
    VectorCopy(placed, by_area);
    return area;
  }
  Local<Vec4> lowered;
  VectorCopy(lowered, proposed);
  lowered->y = lowered->y - height;
  VectorCopy(placed, lowered);
  return nullptr;
}

// An exempt object moves across the ground only, and the step loses its vertical part.
i32 MoveEntityObjectPushOut::Body(Ptr<ObjectRecord> object, Ptr<Vec4> start, Ptr<Vec4> step,
                                  Ptr<Vec4> moved, F32 radius, F32 height) {
  const bool exempt = (object->flags & kSwitchedOff) != 0 ||
                      (object->entity.Load()->flag_bits & kMovesWithoutCollision) != 0;
  if (exempt) {
    step->y = 0.0f;
    step->w = 1.0f;
    VectorAdd(moved, start, step);
    return 0;
  }
  return FindHitObjectPushOut(object, start, step, moved, radius, height) ? 1 : 0;
}

}  // namespace lifted
