// The small steps that the task types and the effect code share: the spawn variant, lifetimes held
// up, the scale factor, the spin of a kind, the hit report, the type names and the child task.
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr u16 kHeldLifetime = 2;
constexpr u16 kCarriedLifetime = 3;
constexpr i32 kMachineSide = 2;
constexpr i8 kEntityTarget = 1;
constexpr u64 kHitsNotReported = u64{1} << 55;  // of an entity's flag bits
constexpr u16 kLandedAHit = 0x0001;             // of a machine's status
constexpr u32 kNameLength = 32;
constexpr F32 kSpanWidth = 2.0f;
constexpr F32 kSpanLengthDivisor = 1.5f;

}  // namespace

void ResetSpawnVariant::Body() { SpawnVariant = 0; }

void SetSpawnVariant::Body(i32 variant) { SpawnVariant = variant; }

i32 RefreshTaskLifetime::Body(Ptr<TaskRecord> task) {
  task->lifetime = kHeldLifetime;
  return kHeldLifetime;
}

// A task that lives until someone kills it: its update holds the lifetime up every frame.
void InitPersistentTask::Body(Ptr<TaskRecord> task) {
  task->lifetime = kHeldLifetime;
  task->update_routine = RefreshTaskLifetimeInSlot.As<void(Ptr<TaskRecord>)>();
}

void SetTaskScale::Body(Ptr<TaskRecord> task, F32 scale) {
  if (task) task->scale_factor = scale;
}

void ApplyTaskSpin::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskDescriptor> descriptor = task->descriptor;
  VectorAdd(&task->rotation, &task->rotation, descriptor->spin.As<Vec4>());
  for (i32 axis = 0; axis < 3; ++axis) {
    HoldAngleInInterval(&task->rotation->x + axis, &KindSpinWraps[axis]);
  }
}

// The game indexes the machines with the task's owner byte unchecked; an owner past them names no
// machine here, and nothing is written.
void ReportHitToOwner::Body(Ptr<TaskRecord> task) {
  if (task->side != kMachineSide) return;
  if (static_cast<i8>(task->target_kind.Load()) == kEntityTarget) {
    const Ptr<EntityRecord> entity = MissionEntities.Load() + task->target_index;
    if (entity->flag_bits & kHitsNotReported) return;
  }
  const u8 owner = task->owner;
  if (owner >= PlayerRecords.kCount) return;
  const Ptr<MachineRecord> machine = &PlayerRecords[owner];
  machine->status = static_cast<u16>(machine->status | kLandedAHit);
}

i32 CopyTaskTypeName::Body(Ptr<char> name, u32 type) {
  if (type >= taskTypeTable.kCount) {
    name[0] = 0;
    return 0;
  }
  const Ptr<char> source = taskTypeTable[static_cast<i32>(type)]->type_name;
  for (u32 i = 0;; ++i) {
    LoopHead();
    const char c = source[static_cast<i32>(i)];
    name[static_cast<i32>(i)] = c;
    if (c == 0) return 0;
    if (i == kNameLength - 1) return -1;  // the whole field, with no terminator
  }
}

Ptr<TaskRecord> SpawnChildTask::Body(Ptr<TaskRecord> task) {
  const u16 kind = task->descriptor.Load()->child_kind;
  if (kind == 0) return nullptr;
  const Ptr<TaskRecord> child =
      SpawnTask(kind, 0, 0, Word(&task->position), Word(&task->rotation), 0, 0, 0, 0, 0);
  task->linked_task = child;
  return child;
}

void CarryScaledChildTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskRecord> child = task->linked_task;
  if (!child) return;
  MoveQuad(&child->position, &task->position);
  child->lifetime = kCarriedLifetime;
  child->scale_factor = task->scale_factor;
}

void KillChildTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskRecord> child = task->linked_task;
  if (!child) return;
  KillTask(child, 0);
  task->trail_previous = nullptr;
  task->linked_task = nullptr;
}

// The launch that every aimed task type makes, with the routines its caller names.
void LaunchAimedShot::Body(Ptr<TaskRecord> task, Fn<void(Ptr<TaskRecord>)> update,
                           Fn<void(Ptr<TaskRecord>, i32)> hit) {
  LaunchTowardAim(task, update, hit);
}

void CarryChildTask::Body(Ptr<TaskRecord> task) {
  const Ptr<TaskRecord> child = task->linked_task;
  if (!child) return;
  VectorCopy(&child->position, &task->position);
  VectorCopy(&child->rotation, &task->rotation);
  child->lifetime = kCarriedLifetime;
  RunningContext().SetWord(reg::v0, kCarriedLifetime);
}

// The record spanned to is a task's: its position at the same place.
F32 SpanScaleToTarget::Body(Ptr<TaskRecord> task, Ptr<Vec4> scale) {
  const Ptr<TaskRecord> target = task->trail_link;
  scale->z = kSpanWidth;
  scale->w = 1.0f;
  scale->x = kSpanWidth;
  scale->y = kSpanWidth;
  const F32 distance = Distance3(&target->position, &task->position);
  const F32 length = distance / kSpanLengthDivisor;
  scale->z = length;
  return length;
}

}  // namespace lifted
