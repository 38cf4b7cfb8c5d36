// The salvo: its aim, its shots, its end and its burst.
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The salvo reads its timing from its parameters and its effect words from the spawn target.
// Spawned ids are collected in order, and the null returned for each shows that the salvo runs
// without a live effect.
class Salvo : public GameTest {
 protected:
  Salvo() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->spawn_target = source;
    params->lifetime = 40;
    params->start_speed = 2.0f;
    params->speed_factor = 0.5f;
    params->first_shot = 5;
    params->shots = 2;
    params->arm_frame = 3;
    source->fire_effect = 0x44;
    source->end_effect = 0x55;
    Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
    Stub(SpawnEffect,
         [this](i32 id, i32, i32, Ptr<void>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32) {
           effects.push_back(id);
           return Ptr<void>(nullptr);
         });
  }
  std::vector<i32> effects;
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<SalvoParams> params = New<SalvoParams>();
  const Ptr<ShotEffects> source = New<ShotEffects>();
};

// One nonzero component of the aim point is enough to make it count. The turned pitch is stored
// negated, 0.5 as −0.5, while the yaw is kept. The launch velocity is the direction times the
// start speed of 2.
TEST_F(Salvo, ItFacesItsAimPointOnlyWhenItHasOne) {
  const auto& turns =
      Stub(VectorToRotation, [](Ptr<Vec4> r, Ptr<Vec4>) { PlantFloats(r, {0.5, 1, 0, 0}); });
  PlantFloats(task->rotation, {0.25, 0.75, 0, 0});
  InitSalvoTask(task);
  EXPECT_THAT(turns, IsEmpty());
  EXPECT_THAT(HostFloats(task->rotation, 2), ElementsAre(0.25, 0.75));
  EXPECT_EQ(task->collision_active, 1);
  EXPECT_EQ(task.As<SalvoWords>()->shots_left, 2);
  EXPECT_EQ(task->fire_effect, 0x44u);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 2, 1));
  source->aim_point->y = 1.0f;
  InitSalvoTask(task);
  EXPECT_EQ(turns.size(), 1u);
  EXPECT_THAT(HostFloats(task->rotation, 2), ElementsAre(-0.5, 1));

  // Without a source record the set-up returns before installing its update routine, so the
  // cleared field stays null.
  task->spawn_target = nullptr;
  task->update_routine = nullptr;
  InitSalvoTask(task);
  EXPECT_EQ(task->update_routine.Load().pc, 0u);
}

// Shots fall on multiples of four that are not before frame 5: frame 4 is too early, 8 and 12 use
// up both shots, and 16 finds none left.
TEST_F(Salvo, ItShootsEveryFourthFrameFromItsFirstShotFrameArmsAndEnds) {
  const auto& shots = Stub(LaunchSubShot);
  InitSalvoTask(task);
  std::vector<i32> shot_frames;
  for (i32 elapsed = 0; elapsed < 20; ++elapsed) {
    // The frame number is worked out as the full lifetime minus what remains, so the test moves
    // time by setting the lifetime.
    task->lifetime = static_cast<u16>(40 - elapsed);
    const size_t before = shots.size();
    UpdateSalvoTask(task);
    if (shots.size() > before) shot_frames.push_back(elapsed);
    if (elapsed == 3) EXPECT_EQ(task->collision_mode, 3);
  }
  EXPECT_THAT(shot_frames, ElementsAre(8, 12));
  EXPECT_EQ(task.As<SalvoWords>()->shots_left, 0);
  EXPECT_THAT(effects, IsEmpty());
  // The last frame of life spawns the end effect, which none of the earlier frames did.
  task->lifetime = 1;
  UpdateSalvoTask(task);
  EXPECT_THAT(effects, ElementsAre(0x55));
}

// Both outcomes are stubbed and leave the task untouched, so one task can take all six hits.
TEST_F(Salvo, AHitOfKindOneOrThreeEndsItAndAnyOtherBurstsItsShotsLeft) {
  const auto& ends = Stub(EndSalvoTaskOnHit);
  const auto& bursts = Stub(BurstSalvoTask);
  for (const i32 kind : {1, 3}) SalvoTaskHit(task, kind);
  for (const i32 kind : {0, 2, 4, 5}) SalvoTaskHit(task, kind);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_EQ(bursts.size(), 4u);
}

TEST_F(Salvo, ABurstSpawnsItsEffectsEndsAndFiresEveryShotLeft) {
  // The burst depends on the shot count and the fire effect that the set-up stores.
  InitSalvoTask(task);
  Stub(IsEntityRef50or51);
  const auto& spreads = Stub(RandomSpreadAngles);
  Stub(TargetRefHitMask);
  Stub(FindBestTarget, [](Ptr<Vec4>, Ptr<F32>, u32, i32, i32, F32, F32, F32) { return 0x99u; });
  SalvoBurstPitchSpread = 0.25f;
  task->contact_mode = 1;
  BurstSalvoTask(task);
  // Effect 57 comes first, the strike effects follow because of the contact mode, and the two
  // remaining shots come last.
  EXPECT_THAT(effects, ElementsAre(57, 11, 296, 0x44, 0x44));
  EXPECT_EQ(spreads.size(), 2u);
  EXPECT_EQ(std::get<2>(spreads[0]), GuestFloat(0.25));
  // The count is lowered once more by the test that ends the loop, 2, 1, 0, −1. The second burst
  // below starts from −1 and must fire nothing, so the loop has to test for more than zero, not
  // for nonzero.
  EXPECT_EQ(task.As<SalvoWords>()->shots_left, -1);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  effects.clear();
  task->contact_mode = 0;
  BurstSalvoTask(task);
  EXPECT_THAT(effects, ElementsAre(57));
}

}  // namespace
}  // namespace lifted
