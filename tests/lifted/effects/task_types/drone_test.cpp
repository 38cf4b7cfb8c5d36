// The drone: its launch and growth, its drift, its tracking and shots, and its end.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Follows a drone through its life: the launch sets its velocity and growth, the update grows it,
// moves it and then tracks a target, and a hit, a contact or the end of its life asks for its
// kill. Tracking picks the target, aims at it or ahead of it, turns the drone and fires on certain
// counts. Each stage is tested with its neighbours stubbed where they would interfere. The tests
// share one pool slot, and the effects it spawns are collected in a list in the order they appear.
class Drone : public GameTest {
 protected:
  Drone() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->spawn_target = effects;
    params->lifetime = 40;
    params->launch_speed = 4.0f;
    params->damping = 0.5f;
    params->arm_frame = 3;
    params->turn_factor = 1.0f;
    effects->fire_effect = 2;
    effects->end_effect = 0x31;
    descriptor->cycle_length = 2;
    PlantFloats(&descriptor->scale_start, {1, 1, 1});
    PlantFloats(&descriptor->scale_end, {3, 1, 2});
    DefinitionRecords = definitions;
    // Definition records are 256 bytes apart. This plants the float at 0x24 of record 2, the one
    // fire_effect names, from which the launch must take the shot speed.
    Ptr<F32>(definitions.address + 2 * 256 + 0x24)[0] = GuestFloat(7);
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
    Stub(SpawnEffect, [this](i32 id, i32, i32, Ptr<void>, Ptr<Vec4> at, Ptr<Vec4> turned, Ptr<Vec4>,
                             Ptr<Vec4>, i32) {
      // The vectors are copied during the call, since the memory behind the pointers may hold
      // something else by the time a test looks. A null pointer is kept as an empty list.
      spawned.push_back({id, at ? HostFloats(at) : std::vector<float>{},
                         turned ? HostFloats(turned) : std::vector<float>{}});
      return Ptr<void>(nullptr);
    });
  }
  struct Spawned {
    i32 id;
    std::vector<float> at, turned;
  };
  std::vector<Spawned> spawned;
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<DroneParams> params = New<DroneParams>();
  const Ptr<ShotEffects> effects = New<ShotEffects>();
  const Ptr<void> definitions = NewBytes(4 * 256);
  // A second view of the task's own memory, not a separate record: a write through either one
  // shows in the other.
  const Ptr<DroneWords> words = task.As<DroneWords>();
};

TEST_F(Drone, ItIsLaunchedAlongItsRotationAndKeepsOnlyItsYaw) {
  PlantFloats(task->rotation, {0.5, 0.25, 0.75, 0});
  InitDrone(task);
  EXPECT_EQ(task->lifetime, 40);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 4, 1));
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(0, 0.25, 0));
  // Growth per frame is the scale's change over the cycle length: (3 - 1) / 2 = 1, (1 - 1) / 2 = 0
  // and (2 - 1) / 2 = 0.5.
  EXPECT_THAT(HostFloats(words->growth, 3), ElementsAre(1, 0, 0.5));
  EXPECT_EQ(words->shot_speed, GuestFloat(7));
  EXPECT_EQ(task->collision_mode, 7);
  EXPECT_EQ(task->impact_effect, 0x31u);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateDrone.pc);
  EXPECT_EQ(task->contact_routine.Load().pc, DroneContact.pc);
}

TEST_F(Drone, ItGrowsThenTracksArmsFromItsFrameAndEndsAtTheEndOfItsLife) {
  const auto& tracks = Stub(TrackDroneTarget);
  InitDrone(task);
  PlantFloats(task->scale, {1, 1, 1, 1});
  // With a radius of zero the falling speed never drops below the limit, so no random direction is
  // taken in this test.
  descriptor->collision_radius = 0.0f;
  std::vector<i32> states;
  for (i32 frame = 0; frame < 5; ++frame) {
    // Put back each frame so that the end of its life cannot come before the test asks for it.
    task->lifetime = 30;
    UpdateDrone(task);
    states.push_back(words->state);
  }
  EXPECT_THAT(states, ElementsAre(0, 0, 1, 1, 1));
  EXPECT_THAT(HostFloats(task->scale, 3), ElementsAre(3, 1, 2));
  // Three updates end in state 1 but only two track: the one that finishes the growth does not.
  EXPECT_EQ(tracks.size(), 2u);
  EXPECT_EQ(task->type_flags, 0x0002);
  // The velocity halves each frame: 2, 1, 0.5, ... moved 4 × (0.5 + 0.25 + ...).
  EXPECT_THAT(HostFloats(task->position, 3), ElementsAre(0, 0, 7.75));
  // Each update moves first and damps afterwards, so the steps 4, 2, 1, 0.5 and 0.25 add up to
  // 7.75, and five halvings of 4 leave 0.125.
  EXPECT_EQ(task->speed, GuestFloat(0.125));
  task->lifetime = 1;
  UpdateDrone(task);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].id, 0x31);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  UpdateDrone(task);  // already ending: nothing more
  EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(Drone, BelowItsCollisionRadiusItOnlyTakesANewDirection) {
  const auto& randomized = Stub(RandomizeTaskDirection);
  PlantFloats(task->velocity, {0, 0, 2, 1});
  PlantFloats(task->direction, {1, 0, 0, 1});
  descriptor->collision_radius = 1.0f;
  task->scale->x = 1.0f;
  MoveDrone(task);  // speed exactly 1: the direction follows the velocity
  EXPECT_THAT(randomized, IsEmpty());
  EXPECT_THAT(HostFloats(task->direction), ElementsAre(0, 0, 1, 1));
  // The speed halves again to 0.5, now below the limit of 1, so the direction is drawn at random
  // while the velocity is still damped.
  MoveDrone(task);
  EXPECT_EQ(randomized.size(), 1u);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 0.5, 1));
}

TEST_F(Drone, TrackingLeadsOnlyAKnownTargetAndFiresOnEveryFifteenthCount) {
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  InitDrone(task);
  Stub(TargetRefHitMask);
  const auto& searches =
      Stub(FindNearestCandidate, [&](Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>,
                                     F32, F32, F32) { return target; });
  Stub(GetObjectCenter, [](Ptr<Vec4> c, Ptr<ObjectRecord>) { PlantFloats(c, {0, 0, 10, 1}); });
  const auto& leads = Stub(PredictIntercept);
  const auto& turns = Stub(TurnDrone);
  // Although 20 is planted here, the call to PredictIntercept checked below receives 8.
  params->lead_rounds = 20;
  task->sequence_tick = 15;
  TrackDroneTarget(task);  // a new target: aimed at its centre
  EXPECT_THAT(leads, IsEmpty());
  EXPECT_EQ(words->target, target);
  // The centre is kept for the next call; a lead needs an earlier place of the same target, which
  // a newly found one does not have.
  EXPECT_THAT(HostFloats(&words->last_centre), ElementsAre(0, 0, 10, 1));
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_THAT(HostFloats(std::get<1>(turns[0])), ElementsAre(0, 0, 10, 1));
  EXPECT_EQ(spawned.size(), 1u);  // count 15
  TrackDroneTarget(task);
  ASSERT_EQ(leads.size(), 1u);
  EXPECT_EQ(std::get<5>(leads[0]), 8);
  EXPECT_EQ(std::get<6>(leads[0]), GuestFloat(7));
  EXPECT_EQ(std::get<4>(searches[1]), target);  // the current target is favoured
  // The count has moved past 15, so the second call tracks without firing.
  EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(Drone, TheTurnMovesTheYawPlusItsOffsetTowardTheAimAndPlacesTheShot) {
  // Each wrap holds an upper bound, the amount taken off above it, a lower bound and the amount
  // added below it. Bounds of ±9 keep the wraps out of this test's angles.
  PlantFloats(&DroneTurnConstants->error_wrap, {9, 1, -9, 1});
  // The bounds split the yaw error into four bands, each with its own offset: below -1, below 0,
  // below 1 and the rest.
  DroneTurnConstants->first_bound = -1.0f;
  DroneTurnConstants->offset_below_first = -0.5f;
  DroneTurnConstants->offset_below_zero = -0.25f;
  DroneTurnConstants->second_bound = 1.0f;
  DroneTurnConstants->offset_below_second = 0.25f;
  DroneTurnConstants->offset_above = 0.5f;
  PlantFloats(&DroneTurnConstants->yaw_wrap, {9, 1, -9, 1});
  PlantFloats(&DroneTurnConstants->heading_wrap, {9, 1, -9, 1});
  // The shot is placed 2 × the y scale of 1.5 = 3 ahead of the drone.
  DroneTurnConstants->reach_per_scale = 2.0f;
  Stub(VectorToRotation, [](Ptr<Vec4> r, Ptr<Vec4>) { PlantFloats(r, {0.3, 1.5, 0, 0}); });
  PlantFloats(task->position, {1, 2, 3, 4});
  task->scale->y = 1.5f;
  const Ptr<Vec4> aim = NewVector(0, 0, 0), point = New<Vec4>(), angles = New<Vec4>();
  TurnDrone(task, aim, point, angles, GuestFloat(0.5));
  // The error 1.5 takes the offset 0.5: the yaw moves half of 1.0.
  EXPECT_EQ(task->rotation->y, GuestFloat(0.5));
  // The shot's yaw is the turned yaw plus the offset, 0.5 + 0.5 = 1, and the pitch to the aim
  // comes back negated.
  EXPECT_THAT(HostFloats(angles), Pointwise(FloatNear(1e-6), {-0.3f, 1.0f, 0.0f, 0.0f}));
  EXPECT_THAT(HostFloats(point), ElementsAre(1, 2, 6, 4));  // 3 along the heading at pitch 0
}

TEST_F(Drone, ItEndsOnAnyHitAndOnContactsButItsShootersUntilArmed) {
  const auto& hit_effects = Stub(SpawnTaskEffect);
  InitDrone(task);
  // A hit of kind 2 ends the drone with its end effect but without a hit effect; kind 3 below adds
  // the hit effect.
  DroneHit(task, 2);
  EXPECT_THAT(hit_effects, IsEmpty());
  DroneHit(task, 3);  // already ending: the hit effect but no second end effect
  EXPECT_EQ(hit_effects.size(), 1u);
  EXPECT_EQ(spawned.size(), 1u);

  // The kill request is cleared by hand so that the contacts can be judged on their own.
  task->flags = 0;
  task->side = 2;
  task->owner = 1;
  DroneContact(task, 2, 1);
  EXPECT_EQ(task->flags, 0);
  DroneContact(task, 4, 0);
  EXPECT_EQ(task->flags, 0);
  // Sets the armed bit; the same contact that was ignored above now ends the drone.
  task->type_flags = 0x0002;
  DroneContact(task, 2, 1);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  DroneContact(nullptr, 1, 0);
}

}  // namespace
}  // namespace lifted
