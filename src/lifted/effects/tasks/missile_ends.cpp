// What the missile types share: their hit routine, their two endings, the task attached to a
// missile, and the trail segments it leaves behind.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/kit/vu0.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kEntityContact = 1, kTaskContact = 3;
constexpr i32 kExplosionEffect = 27;
constexpr i32 kAttachedKind = 10;

constexpr u32 kSegmentModel = 3;
constexpr u8 kSegmentAttachMode = 0x01, kSegmentType = 0x25, kSegmentDrawMode = 0x44;
constexpr i32 kSegmentBlocks = 2;  // of 64 bytes: the placement half of a record

// The part of a segment's record from its position on, as the spawn copies it in.
struct SegmentPlacement : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, colour, Vec4);
  FIELD(0x40, trail_previous, Ptr<TaskRecord>);
  FIELD(0x44, trail_link, Ptr<TaskRecord>);
  FIELD(0x60, trail_drift, Vec4);
};

}  // namespace

i32 KillTaskAndAttached::Body(Ptr<TaskRecord> task) {
  KillTask(task->attached_task, 0);
  return KillTask(task, 0);
}

// Contacts 1 and 3 end quietly with a hit effect; every other hit explodes.
i32 HandleMissileHit::Body(Ptr<TaskRecord> task, i32 detail) {
  if (detail == kEntityContact || detail == kTaskContact) return KillMissileWithHitEffect(task);
  return ExplodeMissile(task);
}

i32 ExplodeMissile::Body(Ptr<TaskRecord> task) {
  SpawnAtImpact(task, kExplosionEffect, nullptr, nullptr);
  SpawnTargetEffects(task);
  return KillTaskAndAttached(task);
}

i32 KillMissileWithHitEffect::Body(Ptr<TaskRecord> task) {
  SpawnTaskEffect(task, 1);
  return KillTaskAndAttached(task);
}

Ptr<TaskRecord> SpawnAttachedTask::Body(Ptr<TaskRecord> task) {
  return SpawnTask(kAttachedKind, 0, 0, static_cast<i32>((&task->position).address),
                   static_cast<i32>((&task->rotation).address), 0, 0, 0, 0, 0);
}

Ptr<TaskRecord> SpawnTrailSegment::Body(Ptr<TaskRecord> missile) {
  Local<TaskSpec> spec;
  Local<SegmentPlacement> block;
  spec->model_number = kSegmentModel;
  spec->attach_mode = kSegmentAttachMode;
  spec->type = kSegmentType;
  spec->draw_mode = kSegmentDrawMode;
  spec->kind_flags = 0;
  spec->side = 0;
  spec->owner = 0;
  FillBlocks64(block, kSegmentBlocks);
  VectorCopy(&block->position, &missile->position);
  block->colour->z = 128.0f;
  block->colour->w = 60.0f;
  block->colour->x = 128.0f;
  block->colour->y = 128.0f;
  VectorCopy(&block->rotation, &missile->rotation);
  const Ptr<TaskRecord> previous = missile->trail_link;
  if (previous) {
    block->scale->x = 2.0f;
    block->scale->w = 1.0f;
    block->scale->z = 2.0f;
    block->scale->y = 2.0f;
    const F32 distance = Distance3(&previous->position, &missile->position);
    block->scale->z = distance / 1.5f;
  } else {
    block->scale->x = 0.0f;
    block->scale->w = 1.0f;
    block->scale->z = 0.0f;
    block->scale->y = 0.0f;
  }
  const Ptr<TaskRecord> newest = missile->trail_link;
  block->trail_link = nullptr;
  block->trail_previous = newest;
  // Half the missile's velocity, backwards, in one VU0 multiply; w as it is.
  using namespace vu0;
  Load(vf16, &missile->velocity);
  MoveIn(vf31, -0.5f);
  vf16.xyz = vf16 * vf31.x;
  Store(&block->trail_drift, vf16);
  const Ptr<TaskRecord> segment = SpawnTaskFromSpec(spec, block, nullptr);
  missile->trail_link = segment;
  if (newest) newest->trail_link = segment;
  return segment;
}

}  // namespace lifted
