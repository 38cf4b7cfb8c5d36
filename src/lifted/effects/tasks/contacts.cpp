// The routines that the collision pass calls straight away for a task that touches something:
// hitting what was touched at once, or ending the task on a foreign contact.
#include "lifted/effects/tasks/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kEntity = 1, kMachine = 2, kTask = 3;
constexpr u8 kEndedByContactType = 19;
constexpr i32 kContactHitMode = 5;  // the pass calls the contact routine, and collides

void MarkAttacker(Ptr<ObjectRecord> object, Ptr<TaskRecord> task) {
  object->attacker_kind = task->side;
  object->attacker = task->owner;
}

}  // namespace

// Unlike the latched hits, this credits no machine and leaves the task armed.
i32 TaskContactHit::Body(Ptr<TaskRecord> task, i32 kind, u32 other) {
  if (!task) return 0;
  Local<Vec4> direction;
  if (kind == kEntity) {
    const Ptr<EntityRecord> entity = MissionEntities.Load() + other;
    const Ptr<ObjectRecord> object = entity->object;
    MarkAttacker(object, task);
    GetObjectCenter(direction, object);
    VectorSubtract(direction, direction, &task->position);
    ApplyObjectHit(entity, task->damage_record.Load().As<DamageRecord>(), direction,
                   &task->position, task->side, task->owner);
    return 0;  // The hit leaves no result that a caller of the contact routine uses.
  }
  if (kind <= 0) return 1;
  if (kind == kTask) {
    const Ptr<TaskRecord> touched(other);
    const u8 type = touched->type;
    if (type == kEndedByContactType) return DetonateDriftingMine(touched);
    RunningContext().SetWord(reg::v1, type);
    return kEndedByContactType;
  }
  if (kind == kMachine) {
    // The game indexes the machine array unchecked; an index past it touches no machine here.
    if (other >= PlayerRecords.kCount) return 0;
    const Ptr<MachineRecord> machine = &PlayerRecords[other];
    const Ptr<ObjectRecord> object = machine->object;
    MarkAttacker(object, task);
    GetObjectCenter(direction, object);
    VectorSubtract(direction, direction, &task->position);
    ReceiveMachineHit(machine, task->damage_record.Load().As<HitRecord>(), direction,
                      &task->position, task);
    return 0;
  }
  return 3;
}

void EnableTaskContactHit::Body(Ptr<TaskRecord> task) {
  task->contact_routine = TaskContactHit.As<void(Ptr<TaskRecord>, i32, u32)>();
  SetTaskCollision(task, kContactHitMode);
}

i32 EndTaskOnContact::Body(Ptr<TaskRecord> task, i32 kind, u32 other) {
  if (!task) return 0;
  const u8 flags = task->flags;
  if (flags & TaskRecord::kKillRequested) return 1;
  if (flags & TaskRecord::kDying) return 2;
  const i32 same = IsTaskSameSide(task, kind, other);
  if (same != 0) return same;
  return DetonateDriftingMine(task);
}

}  // namespace lifted
