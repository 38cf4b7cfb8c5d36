// What a colliding task does when it hits: the target that the collision pass latched, or the
// object at the point that its segment cast predicted; then the task's own hit routine.
#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

// Contact modes that the collision pass and the contact routines register.
constexpr u8 kTargetContact = 1, kObjectContact = 2;
// Target kinds and sides.
constexpr i32 kEntity = 1, kMachine = 2;
constexpr i32 kMachineTask = 2, kEntityTask = 1;

constexpr u64 kTakesNoHits = u64{1} << 55;  // of an entity's flags
constexpr u16 kLandedAHit = 0x0001;         // of the firing machine's status
constexpr i32 kPartHitEvent = 4;
constexpr u32 kParentIndexMask = 0x3FF;
constexpr i32 kParentPool = 2;

using PartHitEvent = i32(Ptr<ObjectRecord>, i32, Ptr<ObjectRecord>, Ptr<void>);

// The game indexes the machine array with the task's bytes unchecked; an index past it names no
// machine here.
Ptr<MachineRecord> MachineAt(u32 index) {
  if (index >= PlayerRecords.kCount) return nullptr;
  return &PlayerRecords[index];
}

void CreditFiringMachine(Ptr<TaskRecord> task) {
  if (task->side != kMachineTask) return;
  if (task->target_kind == kEntity) {
    const Ptr<EntityRecord> entity = MissionEntities.Load() + task->target_index;
    if (entity->flag_bits & kTakesNoHits) return;
  }
  const Ptr<MachineRecord> machine = MachineAt(task->owner);
  if (!machine) return;
  machine->status = static_cast<u16>(machine->status | kLandedAHit);
}

void MarkAttacker(Ptr<ObjectRecord> object, Ptr<TaskRecord> task) {
  object->attacker_kind = task->side;
  object->attacker = task->owner;
}

void RunHitRoutine(Ptr<TaskRecord> task, u8 kind) {
  if (task->hit_routine) task->hit_routine(task, kind);
}

i32 HandlePredictedHit(Ptr<TaskRecord> task) {
  ApplyTaskDamage(task);
  RunHitRoutine(task, task->segment_hit_kind);
  task->collision_active = 0;
  return 1;
}

}  // namespace

i32 ProcessTaskHits::Body(Ptr<TaskRecord> task) {
  const u8 mode = task->contact_mode;
  if (mode == 0) {
    if (task->segment_hit == 0 || task->lifetime != 1) return 0;
    return HandlePredictedHit(task);
  }
  Local<Vec4> before;
  VectorCopy(before, &task->position);
  CheckTaskHitTargets(task);
  if (task->segment_hit != 0) {
    // Moved past the predicted point while the target was hit: the prediction wins.
    const F32 moved = Distance3(&task->position, before);
    const F32 predicted = Distance3(&task->impact_position, before);
    if (moved > predicted) return HandlePredictedHit(task);
  }
  const u8 now = task->contact_mode;
  if (now == kTargetContact) {
    VectorCopy(&task->impact_position, &task->position);
  } else if (now == kObjectContact) {
    VectorCopy(&task->impact_position, &task->position);
    ApplyTaskDamage(task);
  }
  RunHitRoutine(task, task->contact_kind);
  task->collision_active = 0;
  return 1;
}

void CheckTaskHitTargets::Body(Ptr<TaskRecord> task) {
  if (!task) return;
  if (task->contact_mode != kTargetContact) return;
  CreditFiringMachine(task);
  const i8 kind = static_cast<i8>(task->target_kind.Load());
  if (kind == kEntity) {
    const Ptr<EntityRecord> entity = MissionEntities.Load() + task->target_index;
    MarkAttacker(entity->object, task);
    ApplyObjectHit(entity, task->damage_record.Load().As<DamageRecord>(), &task->velocity,
                   &task->position, task->side, task->owner);
  } else if (kind == kMachine) {
    const Ptr<MachineRecord> machine = MachineAt(task->target_index);
    if (!machine) return;
    MarkAttacker(machine->object, task);
    ReceiveMachineHit(machine, task->damage_record.Load().As<HitRecord>(), &task->velocity,
                      &task->position, task);
  }
}

void ApplyTaskDamage::Body(Ptr<TaskRecord> task) {
  if (!task) return;
  const i16 reference = static_cast<i16>(task->hit_object_ref.Load());
  const u32 pool = (static_cast<u32>(reference) >> ObjectReference::kPoolShift) & 3;
  const u32 index = static_cast<u32>(reference) & ObjectReference::kIndexMask;
  if (pool >= kParentPool) return;
  const Ptr<ObjectRecord> object = ObjectPools[pool] + index;
  if (object->hit_points <= 0) return;
  const Ptr<ObjectInfoRecord> info = object->info;
  const u32 parent = info->mount_link;
  if (parent != 0 && task->side == kEntityTask && task->owner == (parent & kParentIndexMask)) {
    return;  // an entity's shot spares the parts of its own object
  }
  const Ptr<HitRecord> damage_record = task->damage_record.Load().As<HitRecord>();
  const u32 damage = damage_record ? static_cast<u32>(damage_record->power) : 0;
  if (damage != 0) {
    const i32 left = object->hit_points - static_cast<i32>(damage);
    object->hit_points = left > 0 ? left : 0;
  }
  MarkAttacker(object, task);
  const u32 parent_again = info->mount_link;
  if (parent_again != 0) {
    const Ptr<ObjectRecord> owner = ObjectPools[kParentPool] + (parent_again & kParentIndexMask);
    const Fn<PartHitEvent> event = owner->event_routine.Load().As<PartHitEvent>();
    if (event) event(owner, kPartHitEvent, object, task->damage_record);
  }
  if (object->hit_points < 1) object->hit_points = 0;
}

}  // namespace lifted
