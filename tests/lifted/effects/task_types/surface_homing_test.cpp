// The surface homing task: its launch, its guidance, its probe and its vertical motion.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/collision.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// The parameters keep the speed steady: no acceleration, and a delay longer than the life. The
// wrap tables act beyond 10 either way, so the small angles used here pass unchanged.
class SurfaceHoming : public GameTest {
 protected:
  SurfaceHoming() {
    task->slot_number = 1;
    task->spawn_params = params;
    params->lifetime = 60;
    params->launch_speed = 5.0f;
    params->max_speed = 3.0f;
    params->turn_rate = 0.5f;
    params->acceleration = 0.0f;
    params->accel_delay = 100;
    PlantFloats(&SurfaceTurnWrap, {10, 20, -10, 20});
    PlantFloats(&SurfaceYawWrap, {10, 20, -10, 20});
    // In order: the lower edge of the band around the surface, the height below which the task
    // climbs, its climb step and cap, then the step and cap for free flight.
    PlantFloats(&SurfaceMotionConstants, {-2, -1, 0.5, 1, 0.25, 1});
    FreeFlightPitch = 0.5f;
  }
  // The probe meets the surface at this level (plus one), or nothing.
  void Surface(bool met, double y) {
    // The level is captured by value because the stub outlives this call. The task takes 1 off the
    // reported end point, so adding 1 here makes the stored level equal y. The 9 is the code it
    // should keep.
    Stub(SweepSegmentAgainstObjects, [=](Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4> end, F32) {
      PlantFloats(end, {0, y + 1, 0, 1});
      SweepWork()->hit = met ? 1 : 0;
      return met ? 9 : 0;
    });
  }
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<MissileParams> params = New<MissileParams>();
  const Ptr<SurfaceWords> words = task.As<SurfaceWords>();
};

// The launch speed of 5 is cut to the maximum of 3 before the velocity is built. The sound handle
// 0x107 is stored as slot 7.
TEST_F(SurfaceHoming, TheLaunchIsCappedSpreadAndHeardAndTheFirstFrameOnlyCounts) {
  Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
  const auto& spreads = Stub(SpreadDirection);
  Stub(PlaySoundEffectAtHeld, [](i32, i32, Ptr<Vec4>, F32) { return 0x107; });
  InitSurfaceHomingTask(task);
  EXPECT_EQ(task->speed, GuestFloat(3));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 3, 1));
  EXPECT_EQ(spreads.size(), 1u);
  EXPECT_EQ(task->sound_slot, 7);
  EXPECT_EQ(task->flags, 0x20);
  EXPECT_EQ(task->collision_mode, 3);
  EXPECT_EQ(task->hit_routine.Load().pc, HandleMissileHit.pc);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateSurfaceHomingTask.pc);

  // The first update raises the tick from 0 to 1 and does nothing else: no probe and no movement,
  // although the velocity is 3.
  const auto& probes = Stub(SweepSegmentAgainstObjects);
  UpdateSurfaceHomingTask(task);
  EXPECT_EQ(task->sequence_tick, 1);
  EXPECT_THAT(probes, IsEmpty());
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 0, 0, 0));
}

TEST_F(SurfaceHoming, TheYawTurnsPartOfTheWayToTheLeadPoint) {
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  task->spawn_target = target;
  // Starting at tick 1 skips the frame that merely counts, so this update already guides.
  task->sequence_tick = 1;
  PlantFloats(task->velocity, {0, 0, 1, 1});
  Surface(false, -100);
  Stub(GetObjectCenter, [](Ptr<Vec4> c, Ptr<ObjectRecord>) { PlantFloats(c, {4, 0, 4, 1}); });
  const auto& leads = Stub(PredictIntercept, [](Ptr<Vec4> p, Ptr<Vec4>, Ptr<Vec4> c, Ptr<Vec4>,
                                                Ptr<Vec4>, i32, F32) { VectorCopy(p, c); });
  Stub(FloatArcTangent2, [](F32 y, F32 x) { return y - x; });  // tells its arguments
  // The prediction receives 8 for this parameter of 20.
  params->guidance_param = 20;
  UpdateSurfaceHomingTask(task);
  ASSERT_EQ(leads.size(), 1u);
  EXPECT_EQ(std::get<5>(leads[0]), 8);
  EXPECT_THAT(HostFloats(&words->target_centre), ElementsAre(4, 0, 4, 1));
  // The aim (4, 0, 3) from the moved position: 4 − 3 = 1, half of it turned.
  EXPECT_EQ(task->rotation->y, GuestFloat(0.5));
  // A finished target is no longer led, so the number of predictions stays at one.
  target->flags = ObjectRecord::kFinished;
  UpdateSurfaceHomingTask(task);
  EXPECT_EQ(leads.size(), 1u);
}

TEST_F(SurfaceHoming, TheProbeFindsTheLevelAndTheTaskIsHeldToItOrFliesFree) {
  task->sequence_tick = 1;
  PlantFloats(task->position, {0, 10, 0, 1});
  task->rotation->x = 0.25f;

  // The level is stored even when nothing is met. The vertical speed rises by 0.25, and the pitch
  // goes a quarter of the way to its goal: 0.25 + 0.25 × 0.25 = 0.3125.
  Surface(false, 3);  // nothing met: free flight, climbing and easing toward 0.5
  task->velocity->y = -0.5f;
  UpdateSurfaceHomingTask(task);
  EXPECT_EQ(words->near_surface, 0u);
  EXPECT_EQ(words->surface_level, GuestFloat(3));
  EXPECT_EQ(task->velocity->y, GuestFloat(-0.25));
  EXPECT_EQ(task->rotation->x, GuestFloat(0.3125));
  // 0.9 + 0.25 would be 1.15.
  task->velocity->y = 0.9f;
  UpdateSurfaceHomingTask(task);
  EXPECT_EQ(task->velocity->y, GuestFloat(1));  // held at its cap

  struct Case {
    double level, vy, expected_vy, expected_y;
  };
  // h = y − level: at most −1 accelerates; below 0 closes by half; 0 and above sits on it.
  const Case cases[] = {{11.5, 0.25, 0.75, 10},
                        {11.5, 0.75, 1, 10},
                        {10.5, 0, 0.25, 10},
                        {10, 3, 0, 10},
                        {9, 3, 0, 9}};
  for (const Case& c : cases) {
    PlantFloats(task->position, {0, 10, 0, 1});
    PlantFloats(task->velocity, {0, 0, 0, 0});
    task->velocity->y = GuestFloat(c.vy);
    // The stored level and the probe's answer agree, so the outcome does not depend on which of
    // them the frame reads.
    words->surface_level = GuestFloat(c.level);
    Surface(true, c.level);
    // The frame adds the velocity before it measures the height, so starting lower by vy makes h
    // come out from exactly 10.
    task->position->y = GuestFloat(10.0 - c.vy);  // moved by the velocity first
    task->rotation->x = 0.25f;
    UpdateSurfaceHomingTask(task);
    EXPECT_EQ(words->near_surface, 1u) << c.level;
    EXPECT_EQ(words->probe_code, 9);
    EXPECT_EQ(task->velocity->y, GuestFloat(c.expected_vy)) << c.level;
    EXPECT_EQ(task->position->y, GuestFloat(c.expected_y)) << c.level;
    EXPECT_EQ(task->rotation->x, GuestFloat(0.125));
  }
  // The probe does meet a surface here, but h = 10 − 13 = −3 lies under the band's edge of −2, so
  // the task counts as flying free.
  Surface(true, 13);  // 3 below the surface: outside the band
  PlantFloats(task->position, {0, 10, 0, 1});
  UpdateSurfaceHomingTask(task);
  EXPECT_EQ(words->near_surface, 0u);
}

// The horizontal speed is √(36 + 64) = 10, twice the maximum, so x and z are halved to 3 and 4.
// The direction is that velocity over its length of 5.
TEST_F(SurfaceHoming, TheHorizontalSpeedIsCappedAndTheDirectionFollowsTheVelocity) {
  task->sequence_tick = 1;
  Surface(false, -100);
  // With no surface met the free-flight climb would add to y; a lift of 0 keeps the vertical part
  // out of the expected values.
  SurfaceMotionConstants->free_lift = 0.0f;
  params->max_speed = 5.0f;
  PlantFloats(task->velocity, {6, 0, 8, 1});
  UpdateSurfaceHomingTask(task);
  EXPECT_THAT(HostFloats(task->velocity, 3), Pointwise(FloatNear(1e-6), {3.0f, 0.0f, 4.0f}));
  EXPECT_NEAR(HostFloat(task->speed), 5.0f, 1e-6);
  EXPECT_THAT(HostFloats(task->direction), Pointwise(FloatNear(1e-6), {0.6f, 0.0f, 0.8f, 1.0f}));
}

}  // namespace
}  // namespace lifted
