// Moving an entity's object with collision against other objects and the area, by a step or by
// the step of its root animation, and turning it by its root animation.
#include "lifted/collision/queries/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/mission/behaviour/actions.h"
#include "lifted/records/entity.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

enum HitFlags : i32 { kHitArea = 1, kHitObject = 2, kHitBoth = 3 };

bool TakesNoCollision(Ptr<ObjectRecord> object) {
  constexpr u16 kNoCollision = 0x0002;
  constexpr u64 kEntityNoCollision = u64{1} << 59;
  if ((object->flags & kNoCollision) != 0) return true;
  return (object->entity.Load()->flag_bits & kEntityNoCollision) != 0;
}

struct Frame : Record {
  SIZE(0x70);
  FIELD(0x00, step, Vec4);  // across only
  FIELD(0x10, start, Vec4);
  FIELD(0x20, position, Vec4);
  FIELD(0x30, end, Vec4);
  FIELD(0x40, correction, Vec4);
  FIELD(0x50, z_axis, Vec4);
  FIELD(0x60, x_axis, Vec4);
};

void PlainStep(Ptr<Frame> frame) {
  frame->step->w = 1.0f;
  frame->step->y = 0.0f;
  VectorAdd(frame->end, frame->start, frame->step);
}

void StepFromEnd(Ptr<Frame> frame) {
  frame->step->x = frame->end->x - frame->position->x;
  frame->step->z = frame->end->z - frame->position->z;
}

}  // namespace

// The three stages of a move: objects, then the area, then objects again when only the area
// pushed. The object moves across only, and stays where it was when both kinds block it. The
// collisions' share of the move is kept on the entity in the object's own axes. Both movers run
// these steps; they differ in their step and in the lift of the collision cylinder.
i32 CollideAndMove(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object, Ptr<Vec4> requested,
                   F32 across_x, F32 across_z, F32 lift) {
  Local<Frame> frame;
  MoveQuad(frame->position, object->position);
  frame->step->Set(across_x, 0.0f, across_z, 1.0f);
  const F32 height = object->height - lift;
  MoveQuad(frame->start, frame->position);
  frame->start->y = frame->start->y - lift;

  i32 flags = 0;
  if (TakesNoCollision(object)) {
    PlainStep(frame);
  } else if (FindHitObjectPushOut(object, frame->start, frame->step, frame->end, object->radius,
                                  height)) {
    flags = kHitObject;
  }
  StepFromEnd(frame);
  if (TakesNoCollision(object)) {
    PlainStep(frame);
  } else if (MoveCylinderAgainstAreaObjects(object, frame->start, frame->step, frame->end,
                                            object->radius, height)) {
    if (flags != 0) {
      flags = kHitBoth;
    } else {
      flags = kHitArea;
      StepFromEnd(frame);
      if (TakesNoCollision(object)) {
        PlainStep(frame);
      } else if (FindHitObjectPushOut(object, frame->start, frame->step, frame->end, object->radius,
                                      height)) {
        flags = kHitBoth;
      }
    }
  }

  {
    using namespace vu0;
    Load(vf16, frame->end);
    Load(vf17, frame->position);
    vf16.xyz = vf16 - vf17;
    Store(frame->correction, vf16);
    frame->correction->y = 0.0f;
    Load(vf16, frame->correction);
    Load(vf17, requested);
    vf16.xyz = vf16 - vf17;
    Store(frame->correction, vf16);
  }
  MoveQuad(frame->z_axis, object->matrix->rows[2]);
  MoveQuad(frame->x_axis, object->matrix->rows[0]);
  const Ptr<Vec4> d = frame->correction, c0 = frame->x_axis, c2 = frame->z_axis;
  const F32 along_x = c0->x * d->x + c0->y * d->y;
  entity->collision_correction[0] = -(c2->z * d->z + (c2->y * d->y + c2->x * d->x));
  entity->collision_correction[1] = along_x + c0->z * d->z;
  if (flags != kHitBoth) {
    object->position->x = frame->end->x;
    object->position->w = 1.0f;
    object->position->z = frame->end->z;
  }
  return flags;
}

i32 MoveObjectWithCollision::Body(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object,
                                  Ptr<Vec4> step) {
  return CollideAndMove(entity, object, step, step->x, step->z, CollisionLift);
}

// The object turns by the change of its root part's rotation curve from this frame to the next.
// Each difference and then each angle above the threshold is brought down once.
void ApplyRootAnimationTurn::Body(Ptr<EntityRecord> entity) {
  const Ptr<ObjectRecord> object = entity->object;
  const Ptr<ModelPart> root = object->parts;
  const u8 animation = root->channel_animation;
  const Ptr<AnimationTrack> track = object->animation.Load()->track_table[animation];
  if (track->key_count == 0) return;
  Local<Vec4[3]> work;  // the next frame's value, this frame's, the difference
  const Ptr<Vec4> next = work[0], now = work[1], difference = work[2];
  const F32 threshold = RootTurnThreshold;
  EvaluateKeyTrack(next, track.As<KeyTrack>(), root->channel_frame + 1, root->key_index);
  EvaluateKeyTrack(now, track.As<KeyTrack>(), root->channel_frame, root->key_index);
  VectorSubtract(difference, next, now);
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> value = &difference->lanes[axis];
    if (*value > threshold) *value = *value - RootTurnDifferenceWraps[axis];
  }
  VectorAdd(object->angles, object->angles, difference);
  for (i32 axis = 0; axis < 3; ++axis) {
    const Ptr<F32> angle = &object->angles->lanes[axis];
    if (*angle > threshold) *angle = *angle - RootTurnAngleWraps[axis];
  }
}

// Without collision: the object moves by its animation's world step, and the velocity keeps that
// step with the opposite sign.
i32 MoveObjectByAnimationStep::Body(Ptr<EntityRecord> entity) {
  const Ptr<ObjectRecord> object = entity->object;
  Local<Vec4[3]> work;  // the animation's step, the world step, the local step
  const Ptr<Vec4> delta = work[0], world = work[1], local = work[2];
  AnimationStepDelta(object, delta);
  local->Set(-delta->x, 0.0f, -delta->z, 0.0f);
  UpdateChildNodeMatrix(object);
  MatrixApply(world, object->matrix, local);
  entity->velocity->x = world->x;
  entity->velocity->z = world->z;
  object->position->x = object->position->x - world->x;
  object->position->z = object->position->z - entity->velocity->z;
  return 0;
}

// The velocity eases toward the animation's world step by the blend, and the object moves by it.
i32 MoveObjectByAnimationWithCollision::Body(Ptr<EntityRecord> entity, F32, F32 blend) {
  const Ptr<ObjectRecord> object = entity->object;
  Local<Vec4[3]> work;  // the animation's step, the world step, the local step
  const Ptr<Vec4> delta = work[0], world = work[1], local = work[2];
  AnimationStepDelta(object, delta);
  VectorScale(delta, delta, -1.0f);
  local->Set(-delta->x, 0.0f, -delta->z, 0.0f);
  UpdateChildNodeMatrix(object);
  MatrixApply(world, object->matrix, local);
  const Ptr<Vec4> velocity = entity->velocity;
  velocity->x = velocity->x + blend * (world->x - velocity->x);
  velocity->z = velocity->z + blend * (world->z - velocity->z);
  return CollideAndMove(entity, object, velocity, velocity->x, velocity->z, AnimationCollisionLift);
}

}  // namespace lifted
