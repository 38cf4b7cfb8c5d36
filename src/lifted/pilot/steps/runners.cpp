// The runners of the routines that the pilot's record names: its behaviour, its weapon rule, its
// task and its unit's sub-task.
#include "lifted/library/support/routines.h"
#include "lifted/pilot/steps/routines.h"

namespace lifted {

// Only the entry made active is run; the selection makes active only entries that have a routine.
void RunPilotBehaviour::Body() {
  const Ptr<AiPilotRecord> r = CurrentPilot;
  i32 count = r->behaviour_count;
  if (count == 0) return;
  for (i32 i = 0; i < count; ++i) {
    const i32 active = r->behaviour;
    Ptr<AiPilotRecord> current = CurrentPilot;
    if (i == active) {
      const Ptr<PilotBehaviourEntry> entry = &r->behaviours[i];
      entry->routine(entry, entry->parameters);
      current = CurrentPilot;
    }
    count = current->behaviour_count;
  }
}

// The rule of the item in hand, while the item is the pilot's choice and can be paid for. An item
// with fire control counts the frames of a homing lock.
void RunPilotWeaponRoutine::Body() {
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const Ptr<AiPilotRecord> r = CurrentPilot;
  const u8 k = m->weapon_slot;
  if (k != r->weapon) return;
  const Ptr<WeaponItem> item = &m->spec->weapon_items[k];
  if ((item->flags & WeaponItem::kRoundsCostEnergy) && m->energy < 2 * i32(item->unit_price)) {
    return;
  }
  const u8 counts_lock = item->has_fire_control;
  const Ptr<PilotWeaponRule> rule = &r->weapon_rules[k];
  if (counts_lock != 0) {
    if (m->locked_target && (m->target_flags & 0x2)) {
      rule->lock_frames += 1;
    } else {
      rule->lock_frames = 0;
    }
  }
  const PilotWeaponRoutine routine = rule->routine;
  if (routine && routine(rule, rule->tactic, item, rule->parameters, item, m) != 0) {
    rule->lock_frames = 0;
  }
}

// A routine that changes its step, or sets its count, takes over the count for that frame.
void RunPilotTask::Body(Ptr<AiPilotRecord> pilot) {
  const Ptr<PilotTaskBlock> task = pilot->task;
  if (task->state == PilotTaskBlock::kNoTask) return;
  const PilotTaskRoutine routine = task->routine;
  const u16 step = task->step;
  const i32 frames = task->frames;
  if (routine) routine(task, task->arguments);
  if (task->step == step && task->frames == frames) task->frames = frames + 1;
}

// The kind of task comes from the machine's part, or the default one when its mounting allows.
void StartPilotTask::Body(Ptr<AiPilotRecord> pilot, Ptr<PilotTaskPart> part,
                          Ptr<AiPilotParameters> parameters) {
  MemoryFill(pilot->task, 0, SizeOf<PilotTaskBlock>());
  const Ptr<MachineRecord> m = CurrentPilotMachine;
  const Ptr<PilotTaskBlock> task = pilot->task;
  if (part && part->task_kind < 3) {
    task->state = part->task_kind.Load();
    PilotTaskStartTable[part->task_kind](task, parameters->task_arguments, task->arguments);
    return;
  }
  if (m->spec->mounting_part.As<PilotMountingPart>()->mounting != 2) {
    task->state = PilotTaskBlock::kNoTask;
    return;
  }
  task->state = 0;
  PilotTaskStartTable[0](task, parameters->task_arguments, task->arguments);
}

// With no routine the count still runs.
void RunPilotSubTask::Body(Ptr<AiPilotRecord> pilot) {
  const Ptr<PilotSubTaskBlock> sub_task = pilot->sub_task;
  const u16 step = sub_task->step;
  const PilotSubTaskRoutine routine = sub_task->routine;
  const i32 frames = sub_task->frames;
  if (routine) routine(sub_task, CurrentPilotMachine->part_action);
  if (sub_task->step == step && sub_task->frames == frames) sub_task->frames = frames + 1;
}

}  // namespace lifted
