// The sub-task that works the machine's unit, and the small routines that only data names.

#include "lifted/library/stubs/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Covers the sub-task that switches the machine's unit on and off, from the table lookup that
// starts it to the routine that presses the button, and then some small wrappers and a timed ring.
// The fixture points the current pilot, machine and target at fixed records, because the verdict
// is reached from those globals. Decisions show up in two places: the routine stored in the
// sub-task block and the button bits in the pilot's pad word. Byte 0 of the machine's part action
// stands for the unit being on.
class UnitSubTasks : public GameTest {
 public:
  UnitSubTasks() {
    CurrentPilot = pilot;
    CurrentPilotMachine = own;
    CurrentPilotTarget = target;
  }
  // Items of the target: id, class and ammunition.
  void Items(std::vector<std::tuple<u32, u8, u16>> items) {
    // Entries beyond the new count keep what an earlier call wrote, so the slot count alone
    // decides which items are seen.
    target->spec->weapon_slot_count = u8(items.size());
    for (u32 i = 0; i < items.size(); ++i) {
      const auto [id, weapon_class, ammunition] = items[i];
      target->spec->weapon_items[i32(i)]->part_id = id;
      target->spec->weapon_items[i32(i)]->weapon_class = weapon_class;
      target->spec->weapon_items[i32(i)]->ammunition = ammunition;
    }
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[0];
  const Ptr<MachineRecord> own = &PlayerRecords[1];
  const Ptr<MachineRecord> target = &PlayerRecords[0];
};

TEST_F(UnitSubTasks, TheUnitsKindStartsTheSubTaskFromTheTable) {
  const Ptr<PartActionDefinition> unit = NewBytes(0x100).As<PartActionDefinition>();
  // Entry 2 is the one planted; kinds 5 and 255 must end with no routine, and with step and frames
  // cleared all the same.
  PilotSubTaskTable[2] = PilotSubTaskRoutine(0x13A468);
  for (const u8 kind : {u8(2), u8(5), u8(255)}) {
    pilot->sub_task->step = 3;
    pilot->sub_task->frames = 9;
    unit->type = kind;
    StartUnitSubTask(pilot, unit);
    EXPECT_EQ(pilot->sub_task->routine.Load().pc, kind == 2 ? 0x13A468u : 0u) << kind;
    EXPECT_EQ(pilot->sub_task->step, 0);
    EXPECT_EQ(pilot->sub_task->frames, 0);
  }
  // A machine without a unit passes null, which is accepted and leaves no routine.
  StartUnitSubTask(pilot, nullptr);
  EXPECT_EQ(pilot->sub_task->routine.Load().pc, 0u);
}

TEST_F(UnitSubTasks, TheChoiceFollowsTheVerdictAgainstCountedItemsElseSwitchesOnOnce) {
  Items({{3, 0, 1}, {71, 0, 1}});
  ChooseUnitSubTask(pilot->sub_task, own->part_action);
  EXPECT_EQ(pilot->sub_task->routine.Load().pc, FollowUnitVerdict.pc);
  // Item 71 from the call before still lies in place 1, but a count of 1 hides it. The choice
  // therefore falls to the delayed switch.
  Items({{3, 0, 1}});
  ChooseUnitSubTask(pilot->sub_task, own->part_action);
  EXPECT_EQ(pilot->sub_task->routine.Load().pc, 0x13A418u);
  Items({});
  ChooseUnitSubTask(pilot->sub_task, own->part_action);
  EXPECT_EQ(pilot->sub_task->routine.Load().pc, 0x13A418u);
}

TEST_F(UnitSubTasks, TheVerdictIsOffOnlyAgainstBothKindsOfAmmunitionAndAShortUnit) {
  struct Case {
    const char* name;
    std::vector<std::tuple<u32, u8, u16>> items;
    u16 unit;
    u8 holding;
    i32 verdict;
  };
  // The counted items are those with id 71. In the first two cases they hold 10 + 5 = 15 rounds,
  // so the unit needs 30: with 29 the verdict is off, with 30 it is on. The later cases leave the
  // unit empty and each take away one other condition, which turns the verdict on again.
  const std::vector<Case> cases = {
      {"short of twice the counted", {{71, 0, 10}, {71, 0, 5}, {9, 1, 3}}, 29, 2, 0},
      {"twice the counted", {{71, 0, 10}, {71, 0, 5}, {9, 1, 3}}, 30, 2, 1},
      {"only counted items", {{71, 0, 10}, {71, 0, 5}}, 0, 1, 1},
      {"holding a counted item", {{71, 0, 10}, {9, 1, 3}}, 0, 0, 1},
      {"counted ones empty", {{71, 0, 0}, {9, 1, 3}}, 0, 1, 1},
      {"others not of class 1", {{71, 0, 10}, {9, 2, 3}}, 0, 1, 1},
      {"no items", {}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Items(c.items);
    // The unit's own ammunition is kept in weapon item 4 of the machine's spec.
    own->spec->weapon_items[4]->ammunition = c.unit;
    target->weapon_slot = c.holding;
    EXPECT_EQ(WantUnitOn(), c.verdict);

    // Followed by a press whenever the unit disagrees.
    for (const u8 on : {u8(0), u8(1)}) {
      pilot->pad = 0;
      own->part_action[0] = on;
      FollowUnitVerdict(pilot->sub_task, own->part_action);
      // The button toggles the unit, so it is pressed just when verdict and state differ; pressing
      // on agreement would undo the wanted state.
      EXPECT_EQ(pilot->pad, (c.verdict != 0) != (on != 0) ? u32(kButtonL3) : 0u) << i32(on);
    }
  }
}

TEST_F(UnitSubTasks, TheDelayedSwitchActsOnceAtItsSixtyFirstFrame) {
  const Ptr<PilotSubTaskBlock> sub_task = pilot->sub_task;
  sub_task->frames = 60;
  SwitchUnitOnAfterDelay(sub_task, own->part_action);
  EXPECT_EQ(pilot->pad, 0u);
  EXPECT_EQ(sub_task->step, 0);
  // Frame 60 is still too early and 61 is enough. The copy under its second name has to behave the
  // same way.
  sub_task->frames = 61;
  SwitchUnitOnAfterDelayCopy(sub_task, own->part_action);
  EXPECT_EQ(pilot->pad, u32(kButtonL3));
  EXPECT_EQ(sub_task->step, 1);
  pilot->pad = 0;
  // The frames still read 61, so it is step 1 that keeps the switch from being pressed a second
  // time and turned off again.
  SwitchUnitOnAfterDelay(sub_task, own->part_action);
  EXPECT_EQ(pilot->pad, 0u);

  // Already on: no press, but the step moves on all the same.
  sub_task->step = 0;
  own->part_action[0] = 1;
  SwitchUnitOnAfterDelay(sub_task, own->part_action);
  EXPECT_EQ(pilot->pad, 0u);
  EXPECT_EQ(sub_task->step, 1);
}

using PilotStubs = GameTest;

TEST_F(PilotStubs, TheWrappersNarrowTheirArgumentsForThePlaceholder) {
  const auto& calls = Stub(ReturnTrue, [](i32, i32, i32) { return 1; });
  // The last two arguments are cut to signed 16 bits: 65541 is 0x10005 and gives 5, 0x1FFFF gives
  // -1. The first goes through unchanged.
  EXPECT_EQ(CallStubNarrowed(7, 65541, 0x1FFFF), 1);
  EXPECT_EQ(CallStubDefaults(9), 1);
  EXPECT_THAT(calls, ElementsAre(FieldsAre(7, 5, -1), FieldsAre(9, 0, 1)));
  EXPECT_EQ(ReturnTrue::Body(0, 0, 0), 1);
  EXPECT_EQ(ReturnTrueAt2B8B38.pc, 0x2B8B38u);
}

TEST_F(PilotStubs, TheTimedRingPlaysEachEntryForItsFramesAndStopsAtAnEmptyOne) {
  const Ptr<TimedEntryRing> ring = NewBytes(64).As<TimedEntryRing>();
  ring->index = 8;
  // One frame is left, so this read plays the value, uses the entry up and moves the index on.
  ring->entries[8]->frames = 1;
  ring->entries[8]->value = 0x40;
  EXPECT_EQ(NextTimedEntryFwd(ring), 0x40u);
  EXPECT_EQ(ring->index, 0);  // nine entries: 8 goes round to 0
  EXPECT_EQ(NextTimedEntry(ring), 0u);
  EXPECT_EQ(ring->index, 0);
  // As a signed number this count is negative, yet the entry plays and counts down to 0x7FFF. The
  // ring stops at exactly zero, not at zero or below.
  ring->entries[0]->frames = i16(0x8000);
  ring->entries[0]->value = 0x10;
  EXPECT_EQ(NextTimedEntry(ring), 0x10u);
  EXPECT_EQ(u16(ring->entries[0]->frames), 0x7FFF);
  EXPECT_EQ(ring->index, 0);
}

}  // namespace
}  // namespace lifted
