// The stretched projectiles: growing while they fly, collapsing into the impact while dying.

#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Fixture with one projectile, its linked child and a hand-made descriptor. The update routines
// call ExtendTaskLength while flying and RetractTaskLength while dying; both are stubbed with the
// steps below, so the tests observe what each variant adds around them.
class Stretched : public TaskTest {
 protected:
  Stretched() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->scale_factor = 1.0f;
    task->speed = 2.0f;
    task->lifetime = 9;
    params->collision_tick = 0;
    PlantFloats(task->position, {0, 0, 0, 1});
    PlantFloats(task->velocity, {0, 0, 2, 0});
    PlantFloats(task->impact_position, {5, 5, 5, 1});
    // The fourth value, 7, is a marker: the updates must leave it as it is.
    PlantFloats(task->scale, {0, 0, 0, 7});
    PlantFloats(descriptor->scale_start, {0.5, 0.25, 0, 0});
    descriptor->scale_middle->z = 4.0f;  // unit length
    descriptor->scale_end->z = 5.0f;     // longest
    for (const u32 at : {0x4D7F58u, 0x4D7F88u}) {
      PlantFloats(Ptr<void>(at), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    }
    linked->slot_number = 2;
    task->linked_task = linked;
    // The length steps, as the stretched tasks' own routines make them.
    Stub(ExtendTaskLength, [this](Ptr<TaskRecord> t) {
      t->position->z = t->position->z + t->velocity->z;
      t->length = t->length + t->speed;
      if (t->length > descriptor->scale_end->z) t->length = descriptor->scale_end->z;
      t->scale->z = t->length / descriptor->scale_middle->z;
      // Flying, the factor is applied to z here and once more by the update routine. The dying
      // step below leaves it out, so it counts once there.
      if (t->scale_factor != 1.0f) t->scale->z = t->scale->z * t->scale_factor;
    });
    Stub(RetractTaskLength, [this](Ptr<TaskRecord> t) {
      // The task jumps to the impact at the first dying step; from then on just the length
      // changes.
      MoveQuad(&t->position, &t->impact_position);
      t->length = t->length - t->speed;
      if (t->length < 0.0f) t->length = 0.0f;
      t->scale->z = t->length / descriptor->scale_middle->z;
    });
  }

  const Ptr<TaskRecord> task = &TaskPool[0], linked = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<LaunchParams> params = New<LaunchParams>();
};

// Variant B multiplies its scale on the FPU, which takes a factor that is no number for 0;
// variant C with one VU0 multiply, which takes it for the largest float.
TEST_F(Stretched, EachVariantMultipliesByTheFactorAsItsOwnCodeDoes) {
  struct Case {
    const char* variant;
    Fn<void(Ptr<TaskRecord>)> update;
    // Compared as bits, so the largest float is told apart from infinity. The last entry,
    // 0x40E00000, is the untouched 7.
    std::vector<u32> scale;
  } cases[] = {
      {"B", UpdateLaunchedTaskB, {0, 0, 0, 0x40E00000}},
      // z = 2 / 4 times the factor twice; x and y twice z, times the factor
      {"C", UpdateLaunchedTaskC, {0x7F7FFFFF, 0x7F7FFFFF, 0x7F7FFFFF, 0x40E00000}},
  };
  task->scale_factor = F32::FromBits(0x7FC00000);
  for (const Case& c : cases) {
    task->length = 0.0f;
    PlantFloats(task->scale, {0, 0, 0, 7});
    c.update(task);
    EXPECT_EQ(FloatBits(task->scale), c.scale) << c.variant;
  }
}

// Speed 2 gives lengths 2 and 4, then the cap of 5, so z ends at 5 / 4 = 1.25. The position keeps
// moving after the cap: four frames of 2 bring the child to 8.
TEST_F(Stretched, BothGrowToTheLongestWhileFlyingAndCarryTheirChild) {
  for (const auto update : {UpdateLaunchedTaskB, UpdateLaunchedTaskC}) {
    task->length = 0.0f;
    // Arming compares this tick with collision_tick, so it must start again at 0 for the second
    // variant.
    task->sequence_tick = 0;
    task->collision_active = 0;
    PlantFloats(task->position, {0, 0, 0, 1});
    std::vector<float> lengths;
    for (i32 frame = 0; frame < 4; ++frame) {
      update(task);
      lengths.push_back(HostFloat(task->length));
    }
    EXPECT_THAT(lengths, ElementsAre(2, 4, 5, 5));
    EXPECT_EQ(task->scale->z, GuestFloat(1.25));
    EXPECT_EQ(task->collision_active, 1);  // at the first update's tick 0
    EXPECT_THAT(HostFloats(linked->position), ElementsAre(0, 0, 8, 1));
    EXPECT_EQ(linked->lifetime, 3);
  }
  // B keeps the descriptor's width; C is twice as wide as long.
  UpdateLaunchedTaskB(task);
  // B takes x and y from scale_start; C derives them from z, 2 * 1.25 = 2.5.
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(0.5, 0.25, 1.25, 7));
  UpdateLaunchedTaskC(task);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(2.5, 2.5, 1.25, 7));
}

TEST_F(Stretched, TheFactorCountsTwiceWhileFlyingAndOnceWhileDying) {
  task->scale_factor = 2.0f;
  task->length = 2.0f;
  UpdateLaunchedTaskB(task);  // length 4: z = 1 * 2 * 2
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(1, 0.5, 4, 7));
  task->flags = TaskRecord::kDying;
  // Speed 0 holds the length at 4, so z changes from 4 to 2 purely because the factor 2 is now
  // applied once.
  task->speed = 0.0f;
  UpdateLaunchedTaskB(task);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(1, 0.5, 2, 7));
  task->flags = 0;
  task->speed = 2.0f;
  task->length = 2.0f;
  // Before the update's own factor z is 4 / 4 * 2 = 2, so the width is 2 * 2 * 2 = 8 and z ends at
  // 4.
  UpdateLaunchedTaskC(task);  // length 4
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(8, 8, 4, 7));
  task->flags = TaskRecord::kDying;
  task->speed = 0.0f;
  UpdateLaunchedTaskC(task);
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(4, 4, 2, 7));
}

// Length 3 shrinks to 1 and the lifetime is renewed to 2, which keeps the task alive in the
// runner. The next step would reach -1 and is held at 0; now the renewal stops, the child is asked
// to die and both links are cleared.
TEST_F(Stretched, ADyingTaskShrinksIntoTheImpactThenLetsGo) {
  for (const bool c : {false, true}) {
    task->flags = TaskRecord::kDying;
    task->length = 3.0f;
    task->lifetime = 1;
    task->linked_task = linked;
    linked->flags = 0;
    // Any nonzero value will do: the test checks that the link is cleared once the length is 0.
    task->trail_previous = Ptr<TaskRecord>(9);
    const auto update = c ? UpdateLaunchedTaskC : UpdateLaunchedTaskB;
    update(task);
    EXPECT_THAT(HostFloats(task->position), ElementsAre(5, 5, 5, 1));
    EXPECT_EQ(task->length, GuestFloat(1));
    EXPECT_EQ(task->lifetime, 2);
    EXPECT_EQ(linked->flags, 0);
    update(task);
    EXPECT_EQ(task->length, GuestFloat(0));
    EXPECT_EQ(task->lifetime, 2);  // not renewed
    EXPECT_EQ(linked->flags, TaskRecord::kKillRequested) << c;
    EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
    EXPECT_EQ(task->trail_previous, Ptr<TaskRecord>(nullptr));
    EXPECT_EQ(task->flags, TaskRecord::kDying);  // its own kill changes nothing
    EXPECT_EQ(task->collision_active, 0);        // a dying task is not armed
  }
}

// A plain spawn leaves the area effect fields empty, so the runner starts no light for it and the
// update does so, with the task's own colour, the descriptor's strength and a duration of 1.
TEST_F(Stretched, TheLightIsStartedOnlyForAPlainSpawn) {
  const auto& lights = Stub(StartTaskAreaEffect);
  // The updates must also work without a child to carry.
  task->linked_task = nullptr;
  UpdateLaunchedTaskB(task);
  UpdateLaunchedTaskC(task);
  EXPECT_THAT(lights, IsEmpty());
  task->spawn_flags = TaskRecord::kPlainSpawn;
  descriptor->light_strength = 1.5f;
  UpdateLaunchedTaskC(task);
  EXPECT_THAT(lights, ElementsAre(FieldsAre(task, Ptr<F32>(&task->colour->x), 1, GuestFloat(1.5))));
}

}  // namespace
}  // namespace lifted
