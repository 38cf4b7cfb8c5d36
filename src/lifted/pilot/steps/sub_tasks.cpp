// The pilot's sub-task works the machine's switchable unit through the unit button (L3).
#include "lifted/library/support/routines.h"
#include "lifted/pilot/steps/routines.h"

namespace lifted {
namespace {

constexpr u32 kCountedItemId = 71;  // the target's items that the unit answers
constexpr i32 kSwitchOnFrame = 61;  // of the delayed switch
constexpr i32 kUnitKinds = 5;
constexpr u8 kCountedOther = 1;  // the class of the target's other items that count
constexpr i32 kUnitItem = 4;     // the machine's unit is its last item

}  // namespace

void SetPilotSubTask::Body(Ptr<AiPilotRecord> pilot, PilotSubTaskRoutine routine) {
  pilot->sub_task->routine = routine;
  pilot->sub_task->step = 0;
  pilot->sub_task->frames = 0;
}

void StartUnitSubTask::Body(Ptr<AiPilotRecord> pilot, Ptr<PartActionDefinition> unit) {
  MemoryFill(pilot->sub_task, 0, SizeOf<PilotSubTaskBlock>());
  if (!unit) return;
  const u8 kind = unit->type;
  if (kind >= kUnitKinds) return;
  SetPilotSubTask(pilot, PilotSubTaskTable[kind]);
}

// Replaces itself, from the next frame, by the routine that suits the target's items.
void ChooseUnitSubTask::Body(Ptr<PilotSubTaskBlock>, Ptr<u8>) {
  const Ptr<MachineRecord> target = CurrentPilotTarget;
  const i32 count = target->spec->weapon_slot_count;
  for (i32 i = 0; i < count; ++i) {
    if (target->spec->weapon_items[i]->part_id == kCountedItemId) {
      SetPilotSubTask(CurrentPilot, FollowUnitVerdict);
      return;
    }
  }
  SetPilotSubTask(CurrentPilot, SwitchUnitOnAfterDelayCopy);
}

// Pressed every frame while the unit's state and the verdict disagree.
void FollowUnitVerdict::Body(Ptr<PilotSubTaskBlock>, Ptr<u8> unit_on) {
  const i32 wanted = WantUnitOn();
  const u8 on = *unit_on;
  if ((wanted == 0 && on != 0) || (wanted != 0 && on == 0)) CurrentPilot->pad |= kButtonL3;
}

// Off only while the target has ammunition in both its counted items and its others, the own
// unit has less than twice the counted ones' and the target does not hold a counted item.
i32 WantUnitOn::Body() {
  const Ptr<MachineRecord> target = CurrentPilotTarget;
  if (target->spec->weapon_slot_count == 0) return 1;
  u32 counted = 0;
  u32 others = 0;
  for (i32 i = 0; i < target->spec->weapon_slot_count; ++i) {
    const Ptr<WeaponItem> item = &target->spec->weapon_items[i];
    if (item->part_id == kCountedItemId) {
      counted += item->ammunition;
    } else if (item->weapon_class == kCountedOther) {
      others += item->ammunition;
    }
  }
  if (counted == 0) return 1;
  if (others == 0) return 1;
  if (i32(CurrentPilotMachine->spec->weapon_items[kUnitItem]->ammunition) >= i32(counted << 1)) {
    return 1;
  }
  return target->spec->weapon_items[target->weapon_slot]->part_id == kCountedItemId ? 1 : 0;
}

// Once, when its count reaches 61: switched on if it is off, then never again.
void SwitchUnitOnAfterDelay::Body(Ptr<PilotSubTaskBlock> sub_task, Ptr<u8> unit_on) {
  const u16 step = sub_task->step;
  if (step != 0) return;
  if (sub_task->frames < kSwitchOnFrame) return;
  if (*unit_on == 0) CurrentPilot->pad |= kButtonL3;
  sub_task->step = u16(step + 1);
}

}  // namespace lifted
