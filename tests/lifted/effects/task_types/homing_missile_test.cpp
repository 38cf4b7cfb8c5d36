// The homing missile: its launch, its flight at a target, its trail and its end.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Runs the missile's launch, frame update and hit routines directly on records of TaskPool and
// checks what they leave in those records. The fixture fills one MissileParams and stubs the
// spawning, so a launch gets the trail record back as its attached task. A test then plants
// positions, target and remaining life, calls a routine and compares fields and recorded stub
// calls. Within a frame the update moves by the old velocity, then steers, then accelerates, and
// the expected numbers depend on that order.
class HomingMissile : public GameTest {
 protected:
  HomingMissile() {
    // A slot number of zero means a freed record, so all three start with a nonzero one; a target
    // left at zero would be dropped in its first steering frame.
    task->slot_number = 1;
    trail->slot_number = 2;
    target->slot_number = 3;
    task->spawn_params = params;
    task->scale_factor = 1.0f;
    params->lifetime = 30;
    params->guidance_param = 12;
    params->launch_speed = 1.0f;
    params->turn_rate = 0.5f;
    params->acceleration = 0.5f;
    params->max_speed = 2.0f;
    params->spread_a = 0.1f;
    params->spread_b = 0.2f;
    params->accel_delay = 1;
    params->guidance_delay = 2;
    params->launch_sound = 12;
    params->launch_sound_param = 0x40007;
    params->launch_sound_distance = 3.0f;
    MissileSearchWindow = 0.3f;
    MissileWobble = 0.05f;
    Stub(FloatArcTangent2);
    Stub(SetCompanionScale);
    Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return trail; });
  }
  std::vector<float> Direction() { return HostFloats(task->direction, 3); }

  const Ptr<TaskRecord> task = &TaskPool[0], trail = &TaskPool[1], target = &TaskPool[2];
  const Ptr<MissileParams> params = New<MissileParams>();
};

TEST_F(HomingMissile, TheLaunchSpreadsTheHeadingStartsTheSoundAndTheTrailAndMeasuresTheTarget) {
  const auto& spawns =
      Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return trail; });
  // The returned handle is wider than a byte: 0x151 has to come back from sound_slot as 0x51, its
  // low eight bits.
  const auto& sounds = Stub(PlaySoundEffectAtHeld, [](i32, i32, Ptr<Vec4>, F32) { return 0x151; });
  Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
  const auto& spreads = Stub(SpreadDirection);
  const auto& centres = Stub(GetObjectCenter);
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  task->spawn_target = object;
  InitHomingMissileTask(task);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateHomingMissileTask.pc);
  EXPECT_EQ(task->hit_routine.Load().pc, HomingMissileHit.pc);
  EXPECT_EQ(task->flags, 0x20);
  EXPECT_EQ(task->lifetime, 30);
  EXPECT_EQ(task->speed, GuestFloat(1));
  EXPECT_EQ(task->collision_mode, 3);
  EXPECT_EQ(task->collision_active, 1);
  EXPECT_EQ(task->attached_task, trail);
  EXPECT_EQ(task->sound_slot, 0x51);
  // SpawnTask takes plain 32-bit words, so the fields' addresses are compared as integers. Passing
  // the addresses themselves ties the trail to the missile's own position and rotation.
  const i32 position = static_cast<i32>((&task->position).address);
  const i32 rotation = static_cast<i32>((&task->rotation).address);
  EXPECT_THAT(spawns, ElementsAre(FieldsAre(0x20, 0, 0, position, rotation, 0, 0, 0, 0, 0)));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(12, 0x40007, &task->position, GuestFloat(3))));
  EXPECT_THAT(spreads, ElementsAre(FieldsAre(&task->direction, &task->direction, GuestFloat(0.1),
                                             GuestFloat(0.2))));
  // The centre goes straight into target_point, which a steering frame later subtracts from the
  // new centre to find how far the object moved.
  EXPECT_THAT(centres, ElementsAre(FieldsAre(&task->target_point, object)));
}

TEST_F(HomingMissile, ItSteersAfterItsDelayTowardTheLeadPointWithinItsTurnRate) {
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  task->spawn_target = object;
  // This is the centre of the frame before. With the new centre at 10 the move is 1 in z, so the
  // stubbed lead point becomes (10, 0, 10).
  PlantFloats(task->target_point, {0, 0, 9, 1});
  Stub(GetObjectCenter, [](Ptr<Vec4> c, Ptr<ObjectRecord>) { PlantFloats(c, {0, 0, 10, 1}); });
  // The lead point lies off the centre by the object's move since the last frame.
  const auto& leads = Stub(PredictIntercept, [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4> centre,
                                                Ptr<Vec4> move, Ptr<Vec4>, i32, F32) {
    PlantFloats(point, {10 * HostFloat(move->z), 0, HostFloat(centre->z), 1});
  });
  const auto& searches = Stub(FindBestTaskTarget);
  Stub(TargetRefHitMask);
  PlantFloats(task->direction, {0, 0, 1, 1});
  task->speed = 1.0f;
  // The remaining life is kept well above 1 so that no frame here reaches the explosion at the end
  // of life.
  task->lifetime = 20;
  task->attached_task = trail;
  std::vector<float> speeds;
  for (i32 frame = 0; frame < 3; ++frame) {
    UpdateHomingMissileTask(task);
    speeds.push_back(HostFloat(task->speed));
    task->lifetime = static_cast<u16>(task->lifetime - 1);
  }
  // With accel_delay at 1 the first frame keeps the launch speed; the next two add 0.5 each and
  // arrive at max_speed, 2.
  EXPECT_THAT(speeds, ElementsAre(1, 1.5, 2));
  ASSERT_EQ(leads.size(), 1u);          // from the frame of age 2
  EXPECT_EQ(std::get<5>(leads[0]), 8);  // at most eight rounds
  // The lead is worked out with 1.5, although the same frame ends at a speed of 2: steering comes
  // before acceleration.
  EXPECT_EQ(std::get<6>(leads[0]), GuestFloat(1.5));
  EXPECT_EQ(searches.size(), 1u);
  // Moved to 2.5 before it steers: the aim (10, 0, 7.5) as a unit vector of weight 0.5 is added
  // to the heading, (0.4, 0, 1.3) before it is made a unit vector again.
  const float n = std::sqrt(0.4f * 0.4f + 1.3f * 1.3f);
  EXPECT_THAT(Direction(), Pointwise(FloatNear(1e-6), {0.4f / n, 0.0f, 1.3f / n}));
  // The test never sets the trail's lifetime, so the 2 comes from the update, which also copies
  // the missile's new position into the trail.
  EXPECT_EQ(trail->lifetime, 2);
  EXPECT_THAT(HostFloats(trail->position), ElementsAre(0, 0, 2.5, 0));
}

TEST_F(HomingMissile, AFreedTargetIsDroppedForAWobbleAndACloseOneEndsBoth) {
  const auto& wobbles = Stub(
      SpreadDirection, [](Ptr<Vec4> out, Ptr<Vec4>, F32, F32) { PlantFloats(out, {1, 0, 0, 1}); });
  // Without a delay the very first update steers, so each call below is a steering frame.
  params->guidance_delay = 0;
  task->lifetime = 20;
  task->trail_previous = target;
  PlantFloats(task->direction, {0, 0, 1, 1});
  PlantFloats(target->position, {0, 0, 6, 1});
  UpdateHomingMissileTask(task);  // moved to (0, 0, 0) + a velocity of 0: 6 away
  EXPECT_EQ(task->target_distance, GuestFloat(6));
  EXPECT_THAT(wobbles, IsEmpty());

  // From z = 1 the target at z = 6 is exactly 5 away, and that distance already counts as close
  // enough to end both.
  PlantFloats(task->position, {0, 0, 1, 1});
  UpdateHomingMissileTask(task);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(target->flags, TaskRecord::kKillRequested);

  // The kill request of the last frame is still set, yet the update goes on to check its target
  // and steer.
  target->slot_number = 0;
  UpdateHomingMissileTask(task);
  EXPECT_EQ(task->trail_previous, nullptr);
  // The output vector is matched against itself, so any address passes. What is fixed is the input
  // heading and MissileWobble for both amounts.
  EXPECT_THAT(wobbles, ElementsAre(FieldsAre(std::get<0>(wobbles[0]), &task->direction,
                                             GuestFloat(0.05), GuestFloat(0.05))));
}

TEST_F(HomingMissile, ItExplodesAtTheEndOfItsLifeUnlessDyingAndOnAHit) {
  std::vector<i32> effects;
  Stub(SpawnEffect,
       [&](i32 id, i32, i32, Ptr<void>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32) {
         effects.push_back(id);
         return Ptr<void>(nullptr);
       });
  Stub(IsEntityRef50or51);
  task->attached_task = trail;
  PlantFloats(task->position, {1, 2, 3, 1});
  // A remaining life of 1 is the last frame, where the missile would explode but for its dying
  // flag.
  task->lifetime = 1;
  task->flags = TaskRecord::kDying;
  UpdateHomingMissileTask(task);
  EXPECT_THAT(effects, IsEmpty());

  task->flags = 0;
  UpdateHomingMissileTask(task);
  EXPECT_THAT(effects, ElementsAre(25));
  EXPECT_THAT(HostFloats(task->impact_position), ElementsAre(1, 2, 3, 1));
  // The end of life also asks for the trail's removal, so that it does not outlive its missile.
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(trail->flags, TaskRecord::kKillRequested);

  task->flags = 0;
  task->contact_mode = 1;
  HomingMissileHit(task);
  // The list keeps growing through the test: the first 25 is from the end of life, and the hit
  // adds 25, 11 and 296 in that order.
  EXPECT_THAT(effects, ElementsAre(25, 25, 11, 296));
}

}  // namespace
}  // namespace lifted
