// The homing tasks' random draws, taken from the library's generator and run through the spread
// and the roll as the game does, with the library's own sines and arc tangents.
#include <cmath>

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/state.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// The generator, worked on the host: each draw's seed.
u32 Next(u32 seed) { return seed * 1103515245u + 12345u; }
u32 After(u32 seed, int draws) {
  while (draws-- > 0) seed = Next(seed);
  return seed;
}

std::vector<float> FromAngles(double pitch, double yaw) {
  return {static_cast<float>(std::cos(pitch) * std::sin(yaw)), static_cast<float>(-std::sin(pitch)),
          static_cast<float>(std::cos(pitch) * std::cos(yaw))};
}
std::vector<float> Unit(std::vector<float> v) {
  const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / n, v[1] / n, v[2] / n};
}

class HomingDraws : public GameTest {
 protected:
  HomingDraws() {
    PlantMathConstants();
    task->slot_number = 1;
    target->slot_number = 2;
    task->spawn_params = params;
    task->scale_factor = 1.0f;
    params->lifetime = 30;
    params->launch_speed = 1.0f;
    params->turn_rate = 0.5f;
    params->max_speed = 2.0f;
    params->spread_a = 0.1f;
    params->spread_b = 0.2f;
    MissileWobble = 0.05f;
    SnapHomingLostSpread = 0.3f;
    Stub(SetCompanionScale);
    Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return trail; });
    Stub(PlaySoundEffectAtHeld);
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
  }
  u32 Seed() { return CurrentReentrancyRecord->random_seed; }
  std::vector<float> Direction() { return HostFloats(task->direction, 3); }

  const Ptr<TaskRecord> task = &TaskPool[0], trail = &TaskPool[1], target = &TaskPool[2];
  const Ptr<MissileParams> params = New<MissileParams>();
};

// From seed 7 the draws give the steps 1, 8, -7 and 10 of the 21 from -10 to 10.
TEST_F(HomingDraws, TheMissileLaunchesSpreadByTwoDrawsAndWobblesByTwoMoreWhenItsTargetIsFreed) {
  CurrentReentrancyRecord->random_seed = 7;
  InitHomingMissileTask(task);
  EXPECT_EQ(Seed(), After(7, 2));
  // A pitch of 0.1 x 1 / 10 and a yaw of 0.2 x 8 / 10 from straight ahead.
  const std::vector<float> launched = FromAngles(0.01, 0.16);
  EXPECT_THAT(Direction(), Pointwise(FloatNear(2e-6), launched));

  task->trail_previous = target;
  target->slot_number = 0;  // the target's slot was freed
  UpdateHomingMissileTask(task);
  EXPECT_EQ(task->trail_previous, nullptr);
  EXPECT_EQ(Seed(), After(7, 4));
  // The wobble turns the heading by 0.05 x -7 / 10 in pitch and 0.05 x 10 / 10 in yaw; half of it
  // is added to the heading.
  const std::vector<float> aim = FromAngles(0.01 - 0.035, 0.16 + 0.05);
  std::vector<float> turned(3);
  for (int i = 0; i < 3; ++i) turned[i] = launched[i] + 0.5f * aim[i];
  EXPECT_THAT(Direction(), Pointwise(FloatNear(2e-6), Unit(turned)));

  // With a target, no draw.
  target->slot_number = 2;
  task->trail_previous = target;
  PlantFloats(target->position, {0, 0, 100, 1});
  UpdateHomingMissileTask(task);
  EXPECT_EQ(Seed(), After(7, 4));
}

// From seed 1 the rolls are 53 then 34, and the scatter's steps -1 and -4.
TEST_F(HomingDraws, TheSnapRollHitsBelowItsChanceAndAMissAtItScattersByTwoDraws) {
  CurrentReentrancyRecord->random_seed = 1;
  params->guidance_param = 54;
  task->spawn_target = target;
  PlantFloats(target->position, {0, 3, 4, 1});
  const auto& hits = Stub(HandleMissileHit);
  target->hit_routine = HandleMissileHit.As<void(Ptr<TaskRecord>, i32)>();
  target->contact_kind = 5;

  SteerSnapHomingTask(task);
  EXPECT_EQ(Seed(), After(1, 1));
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_THAT(hits, ElementsAre(FieldsAre(target, 5)));

  task->flags = 0;
  params->guidance_param = 34;
  PlantFloats(task->direction, {0, 0, 1, 1});
  SteerSnapHomingTask(task);
  EXPECT_EQ(Seed(), After(1, 4));
  EXPECT_EQ(task->spawn_target, nullptr);
  EXPECT_EQ(hits.size(), 1u);
  // Scattered at once by 0.3 x -1 / 10 in pitch and 0.3 x -4 / 10 in yaw.
  EXPECT_THAT(Direction(), Pointwise(FloatNear(2e-6), FromAngles(-0.03, -0.12)));
}

}  // namespace
}  // namespace lifted
