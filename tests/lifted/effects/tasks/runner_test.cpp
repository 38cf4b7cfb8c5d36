// The frame of every task: how lifetimes, kills and cooldowns count, the list of the tasks that
// ran, and the runner's own animation, area effect, emission and hit steps.

#include "lifted/effects/tasks/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using TaskRoutine = Fn<void(Ptr<TaskRecord>)>;

// Fixture that plants tasks straight into TaskPool and calls RunTasks, one call standing for one
// frame. The routines the runner hands work to are stubbed, which leaves its own bookkeeping as
// the thing observed.
class Runner : public GameTest {
 protected:
  Runner() {
    // A test that needs the calls, or a result of its own, stubs the same routine again and keeps
    // the new record.
    Stub(StopSoundSlot);
    Stub(StartTaskAreaEffect);
    Stub(EmitChildTask);
    Stub(ProcessTaskHits);
  }

  // Two routines of the task signature stand in for a type's update and second-pass routines.
  static constexpr auto kUpdate = CheckTaskHitTargets;
  // Serves as second-pass routine and as kill routine, since a stub is found by its address; the
  // kill use re-types it with an extra argument.
  static constexpr auto kSecondPass = ApplyTaskDamage;

  // A nonzero slot_number marks the slot as taken, and a lifetime of 0 means no limit. Fields not
  // set here keep their values, so a second Start on the same slot does not clear flags or
  // animation state.
  static Ptr<TaskRecord> Start(i32 index, u16 lifetime) {
    const Ptr<TaskRecord> task = &TaskPool[index];
    task->slot_number = static_cast<i16>(index + 1);
    task->lifetime = lifetime;
    task->sound_slot = 80;
    task->update_routine = TaskRoutine(kUpdate.pc);
    return task;
  }

  static u32 At(i32 index) { return Ptr<TaskRecord>(&TaskPool[index]).address; }

  // Keeps the order of the list and stops at activeTaskCount, so entries left past the count do
  // not show up.
  static std::vector<u32> Listed() {
    std::vector<u32> listed;
    for (i32 i = 0; i < activeTaskCount; ++i) listed.push_back(activeTaskList[i].Load().address);
    return listed;
  }
};

// Lifetime 4 is down to 1 after three updated frames; the fourth run finds that 1 and ends the
// task instead of updating it.
TEST_F(Runner, ALifetimeOfNPlusOneGivesNUpdatesThenTheSlotCoolsDown) {
  const auto& updates = Stub(kUpdate);
  const auto& stops = Stub(StopSoundSlot);
  const Ptr<TaskRecord> task = Start(4, 4);
  task->sound_slot = 7;
  for (i32 frame = 0; frame < 3; ++frame) RunTasks();
  EXPECT_EQ(updates.size(), 3u);
  EXPECT_THAT(stops, IsEmpty());
  EXPECT_EQ(task->lifetime, 1);

  // Ending frees the slot, stops the sound in slot 7 and sets the cooldown to 2, which is first
  // counted down on the following run.
  RunTasks();
  EXPECT_EQ(updates.size(), 3u);
  EXPECT_EQ(task->slot_number, 0);
  EXPECT_EQ(task->free_cooldown, 2);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(7, 0)));
  EXPECT_THAT(Listed(), IsEmpty());
  RunTasks();
  EXPECT_EQ(task->free_cooldown, 1);
  // The first of these runs takes the cooldown from 1 to 0, and the second shows that it stays
  // there instead of wrapping.
  RunTasks();
  RunTasks();
  EXPECT_EQ(task->free_cooldown, 0);
  EXPECT_EQ(updates.size(), 3u);
}

TEST_F(Runner, ALifetimeOfOneEndsBeforeAnyUpdate) {
  const auto& updates = Stub(kUpdate);
  Start(0, 1);
  RunTasks();
  EXPECT_THAT(updates, IsEmpty());
  EXPECT_EQ(TaskPool[0]->slot_number, 0);
}

// Run by run: the first update sees no flags; KillTask calls the kill routine at once and raises
// the request; the second update sees the request, after which the task turns to dying with
// lifetime 2; the third update sees dying and leaves lifetime 1; the fourth run ends the task
// without an update.
TEST_F(Runner, AKilledTaskGetsOneMoreUpdateWhileDyingThenEnds) {
  std::vector<u8> seen;  // the flags each update finds
  Stub(kUpdate, [&](Ptr<TaskRecord> task) { seen.push_back(task->flags); });
  const auto& kills = Stub(kSecondPass);
  const Ptr<TaskRecord> task = Start(2, 0);
  task->kill_routine = Fn<void(Ptr<TaskRecord>, i32)>(kSecondPass.pc);
  RunTasks();
  ASSERT_EQ(KillTask(task, 0), 1);
  EXPECT_EQ(kills.size(), 1u);
  RunTasks();  // the kill becomes the dying state in the second pass
  EXPECT_EQ(task->flags, TaskRecord::kDying);
  EXPECT_EQ(task->lifetime, 2);
  RunTasks();
  EXPECT_EQ(task->lifetime, 1);
  EXPECT_EQ(task->slot_number, 3);
  RunTasks();
  EXPECT_EQ(task->slot_number, 0);
  EXPECT_EQ(task->free_cooldown, 2);
  EXPECT_EQ(kills.size(), 1u);  // ending calls no kill routine
  EXPECT_THAT(seen, ElementsAre(0, TaskRecord::kKillRequested, TaskRecord::kDying));
}

// The request is raised inside the update, so the second pass of the same run already turns it
// into dying with lifetime 2. The hit step still runs for slot 5, which has collision_active set,
// and not for slot 1, which has not.
TEST_F(Runner, ATaskThatKillsItselfStaysListedAndFinishesItsFrame) {
  Stub(kUpdate, [](Ptr<TaskRecord> task) { KillTask(task, 0); });
  const auto& hits = Stub(ProcessTaskHits);
  Start(1, 0);
  const Ptr<TaskRecord> task = Start(5, 0);
  task->collision_active = 1;
  RunTasks();
  EXPECT_THAT(Listed(), ElementsAre(At(1), At(5)));
  EXPECT_THAT(hits, ElementsAre(FieldsAre(task)));
  EXPECT_EQ(task->flags, TaskRecord::kDying);
  EXPECT_EQ(task->lifetime, 2);
}

// Freezing does not stop the lifetime: 2 becomes 1 in the first run, and the second run ends the
// task before its second pass could be called again.
TEST_F(Runner, AFrozenTaskIsNeitherListedNorUpdatedButItsSecondPassRunsAndItExpires) {
  const auto& updates = Stub(kUpdate);
  const auto& second = Stub(kSecondPass);
  const Ptr<TaskRecord> task = Start(0, 2);
  task->flags = TaskRecord::kFrozen;
  task->second_pass_routine = TaskRoutine(kSecondPass.pc);
  // A task without an update routine is still listed, so being listed depends on the slot and its
  // flags, not on having something to call.
  Start(3, 0)->update_routine = nullptr;
  RunTasks();
  EXPECT_THAT(Listed(), ElementsAre(At(3)));
  EXPECT_THAT(second, ElementsAre(FieldsAre(task)));
  RunTasks();
  EXPECT_EQ(task->slot_number, 0);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_THAT(updates, IsEmpty());
}

// The pool is walked upwards and a slot is looked at when the walk reaches it. Slot 9, filled
// while slot 0 updates, is therefore updated and listed in this same run.
TEST_F(Runner, ATaskSpawnedAboveTheOneRunningRunsInTheSameFrame) {
  u32 later_updates = 0;
  Stub(kUpdate, [&](Ptr<TaskRecord> task) {
    if (task == &TaskPool[0]) {
      Start(9, 0);
      Start(0, 0);  // renews itself; nothing below it to reach
    } else {
      ++later_updates;
    }
  });
  Start(0, 0);
  RunTasks();
  EXPECT_EQ(later_updates, 1u);
  EXPECT_THAT(Listed(), ElementsAre(At(0), At(9)));
}

// One row holds the state before a single run, then the frame, tick and sub counter expected after
// it.
struct AnimationCase {
  i16 first, frame, end, step;
  u8 tick, ticks_per_step;
  u16 mode, sub_counter;
  u8 spawn_flags;
  i16 frame_after;
  u8 tick_after;
  u16 sub_after;
};

// In the mode, bit 0x10 allows looping and 0x20 drives the sub counter. A step is taken once the
// tick has reached ticks_per_step: with 3, the ticks 0, 1 and 2 wait and the fourth frame steps.
TEST_F(Runner, TheFrameAnimationStepsWaitsLoopsOrStops) {
  const AnimationCase cases[] = {
      // first frame end step tick per mode sub spawn -> frame tick sub
      {1, 4, 10, 2, 0, 0, 0x20, 3, 0, 6, 0, 4},     // a step every frame
      {1, 4, 10, 2, 2, 3, 0x20, 3, 0, 4, 3, 3},     // waiting for its tick
      {1, 4, 10, 2, 3, 3, 0x00, 3, 0, 6, 0, 3},     // the fourth frame steps
      {1, 11, 10, 2, 0, 0, 0x00, 3, 0, 11, 0, 3},   // past the end: stays, tick reset
      {1, 10, 10, 2, 5, 0, 0x30, 3, 0, 7, 0, 1},    // loops back, sub counter restarts
      {1, 10, 10, 2, 0, 0, 0x10, 3, 0, 7, 0, 3},    // loops without the sub counter
      {1, 4, 10, 2, 0, 0, 0x20, 3, 0x01, 4, 0, 3},  // first frame: nothing moves
      {0, 4, 10, 2, 0, 0, 0x20, 3, 0, 4, 0, 3},     // no animation
      {1, 4, 10, 0, 0, 0, 0x20, 3, 0, 4, 0, 3},     // no step
      {1, 4, 10, -1, 0, 0, 0x20, 3, 0, 4, 0, 3},    // negative step
      {1, -3, -1, 2, 0, 0, 0x00, 3, 0, -1, 0, 3},   // signed compare
  };
  Stub(kUpdate);
  for (const AnimationCase& c : cases) {
    // The rows share slot 0, so the loop rewrites each animation field a row depends on; a value
    // left by the row before would otherwise leak in.
    const Ptr<TaskRecord> task = Start(0, 0);
    task->anim_first_frame = c.first;
    task->anim_frame = c.frame;
    task->anim_end_frame = c.end;
    task->anim_step = c.step;
    task->anim_tick = c.tick;
    task->anim_ticks_per_step = c.ticks_per_step;
    task->anim_mode = c.mode;
    task->anim_sub_counter = c.sub_counter;
    task->anim_sub_start = 1;
    task->anim_loop_frame = 7;
    task->spawn_flags = c.spawn_flags;
    RunTasks();
    EXPECT_EQ(task->anim_frame, c.frame_after) << "from frame " << c.frame << " mode " << c.mode;
    EXPECT_EQ(task->anim_tick, c.tick_after) << "from frame " << c.frame << " mode " << c.mode;
    EXPECT_EQ(task->anim_sub_counter, c.sub_after)
        << "from frame " << c.frame << " mode " << c.mode;
  }
}

// The positive duration goes through unchanged, once, because the first run clears kFirstFrame.
// The duration of -1 arrives as 1 on both runs. A strength of 0 starts nothing, yet the
// first-frame flag is still cleared.
TEST_F(Runner, APositiveAreaEffectStartsOnTheFirstFrameANegativeOneEveryFrame) {
  const auto& effects = Stub(StartTaskAreaEffect);
  Stub(kUpdate);
  const Ptr<TaskRecord> once = Start(0, 0), always = Start(1, 0), weak = Start(2, 0);
  once->spawn_flags = TaskRecord::kFirstFrame | TaskRecord::kPlainSpawn;
  once->area_effect_duration = 5;
  once->area_effect_strength = 2.0f;
  always->area_effect_duration = -1;
  always->area_effect_strength = 3.0f;
  weak->spawn_flags = TaskRecord::kFirstFrame;
  weak->area_effect_duration = 5;
  weak->area_effect_strength = 0.0f;
  RunTasks();
  RunTasks();
  const Ptr<F32> once_params = once->area_effect_params, always_params = always->area_effect_params;
  EXPECT_THAT(effects, ElementsAre(FieldsAre(once, once_params, 5, GuestFloat(2)),
                                   FieldsAre(always, always_params, 1, GuestFloat(3)),
                                   FieldsAre(always, always_params, 1, GuestFloat(3))));
  EXPECT_EQ(once->spawn_flags, TaskRecord::kPlainSpawn);
  EXPECT_EQ(weak->spawn_flags, 0);
}

// The divisor is emit_interval plus one: an interval of 2 emits on multiples of 3, and 0 emits on
// every frame. With no fade frames nothing is emitted, whatever the interval.
TEST_F(Runner, ChildrenAreEmittedOnFramesDivisibleByTheInterval) {
  const auto& emitted = Stub(EmitChildTask);
  Stub(kUpdate);
  const Ptr<TaskRecord> task = Start(0, 0), every = Start(1, 0), none = Start(2, 0);
  task->emit_fade_frames = 6;
  task->emit_interval = 2;
  task->emit_colour_scale = 0.5f;
  every->emit_fade_frames = 1;
  every->emit_interval = 0;
  none->emit_interval = 0;
  // 0x80000001 is divisible by 3 only as an unsigned number.
  for (u32 frame : {0x80000001u, 0x80000002u, 0x80000003u}) {
    BattleFrameCounter = frame;
    RunTasks();
  }
  EXPECT_THAT(emitted,
              ElementsAre(FieldsAre(task, 6, GuestFloat(0.5)), FieldsAre(every, 1, GuestFloat(0)),
                          FieldsAre(every, 1, GuestFloat(0)), FieldsAre(every, 1, GuestFloat(0))));
}

// A nonzero result from ProcessTaskHits makes the runner skip the clearing at the end of the
// task's frame, so contact_mode and kFirstFrame survive until a run that returns 0.
TEST_F(Runner, AHitThatEndsTheFrameKeepsTheContactAndTheFirstFrame) {
  Stub(kUpdate);
  i32 result = 1;
  const auto& hits = Stub(ProcessTaskHits, [&](Ptr<TaskRecord>) { return result; });
  const Ptr<TaskRecord> task = Start(0, 0), kept = Start(1, 0);
  task->collision_active = 1;
  task->contact_mode = 3;
  task->spawn_flags = TaskRecord::kFirstFrame;
  // With segment_hit set the contact outlasts both runs. This task has no collision_active, so
  // both recorded hit calls belong to the other one.
  kept->contact_mode = 4;
  kept->segment_hit = 1;
  RunTasks();
  EXPECT_EQ(task->contact_mode, 3);
  EXPECT_EQ(task->spawn_flags, TaskRecord::kFirstFrame);
  // The stub captured result by reference, so this changes what the next run gets.
  result = 0;
  RunTasks();
  EXPECT_EQ(task->contact_mode, 0);
  EXPECT_EQ(task->spawn_flags, 0);
  EXPECT_EQ(kept->contact_mode, 4);
  EXPECT_EQ(hits.size(), 2u);
}

}  // namespace
}  // namespace lifted
