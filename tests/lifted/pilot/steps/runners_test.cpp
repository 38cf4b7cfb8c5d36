// The runners of the routines that a pilot's record names, and the start of its task.

#include "lifted/pilot/steps/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Exercises the runners that call a pilot's behaviour, weapon, task and sub-task routines, and the
// start that picks a task. The routines are stubs bound to made-up code addresses planted in the
// records, so a runner has to find them through the data. The fixture sets CurrentPilot and
// CurrentPilotMachine first, because the behaviour and weapon runners take no arguments; the task
// and sub-task runners are handed the pilot. Frame counts and lock counts left in the records show
// what a runner did after the call.
constexpr u32 kRoutine = 0x1000;
constexpr u32 kOtherRoutine = 0x2000;

class PilotRunners : public GameTest {
 public:
  PilotRunners() {
    CurrentPilot = pilot;
    CurrentPilotMachine = machine;
  }
  const Ptr<AiPilotRecord> pilot = &AiPilotRecords[1];
  const Ptr<MachineRecord> machine = &PlayerRecords[2];
};

TEST_F(PilotRunners, OnlyTheActiveBehaviourRunsWithItsParameters) {
  const auto& runs = Stub(PilotBehaviourRoutine(kRoutine));
  pilot->behaviour_count = 3;
  for (i32 i = 0; i < 3; ++i) pilot->behaviours[i]->routine = PilotBehaviourRoutine(kRoutine);
  // With three entries, 1 names the middle one, while -1 and 3 lie just outside the range 0 to 2
  // and match nothing. Three passes therefore leave a single recorded call.
  for (const i32 active : {1, -1, 3}) {
    pilot->behaviour = active;
    RunPilotBehaviour();
  }
  const Ptr<PilotBehaviourEntry> entry = &pilot->behaviours[1];
  EXPECT_THAT(runs, ElementsAre(FieldsAre(entry, entry.As<u8>(0x50))));

  // The count is read again after each entry.
  Stub(PilotBehaviourRoutine(kOtherRoutine), [this](Ptr<PilotBehaviourEntry>, Ptr<u8>) {
    // Entry 0 shrinks the count to 1 and names entry 2, whose routine is still the first stub. A
    // loop that kept the old count of 3 would go on to run entry 2 and record a second call.
    pilot->behaviour_count = 1;
    pilot->behaviour = 2;
  });
  pilot->behaviour_count = 3;
  pilot->behaviour = 0;
  pilot->behaviours[0]->routine = PilotBehaviourRoutine(kOtherRoutine);
  RunPilotBehaviour();
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(PilotRunners, TheWeaponRuleRunsForTheChosenItemWhileItsEnergyLasts) {
  i32 verdict = 0;
  const auto& fired = Stub(PilotWeaponRoutine(kRoutine), [&](auto...) { return verdict; });
  machine->weapon_slot = 2;
  pilot->weapon = 2;
  const Ptr<WeaponItem> item = &machine->spec->weapon_items[2];
  const Ptr<PilotWeaponRule> rule = &pilot->weapon_rules[2];
  rule->routine = PilotWeaponRoutine(kRoutine);
  rule->tactic = Ptr<PilotWeaponRuleTemplate>(0x5000);
  item->flags = WeaponItem::kRoundsCostEnergy;
  // Rounds that cost energy need twice their price in store: at 40 a round, 79 is refused and 80
  // is enough.
  item->unit_price = 40;
  item->has_fire_control = 1;
  rule->lock_frames = 6;
  machine->locked_target = Ptr<ObjectRecord>(0x9000);
  machine->target_flags = 0x2;

  machine->energy = 79;
  RunPilotWeaponRoutine();
  EXPECT_TRUE(fired.empty());
  // A refused frame returns before the lock count is touched, so 6 stays 6.
  EXPECT_EQ(rule->lock_frames, 6);

  machine->energy = 80;
  RunPilotWeaponRoutine();
  EXPECT_THAT(fired, ElementsAre(FieldsAre(rule, Ptr<PilotWeaponRuleTemplate>(0x5000), item,
                                           rule.As<u8>(0x30), item, machine)));
  EXPECT_EQ(rule->lock_frames, 7);

  // A lock that is not homing clears the count; a routine's verdict clears it too.
  machine->target_flags = 0;
  // The routine still runs in this frame; the missing homing bit affects the count, not the call.
  rule->lock_frames = 6;
  RunPilotWeaponRoutine();
  EXPECT_EQ(rule->lock_frames, 0);
  machine->target_flags = 0x2;
  // The count is 0 here and the homing bit is back, so a plain frame would raise it to 1. Staying
  // at 0 is the effect of the verdict.
  verdict = 1;
  RunPilotWeaponRoutine();
  EXPECT_EQ(rule->lock_frames, 0);

  // An item without fire control keeps the count as it is.
  item->has_fire_control = 0;
  verdict = 0;
  rule->lock_frames = 6;
  RunPilotWeaponRoutine();
  EXPECT_EQ(rule->lock_frames, 6);

  // While the item in hand is not the pilot's choice, nothing runs.
  machine->weapon_slot = 1;
  RunPilotWeaponRoutine();
  // The four calls are the one at 80 energy, the one without homing, the one with verdict 1 and
  // the one without fire control.
  EXPECT_EQ(fired.size(), 4u);
}

TEST_F(PilotRunners, TaskAndSubTaskCountTheirFramesUnlessTheRoutineTookOver) {
  const Ptr<PilotTaskBlock> task = pilot->task;
  const Ptr<PilotSubTaskBlock> sub_task = pilot->sub_task;
  const auto& tasks = Stub(PilotTaskRoutine(kRoutine), [](Ptr<PilotTaskBlock> t, Ptr<u8>) {
    if (t->frames == 2) {  // changes its step, as a routine that moves on does
      t->step = 1;
      t->frames = 0;
    }
  });
  task->routine = PilotTaskRoutine(kRoutine);
  for (i32 f = 0; f < 4; ++f) RunPilotTask(pilot);
  EXPECT_EQ(tasks.size(), 4u);
  EXPECT_THAT(tasks[0], FieldsAre(task, task.As<u8>(0x40)));
  EXPECT_EQ(task->step, 1);
  EXPECT_EQ(task->frames, 1);  // 0, 1, 2, then 0 (taken over), then 1

  // The state is tested before anything else: the routine is not called and the frame count does
  // not move, even though the routine is still set.
  task->state = PilotTaskBlock::kNoTask;
  RunPilotTask(pilot);
  EXPECT_EQ(tasks.size(), 4u);
  EXPECT_EQ(task->frames, 1);

  // A sub-task without a routine still counts.
  RunPilotSubTask(pilot);
  RunPilotSubTask(pilot);
  EXPECT_EQ(sub_task->frames, 2);
  const auto& units = Stub(PilotSubTaskRoutine(kOtherRoutine));
  sub_task->routine = PilotSubTaskRoutine(kOtherRoutine);
  RunPilotSubTask(pilot);
  EXPECT_THAT(units, ElementsAre(FieldsAre(sub_task, machine.As<u8>(0x1860))));
  EXPECT_EQ(sub_task->frames, 3);
}

TEST_F(PilotRunners, TheTaskStartsByTheKindOfTheMachinesPartOrByItsMounting) {
  const Ptr<AiPilotParameters> parameters = &PilotParameters[1];
  const Ptr<PilotTaskPart> part = NewBytes(0x100).As<PilotTaskPart>();
  const Ptr<PilotMountingPart> mounting = NewBytes(0x100).As<PilotMountingPart>();
  machine->spec->mounting_part = mounting.As<void>();
  std::vector<i32> started;
  for (i32 kind = 0; kind < 3; ++kind) {
    // Kinds 0 to 2 get addresses 0x100 apart, so the stub that runs tells which table entry was
    // read.
    PilotTaskStartTable[kind] = PilotTaskStart(kRoutine + 0x100 * u32(kind));
    Stub(PilotTaskStart(kRoutine + 0x100 * u32(kind)),
         [&started, kind, this](Ptr<PilotTaskBlock> task, Ptr<u8> arguments, Ptr<u8> own) {
           started.push_back(kind);
           EXPECT_EQ(task, pilot->task);
           EXPECT_EQ(arguments.address,
                     Ptr<AiPilotParameters>(&PilotParameters[1]).address + 0x1C40);
           EXPECT_EQ(own.address, pilot.address + 0x2670);
         });
  }
  const auto start = [&](Ptr<PilotTaskPart> with, u8 kind, u8 mount) {
    // A left-over 9 makes the clearing visible, since a fresh block would read 0 anyway.
    pilot->task->frames = 9;
    if (with) with->task_kind = kind;
    mounting->mounting = mount;
    StartPilotTask(pilot, with, parameters);
    EXPECT_EQ(pilot->task->frames, 0);  // the block was cleared
    return i32(pilot->task->state);
  };
  // A part's kind within the table decides by itself, as the last call shows: kind 2 wins over
  // mounting 1. Kind 3 has no entry planted and, like a null part, falls to the mounting, where 2
  // gives task 0. Mounting 1 without a part gives state 3 and starts nothing, so four of the five
  // calls appear in the started list.
  EXPECT_EQ(start(part, 1, 0), 1);
  EXPECT_EQ(start(part, 3, 2), 0);
  EXPECT_EQ(start(Ptr<PilotTaskPart>(nullptr), 0, 2), 0);
  EXPECT_EQ(start(Ptr<PilotTaskPart>(nullptr), 0, 1), 3);
  EXPECT_EQ(start(part, 2, 1), 2);
  EXPECT_THAT(started, ElementsAre(1, 0, 0, 2));
}

}  // namespace
}  // namespace lifted
