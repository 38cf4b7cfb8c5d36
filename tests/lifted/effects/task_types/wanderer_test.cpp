// The wanderer: its launch, its growth, its wander by patterns, its draws and its end.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/tables.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Runs one pooled task through its launch, update frames, wander step and endings, with its
// surroundings replaced by stubs. The constructor joins task, descriptor, launch parameters and
// source, so each test needs to plant only what it changes. Random numbers come from a scripted
// list read in order, and spawned effect ids are collected, which makes both the count of draws
// and the effects checkable. The later tests call the init first where they depend on what it sets
// up, then step the update by hand.
class Wanderer : public GameTest {
 protected:
  Wanderer() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->spawn_target = source;
    params->lifetime = 90;
    params->launch_speed = 2.0f;
    params->damping = 1.0f;
    params->turn_rate = 0.5f;
    params->thrust = 1.0f;
    params->max_speed = 100.0f;
    params->arm_frame = 5;
    params->wander_frame = 3;
    source->end_effect = 0x21;
    descriptor->cycle_length = 4;
    PlantFloats(&descriptor->scale_start, {1, 1, 1});
    PlantFloats(&descriptor->scale_end, {5, 3, 1});
    // The bounds of 9 and -9 lie well beyond the angles used here, so wrapping does not disturb
    // the expected values.
    for (i32 axis = 0; axis < 3; ++axis) PlantFloats(&WandererSpinWraps[axis], {9, 1, -9, 1});
    // A fixed direction along z makes the launch velocity show the speed alone: 2 times (0, 0, 1)
    // gives (0, 0, 2).
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
    // Reading with at() throws once the script runs out, so a draw the test did not plan for
    // cannot pass unnoticed.
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(SpawnEffect,
         [this](i32 id, i32, i32, Ptr<void>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32) {
           effects.push_back(id);
           return Ptr<void>(nullptr);
         });
  }
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<i32> effects;
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<WandererParams> params = New<WandererParams>();
  const Ptr<ShotEffects> source = New<ShotEffects>();
  const Ptr<WandererWords> words = task.As<WandererWords>();
};

TEST_F(Wanderer, TheInitLaunchesAlongTheSpawnAnglesAndPicksAPattern) {
  // This draw of 49152 selects pattern 3, which lies 36 bytes into the table at 12 bytes a
  // pattern.
  draws = {3 << 14};
  PlantFloats(task->rotation, {0.5, 0.25, 0.75, 0});
  InitWandererTask(task);
  EXPECT_EQ(drawn, 1u);
  EXPECT_EQ(words->pattern, WanderPatterns[3]);
  EXPECT_EQ(words->pattern.Load().address, 0x44F400u + 36);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 2, 1));
  // Only the yaw survives the launch; pitch and roll are zeroed, and the same yaw is kept as the
  // base for later headings.
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(0, 0.25, 0));
  EXPECT_EQ(words->base_yaw, GuestFloat(0.25));
  // Growth per frame is the scale range over the cycle length: (5 − 1) / 4 = 1, (3 − 1) / 4 = 0.5
  // and (1 − 1) / 4 = 0.
  EXPECT_THAT(HostFloats(words->growth, 3), ElementsAre(1, 0.5, 0));
  EXPECT_EQ(task->collision_mode, 7);
  EXPECT_EQ(task->flags, 0x80);
  EXPECT_EQ(task->impact_effect, 0x21u);
  EXPECT_EQ(task->contact_routine.Load().pc, WandererContact.pc);
}

TEST_F(Wanderer, ItGrowsWhileItLaunchesThenWandersAndRedrawsWhenItsCountdownRunsOut) {
  draws = {0};
  InitWandererTask(task);
  PlantFloats(task->scale, {1, 1, 1, 1});
  task->lifetime = 50;
  UpdateWandererTask(task);  // the first update only counts
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 0, 0, 0));
  std::vector<i32> phases;
  for (i32 frame = 1; frame < 4; ++frame) {
    UpdateWandererTask(task);
    phases.push_back(words->phase);
  }
  EXPECT_THAT(phases, ElementsAre(0, 0, 1));  // counter 4 is above the wander frame 3
  EXPECT_THAT(HostFloats(task->scale, 3), ElementsAre(3, 2, 1));  // grown at counters 2 and 3
  // Three moving updates at 2 units each give 6; the first update added nothing.
  EXPECT_THAT(HostFloats(task->position, 3), ElementsAre(0, 0, 6));

  // Wandering: the pattern step 12 does not steer; the countdown of 0 draws three numbers.
  words->step = 12;
  draws = {2 << 14, 27, 11};
  // The init already used one draw. Without this reset the new list would be read from its second
  // entry and run out on the third draw.
  drawn = 0;
  UpdateWandererTask(task);
  EXPECT_EQ(drawn, 3u);
  EXPECT_EQ(words->countdown, 90);
  EXPECT_EQ(words->step, 1);
  EXPECT_EQ(words->climb, 5);
  EXPECT_EQ(task->type_flags, 0);
  UpdateWandererTask(task);
  EXPECT_EQ(task->type_flags, 0x0002);  // from the arming frame 5 on
  // The countdown drops by one per update, and no further numbers are drawn while it is above
  // zero.
  EXPECT_EQ(words->countdown, 89);
  EXPECT_EQ(drawn, 3u);
}

TEST_F(Wanderer, AWanderStepTurnsTowardThePatternHeadingAndPushesAlongItWithTheClimb) {
  const auto& randomized = Stub(RandomizeTaskDirection);
  WanderPatterns[1][4] = -2;
  // Pattern entries are signed, so the offset table is also indexed below its base; -2 selects
  // this 0.5.
  WanderYawOffsets[-2] = 0.5f;
  WanderClimbs[3] = 0.25f;
  PlantFloats(&WanderHeadingWrap, {9, 1, -9, 1});
  WanderTurn = 4096.0f;  // one step of the table per unit
  WanderDifferenceUpper = 9.0f;
  WanderDifferenceLower = -9.0f;
  WanderDifferenceUp = 1.0f;
  PlantFloats(&WanderYawWrap, {9, 1, -9, 1});
  SineTable[1] = 0.125f;
  SineTable[1025] = 0.875f;
  task->rotation->y = 0.5f;
  PlantFloats(task->velocity, {0, 0, 2, 1});
  // The radius feeds the least speed, and 1 keeps that low enough for this step to count as fast
  // enough.
  descriptor->collision_radius = 1.0f;
  task->scale->x = 1.0f;
  WandererWanderStep(task, WanderPatterns[1], 4, 9, GuestFloat(1));
  // The heading 1 + 0.5 is step 1 of the table; the yaw turns half of 1.5 − 0.5.
  EXPECT_EQ(task->rotation->y, GuestFloat(1));
  // The push is added to the old velocity: x from the sine 0.125, y from the climb 0.25, and z
  // from 2 + 0.875.
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0.125, 0.25, 2.875, 1));
  EXPECT_THAT(randomized, IsEmpty());

  // With the speed held at 1, velocity and direction must agree, apart from rounding.
  params->max_speed = 1.0f;  // held at the greatest speed
  WandererWanderStep(task, WanderPatterns[1], 12, 0, GuestFloat(1));
  EXPECT_EQ(task->speed, GuestFloat(1));
  EXPECT_THAT(HostFloats(task->velocity, 3),
              Pointwise(FloatNear(1e-6), HostFloats(task->direction, 3)));

  descriptor->collision_radius = 5.0f;  // below the least speed: a new direction only
  WandererWanderStep(task, WanderPatterns[1], 12, 0, GuestFloat(1));
  EXPECT_EQ(randomized.size(), 1u);
}

TEST_F(Wanderer, ItEndsOnItsLastFramesOnHitsAndOnContactsButItsOwnersUntilArmed) {
  draws = {0};
  InitWandererTask(task);
  // A nonzero tick gets past the first update, which would only count and never reach the ending.
  task->sequence_tick = 1;
  task->lifetime = 1;
  UpdateWandererTask(task);
  EXPECT_THAT(effects, ElementsAre(0x21));
  // The init has set other flag bits too, so only the kill bit is compared.
  EXPECT_EQ(task->flags & TaskRecord::kKillRequested, TaskRecord::kKillRequested);

  task->flags = 0;
  task->impact_effect = 0;
  WandererTaskHit(task);
  EXPECT_THAT(effects, ElementsAre(0x21));  // no effect for 0
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(WandererContact(task, 1, 0), 1);  // already ending

  task->flags = 0;
  // The pair side 2 and owner 1 matches a contact of kind 2 with index 1, which is how the task
  // recognises its owner.
  task->side = 2;
  task->owner = 1;
  EXPECT_EQ(WandererContact(task, 2, 1), 1);  // its owner, not yet armed
  EXPECT_EQ(task->flags, 0);
  EXPECT_EQ(WandererContact(task, 0, 0), 1);
  EXPECT_EQ(WandererContact(task, 4, 0), 0);
  EXPECT_EQ(task->flags, 0);
  // Once the armed bit is set the owner loses its exemption, and the same contact now ends the
  // task.
  task->type_flags = 0x0002;
  EXPECT_EQ(WandererContact(task, 2, 1), 1);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
}

}  // namespace
}  // namespace lifted
