// The task sprays and pairs of the effect types, the blends of a task's keys, and the search for
// the task aimed at a point.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Runs the effect and task routines on planted records and constants, stands in for the calls they
// make, and compares what comes out with values worked out by hand. The spray and pair tests feed
// scripted random draws and catch each spawn, so every angle, size and motion can be traced back
// to its draw. The key tests blend a task's scale and alpha from its descriptor, and the aim tests
// fill the shared list of active tasks before they search it.
class EffectTasks : public GameTest {
 protected:
  EffectTasks() {
    // Draws are handed out in the listed order, and at() throws once they run out, so one draw too
    // many fails the test instead of going unnoticed.
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    effect->definition = definition.As<u16>();
  }
  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  std::vector<i32> draws;
  size_t drawn = 0;
};

TEST_F(EffectTasks, ASprayDrawsTheTwoAnglesAndTheSizeOfEachTask) {
  struct Spawned {
    i32 kind, a1, a2, a3;
    std::vector<float> rotation, scale;
    i32 colour, t3;
  };
  std::vector<Spawned> spawned;
  const Ptr<TaskRecord> made = New<TaskRecord>();
  Stub(SpawnTask, [&](i32 kind, i32 a1, i32 a2, i32 a3, i32 rotation, i32 scale, i32 colour, i32 t3,
                      i32 ninth, i32 tenth) {
    EXPECT_EQ(std::tie(ninth, tenth), std::make_tuple(0, 0));
    // The vectors are copied during the call, so each spawn keeps its own values even if the
    // caller reuses the same guest memory for the next one.
    spawned.push_back({kind, a1, a2, a3, HostFloats(Ptr<Vec4>(u32(rotation))),
                       HostFloats(Ptr<Vec4>(u32(scale)), 3), colour, t3});
    // The third spawn fails, which lets the test see that the burst returns the result of its last
    // spawn and not an earlier task.
    return spawned.size() == 3 ? Ptr<TaskRecord>(nullptr) : made;
  });
  PlantFloats(Ptr<F32>(0x4D873C), {0.5, 2});
  // The 7 must not reach a task: the rotations below all end in 0, 1, whatever the effect's own z
  // and w hold.
  PlantFloats(effect->angles, {1, -1, 7, 0});
  definition->task_kind = 14;
  definition->task_scale = 2.0f;
  definition->task_scale_range = 4.0f;
  EXPECT_EQ(SpawnRandomEffectBurst(effect), nullptr);  // no count: no draws
  EXPECT_EQ(drawn, 0u);
  EXPECT_THAT(spawned, IsEmpty());

  definition->task_count = 3;
  // Fractions 0.5, 0.25, 0.75; then 0, 0, 0; then 0.125, 0.5, 0.25.
  draws = {0x48000, 0x4000, 0xC000, 0x10000, 0, 0x7FFF0000, 0x2000, 0x8000, 0x4000};
  EXPECT_EQ(SpawnRandomEffectBurst(effect), nullptr);  // the last spawn found no task
  EXPECT_EQ(drawn, 9u);
  ASSERT_EQ(spawned.size(), 3u);
  const i32 position = i32(Ptr<Vec4>(&effect->position).address);
  for (const Spawned& s : spawned) {
    EXPECT_EQ(std::tie(s.kind, s.a1, s.a2, s.a3, s.colour, s.t3),
              std::make_tuple(14, i32(Ptr<void>(&definition->task_parameters).address), position,
                              position, i32(Ptr<Vec4>(&definition->task_colour).address), 0));
  }
  // With the planted 0.5 and 2, an angle is its base + 0.5 - 2 * fraction: x is 1 + 0.5 - 1 = 0.5
  // and y is -1 + 0.5 - 0.5 = -1. The size is 2 + 4 * 0.75 = 5, the same on all three axes.
  EXPECT_THAT(spawned[0].rotation, ElementsAre(0.5, -1.0, 0, 1));
  EXPECT_THAT(spawned[0].scale, ElementsAre(5, 5, 5));
  EXPECT_THAT(spawned[1].rotation, ElementsAre(1.5, -0.5, 0, 1));
  EXPECT_THAT(spawned[1].scale, ElementsAre(2, 2, 2));
  EXPECT_THAT(spawned[2].rotation, ElementsAre(1.25, -1.5, 0, 1));
  EXPECT_THAT(spawned[2].scale, ElementsAre(3, 3, 3));
}

TEST_F(EffectTasks, AnOpposedPairSharesOneMotionTheSecondKindSentBack) {
  std::vector<i32> kinds;
  const Ptr<TaskRecord> tasks = New<TaskRecord>(2);
  bool first_fails = false;
  Stub(SpawnTask, [&](i32 kind, i32 a1, i32 a2, i32 position, i32 angles, i32 t1, i32 t2, i32 side,
                      i32 owner, i32 damage) {
    kinds.push_back(kind);
    // Adding 0x10 to the position makes it equal to the angles only if the angle vector lies
    // directly after the position in memory. The side, owner and damage must arrive unchanged from
    // the effect.
    EXPECT_EQ(std::vector<i32>({a1, a2, position + 0x10, angles, t1, t2, side, owner, damage}),
              (std::vector<i32>{0, 0, angles, angles, 0, 0, -1, 2, 0x6000}));
    if (kind == 4) return first_fails ? Ptr<TaskRecord>(nullptr) : tasks;
    return tasks + 1;
  });
  const auto& motions = Stub(SetTaskSpinRate);
  effect->side = -1;
  effect->owner = 2;
  effect->damage = Ptr<void>(0x6000);
  definition->spread = 3.0f;
  PlantFloats(Ptr<F32>(0x4D8744), {4});
  // A marker that is neither of the tasks the stub returns, so a word that was left alone can be
  // told from one that was written.
  const Ptr<TaskRecord> old = Ptr<TaskRecord>(0x9000);
  effect->task_pair[0] = old;
  effect->task_pair[1] = old;

  // Both kinds unset: the two draws and nothing more.
  draws = {254, 254 + 255 * 3};
  EXPECT_EQ(SpawnOpposedTaskPair(effect), 0);
  EXPECT_EQ(drawn, 2u);
  EXPECT_THAT(kinds, IsEmpty());

  // 255 steps both ways: the same x and z, a length of 12.
  definition->second_task_kind = 4;
  definition->third_task_kind = 5;
  draws.insert(draws.end(), {254, 509});
  SpawnOpposedTaskPair(effect);
  EXPECT_THAT(kinds, ElementsAre(4, 5));
  ASSERT_EQ(motions.size(), 2u);
  // The length is the spread times the planted constant, 3 * 4 = 12. With equal x and z each
  // component is 12 / sqrt(2), about 8.49.
  const float side = 12 / std::sqrt(2.0f);
  const auto& [t0, x0, y0, z0] = motions[0];
  const auto& [t1, x1, y1, z1] = motions[1];
  EXPECT_EQ(t0, tasks);
  EXPECT_EQ(t1, tasks + 1);
  EXPECT_THAT((std::vector<float>{HostFloat(x0), HostFloat(y0), HostFloat(z0)}),
              Pointwise(FloatNear(1e-4), std::vector<float>{side, 0, side}));
  EXPECT_THAT((std::vector<float>{HostFloat(x1), HostFloat(y1), HostFloat(z1)}),
              Pointwise(FloatNear(1e-4), std::vector<float>{-side, 0, -side}));
  // FloatNear can't tell 0 from -0, so the sign bit is checked by itself: the second motion is the
  // first with every component negated, y included.
  EXPECT_TRUE(std::signbit(HostFloat(y1)));
  EXPECT_EQ(effect->task_pair[0], tasks);
  EXPECT_EQ(effect->task_pair[1], tasks + 1);

  // The first kind finds no task: its word stays, and the second still goes the other way.
  first_fails = true;
  effect->task_pair[0] = old;
  // The remainders are both 0, so one step each. The direction is scaled to the full length, and
  // the result is the same as with 255 steps.
  draws.insert(draws.end(), {0, 255});  // a single step each way
  SpawnOpposedTaskPair(effect);
  EXPECT_EQ(effect->task_pair[0], old);
  // Just one motion was added, so no spin rate is set for the task that was not found.
  ASSERT_EQ(motions.size(), 3u);
  const auto& [t2, x2, y2, z2] = motions[2];
  EXPECT_EQ(t2, tasks + 1);
  EXPECT_THAT((std::vector<float>{HostFloat(x2), HostFloat(y2), HostFloat(z2)}),
              Pointwise(FloatNear(1e-4), std::vector<float>{-side, 0, -side}));
}

class TaskKeys : public GameTest {
 protected:
  TaskKeys() {
    task->descriptor = keys;
    PlantFloats(keys->colour_start, {0, 0, 0, 10});
    PlantFloats(keys->colour_middle, {0, 0, 0, 30});
    PlantFloats(keys->colour_end, {0, 0, 0, 110});
    PlantFloats(&keys->scale_start, {1, 2, 3, 4});
    PlantFloats(&keys->scale_middle, {5, 6, 7, 8});
    PlantFloats(&keys->scale_end, {9, 10, 11, 12});
    // The first stretch runs from age 0 to 10 and the second from 10 to 30, so they are 10 and 20
    // ticks long.
    keys->scale_key_times[0] = 10;
    keys->cycle_length = 30;
  }
  const Ptr<TaskDescriptor> keys = New<TaskDescriptor>();
  const Ptr<TaskRecord> task = New<TaskRecord>();
};

TEST_F(TaskKeys, AnAttachedTaskBlendsFromTheFirstKeysToTheLastAndIsKept) {
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  BlendAttachedTask(effect);  // no task: nothing happens

  effect->task = task;
  effect->growth = 0.5f;
  task->lifetime = 40;
  BlendAttachedTask(effect);
  // Halfway from 1 to 9 is 5, and the alpha is 10 + 100 * 0.5 = 60. The middle keys play no part,
  // and the scale's w is taken whole from the last key, so it stays 12 at any growth.
  EXPECT_THAT(HostFloats(&task->scale), ElementsAre(5, 6, 7, 12));
  EXPECT_EQ(HostFloat(task->colour->w), 60);
  // The lifetime is cut from 40 to 2, so the task lasts only while its effect goes on renewing it.
  EXPECT_EQ(task->lifetime, 2);
  effect->growth = 0.0f;
  BlendAttachedTask(effect);
  EXPECT_THAT(HostFloats(&task->scale), ElementsAre(1, 2, 3, 12));
  EXPECT_EQ(HostFloat(task->colour->w), 10);
}

TEST_F(TaskKeys, ATaskAnimatesByItsAgeToTheMiddleKeysAndOnToTheLast) {
  struct Case {
    u16 age;
    std::vector<float> scale;
    float alpha;
  };
  const std::vector<Case> cases = {
      {0, {1, 2, 3, 8}, 10},   {5, {3, 4, 5, 8}, 20},      {10, {5, 6, 7, 8}, 30},
      {20, {7, 8, 9, 12}, 70}, {30, {9, 10, 11, 12}, 110}, {50, {13, 14, 15, 12}, 190},
  };
  for (const Case& c : cases) {
    task->sequence_tick = c.age;
    AnimateTaskScaleAlpha(task);
    EXPECT_THAT(HostFloats(&task->scale),
                ElementsAre(c.scale[0], c.scale[1], c.scale[2], c.scale[3]))
        << c.age;
    EXPECT_EQ(HostFloat(task->colour->w), c.alpha) << c.age;
  }
}

class AimedAt : public GameTest {
 protected:
  AimedAt() {
    ObjectPools[2] = owners;
    // These bits are compared with the mask given to the search. 0x1C contains 0x0004 but not
    // 0x0001, so tasks of the second object are passed over and those of the first are candidates.
    owners[0]->unk8E = 0x0001;
    owners[1]->unk8E = 0x0004;
    PlayerRecords[1]->object = owners;
    PlayerRecords[2]->object = nullptr;
  }
  // A task 5 away from the point along (-3, -4, 0) with the given heading, owned by an object.
  Ptr<TaskRecord> Add(std::vector<double> heading, i8 kind = 1, u8 owner = 0, double away = 1) {
    const Ptr<TaskRecord> task = New<TaskRecord>();
    task->collision_mode = 1;
    task->side = kind;
    task->owner = owner;
    // The offset (-3, -4, 0) is 5 long, so away counts in fives: 2 puts the task at exactly 10,
    // and 2.01 at 10.05.
    PlantFloats(task->position, {10 - 3 * away, 20 - 4 * away, 30, 1});
    PlantFloats(task->direction, heading);
    activeTaskList[activeTaskCount] = task;
    activeTaskCount = activeTaskCount + 1;
    return task;
  }
  const Ptr<ObjectRecord> owners = New<ObjectRecord>(2);
  const Ptr<Vec4> point = NewVector(10, 20, 30);
  const Ptr<F32> score = New<F32>();
};

TEST_F(AimedAt, TheTaskHeadingMostDirectlyAtThePointWins) {
  Add({0.6, 0.8, 0, 0})->collision_mode = 0;                  // not searched
  Add({0.6, 0.8, 0, 0}, 1, 1);                                // its owner shares a side
  Add({0.6, 0.8, 0, 0}, 2, 2);                                // a player without an object
  Add({0.6, 0.8, 0, 0}, 3, 0);                                // no owner at all
  Add({-0.6, -0.8, 0, 0});                                    // heading away
  Add({0.6, 0.8, 0, 0}, 1, 0, 0);                             // at the point
  Add({0.6, 0.8, 0, 0}, 1, 0, 2.01);                          // beyond the range
  // The score is the heading dotted with the unit direction to the point, (0.6, 0.8, 0). The
  // heading is not normalised first, so (0, 0.75, 0) also scores 0.8 * 0.75 = 0.6.
  const Ptr<TaskRecord> first = Add({1, 0, 0, 0});            // a score of 0.6
  const Ptr<TaskRecord> second = Add({0, 0.75, 0}, 2, 1, 2);  // 0.6 too, at the range
  PlantFloats(score, {-7});
  EXPECT_EQ(FindTaskAimedAt(point, score, 0x1C, nullptr, GuestFloat(10)), first);
  EXPECT_THAT(HostFloat(*score), FloatNear(0.6, 1e-6));
  // Passing a task as the fourth argument favours it: its score rises from 0.6 to 0.9, enough to
  // beat the other candidate.
  EXPECT_EQ(FindTaskAimedAt(point, score, 0x1C, second, GuestFloat(10)), second);
  EXPECT_THAT(HostFloat(*score), FloatNear(0.9, 1e-6));

  // Without a place for it the score is not stored; with no candidate it is left alone.
  PlantFloats(score, {-7});
  EXPECT_EQ(FindTaskAimedAt(point, nullptr, 0x1C, nullptr, GuestFloat(10)), first);
  // 0x05 covers the bits of both owners, so every task that has an owner is ruled out.
  EXPECT_EQ(FindTaskAimedAt(point, score, 0x05, nullptr, GuestFloat(10)), nullptr);
  EXPECT_EQ(FindTaskAimedAt(point, score, 0x1C, nullptr, GuestFloat(-1)), nullptr);
  activeTaskCount = 0;
  EXPECT_EQ(FindTaskAimedAt(point, score, 0x1C, nullptr, GuestFloat(10)), nullptr);
  EXPECT_EQ(HostFloat(*score), -7);
}

}  // namespace
}  // namespace lifted
