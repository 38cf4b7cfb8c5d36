// Following a route of boxes, returning to the anchor, and two scores of their own.
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/entity.h"

namespace lifted {

namespace {

// The box's corners, from its base.
void BoxCorners(Ptr<RouteBox> box, Ptr<Vec4> low, Ptr<Vec4> high) {
  using namespace vu0;
  Load(vf16, box->base);
  Load(vf17, box->low_corner);
  Load(vf18, box->high_corner);
  vf17.xyz = vf16 + vf17;
  vf18.xyz = vf16 + vf18;
  Store(low, vf17);
  Store(high, vf18);
}

// Faces count as inside; x is tested first, then z, then y.
bool InsideBox(Ptr<RouteBox> box, Ptr<Vec4> position) {
  Local<Vec4> low, high;
  BoxCorners(box, low, high);
  if (low->x > position->x || position->x > high->x) return false;
  if (low->z > position->z || position->z > high->z) return false;
  if (low->y > position->y || position->y > high->y) return false;
  return true;
}

Ptr<RouteBox> NextBox(Ptr<RouteBox> box) { return box + box->link; }

// A random fraction of the way from low to high.
F32 RandomBetween(F32 low, F32 high) {
  const i32 drawn = RandomNext();
  const F32 fraction = ToFloat(drawn & 0xFFFF) / RouteRandomDivisor;
  const F32 span = high - low;
  return low + fraction * span;
}

}  // namespace

void StepReturnToAnchor::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  TurnTowardPointXZ(entity, entity->reference_point, 0.5f);
  return StepRequestMode(entity, situation);
}

// The square of how far across the band between +0x58 and +0x5C the object lies from the world's
// origin.
F32 ScoreOriginDistance::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  const Ptr<ObjectRecord> object = entity->object;
  const F32 x = object->position->x, z = object->position->z;
  const F32 distance = FloatSquareRoot(z * z + x * x);
  const F32 low = situation->origin_near;
  const F32 beyond = distance - low;
  if (beyond < 0.0f) return 0.0f;
  F32 q = beyond / (situation->origin_far - low);
  if (q > 1.0f) q = 1.0f;
  return q * q;
}

void StepTurnTowardFixedPoint::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  ClassifyTargetOffset(entity, situation);
  return TurnTowardPointXZ(entity, &FixedGoal, 0.5f);
}

F32 ScoreRandom::Body(Ptr<EntityRecord>, Ptr<EntitySituation>) {
  const i32 drawn = RandomNext();
  return ToFloat(drawn & 0xFFFF) * F32::FromBits(0x37800000);  // 1/65536
}

// 1 while there is a box to go to. Without one the nearest is taken; inside a linked box the route
// moves on, and inside the last it is done.
F32 ScoreRouteBox::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation>) {
  const Ptr<RouteBox> box = entity->route_box;
  const Ptr<ObjectRecord> object = entity->object;
  if (!box) {
    const Ptr<RouteBox> nearest = FindNearestWaypointXZ(object->position, nullptr).As<RouteBox>();
    if (!nearest) return 0.0f;
    entity->route_box = nearest;
    return 1.0f;
  }
  if (!InsideBox(box, object->position)) return 1.0f;
  if (box->link == 0) return 0.0f;
  entity->action_scratch_a = 0;
  entity->route_box = NextBox(box);
  return 1.0f;
}

// Heads for a goal drawn inside the current box, redrawn every 100 to 199 frames and at once in a
// new box. Inside the last box the action's hold runs out.
void StepFollowRouteBox::Body(Ptr<EntityRecord> entity, Ptr<EntitySituation> situation) {
  Ptr<RouteBox> box = entity->route_box;
  if (!box) return;
  if (InsideBox(box, entity->object.Load()->position)) {
    if (box->link == 0) {
      entity->action_elapsed = entity->action_duration;
      return;
    }
    entity->action_scratch_a = 0;
    box = NextBox(box);
    entity->route_box = box;
  }
  const i16 countdown = static_cast<i16>(entity->action_scratch_a);
  if (countdown > 0) {
    entity->action_scratch_a = static_cast<u16>(countdown - 1);
  } else {
    Local<Vec4> low, high;
    BoxCorners(box, low, high);
    const Ptr<Vec4> goal = entity->route_goal;
    goal->x = RandomBetween(low->x, high->x);
    goal->y = RandomBetween(low->y, high->y);
    goal->w = 1.0f;
    goal->z = RandomBetween(low->z, high->z);
    const i32 drawn = RandomNext();
    entity->action_scratch_a = static_cast<u16>(drawn % 100 + 100);
  }
  RequestTurnTowardPoint(entity, entity->route_goal);
  TurnTowardPointXZ(entity, entity->route_goal, 10.0f);
  StepRequestMode(entity, situation);
}

}  // namespace lifted
