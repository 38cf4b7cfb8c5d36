// Launched tasks: the launchers' aim, spread and flight time, the plain projectile's frames, and
// the impact that ends them with their linked task.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/common_data.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

class Launch : public TaskTest {
 protected:
  Launch() {
    task->slot_number = 1;
    taskAllocCursor = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->spawn_target = aim;
    PlantFloats(task->position, {1, 2, 3, 1});
    PlantFloats(task->rotation, {0.25, 0.75, 0, 0});
    params->default_lifetime = 40;
    params->base_speed = 5.0f;
    params->range = 30.0f;
    params->speed_spread = 2.0f;
    params->pitch_spread = 0.1f;
    params->yaw_spread = 1.0f;
    params->segment_back = 0.5f;
    PlantFloats(aim->aim_point, {4, 6, 3, 1});
    aim->impact_effect_id = 0x33;
    Stub(VectorToRotation, [this](Ptr<Vec4> rotation, Ptr<Vec4> toward) {
      aimed.push_back(HostFloats(toward));
      PlantFloats(rotation, {0.3, 0.5, 0, 0});
    });
    Stub(AnglesToDirection,
         [](Ptr<Vec4> direction, Ptr<Vec4>) { PlantFloats(direction, {0, 0, 1, 1}); });
    StubDraws({0, 20, 10});
    StubCast(false, 0);
  }

  // RandomNext gives these, then fails the test.
  void StubDraws(std::vector<i32> values) {
    draws = std::move(values);
    drawn = 0;
    Stub(RandomNext, [this] {
      EXPECT_LT(drawn, draws.size());
      return drawn < draws.size() ? draws[drawn++] : 0;
    });
  }

  void StubCast(bool hit, double distance) {
    Stub(CastTaskSegment,
         [this, hit, distance](Ptr<TaskRecord> t, Ptr<F32> at, F32 length, F32 back) {
           casts.emplace_back(HostFloat(length), HostFloat(back));
           t->segment_hit = hit ? 1 : 0;
           if (hit) *at = GuestFloat(distance);
           return hit ? 1 : 0;
         });
  }

  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<LaunchParams> params = New<LaunchParams>();
  const Ptr<LaunchAim> aim = New<LaunchAim>();
  std::vector<std::vector<float>> aimed;
  std::vector<std::pair<float, float>> casts;
  std::vector<i32> draws;
  size_t drawn = 0;
};

TEST_F(Launch, AimsSpreadsAndSetsTheFlightFromThreeDraws) {
  LaunchTaskA(task);
  EXPECT_EQ(drawn, 3u);
  EXPECT_THAT(aimed, ElementsAre(ElementsAre(3, 4, 0, 1)));
  // Draws 0, 20 and 10: the lowest speed, the highest pitch and the yaw as aimed.
  EXPECT_EQ(task->speed, GuestFloat(3));
  EXPECT_NEAR(HostFloat(task->rotation->x), -0.2f, 1e-6);
  EXPECT_EQ(task->rotation->y, GuestFloat(0.5));
  EXPECT_THAT(casts, ElementsAre(FieldsAre(30, 0.5)));
  EXPECT_EQ(task->lifetime, 10);
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 3, 1));
  EXPECT_EQ(task->impact_effect, 0x33u);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateLaunchedTaskA.pc);
  EXPECT_EQ(task->hit_routine.Load().pc, HandleLaunchedTaskImpact.pc);
  EXPECT_EQ(task->second_pass_routine.Load().pc, 0u);
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
}

// The aim vector is one VU0 subtraction: the difference of magnitudes far apart is rounded toward
// zero in single precision, and a pattern that is no number counts as the largest float.
TEST_F(Launch, TheAimVectorIsOneVectorUnitSubtraction) {
  std::vector<u32> toward_bits;
  Stub(VectorToRotation, [&](Ptr<Vec4> rotation, Ptr<Vec4> toward) {
    for (const Ptr<F32> lane : {&toward->x, &toward->y, &toward->z, &toward->w}) {
      const F32 value = *lane;
      toward_bits.push_back(value.bits);
    }
    PlantFloats(rotation, {0.3, 0.5, 0, 0});
  });
  task->position->x = F32::FromBits(0x35800000);  // 2^-20
  aim->aim_point->x = F32::FromBits(0x53800000);  // 2^40
  aim->aim_point->y = F32::FromBits(0x7FC00000);
  LaunchProjectileC(task);
  EXPECT_THAT(toward_bits, ElementsAre(0x537FFFFFu, 0x7F7FFFFEu, 0u, 0x3F800000u));
}

TEST_F(Launch, TheVariantsDifferOnlyInTheirUpdate) {
  LaunchTaskB(task);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateLaunchedTaskB.pc);
  StubDraws({0, 20, 10});
  LaunchTaskC(task);
  EXPECT_EQ(task->update_routine.Load().pc, UpdateLaunchedTaskC.pc);
  EXPECT_EQ(task->lifetime, 10);
}

TEST_F(Launch, TheProjectileLaunchersInstallTheirOwnRoutines) {
  const std::tuple<Fn<void(Ptr<TaskRecord>)>, u32, u32> members[] = {
      {LaunchProjectileA, UpdatePulsingProjectile.pc, ExplodeProjectile.pc},
      {LaunchProjectileB, UpdateAnimatedProjectile.pc, HandleLaunchedTaskImpact.pc},
      {LaunchProjectileC, UpdateStretchingProjectile.pc, ExplodeStretchingProjectile.pc},
      {LaunchProjectileD, UpdateAimedShotTask.pc, AimedShotTaskHit.pc}};
  Stub(PrintFormat);
  for (const auto& [launch, update, hit] : members) {
    StubDraws({0, 20, 10});
    launch(task);
    EXPECT_EQ(task->update_routine.Load().pc, update);
    EXPECT_EQ(task->hit_routine.Load().pc, hit);
    EXPECT_EQ(task->lifetime, 10);
    EXPECT_EQ(task->speed, GuestFloat(3));
  }
}

TEST_F(Launch, TheFourthProjectileTracesItsSlotEvenWithoutAnAim) {
  std::vector<i32> traced;
  Stub(PrintFormat, [&](Ptr<char> format, VarArgs rest) {
    EXPECT_EQ(format, Ptr<char>(0x4CAEA0));
    traced.push_back(rest.Next<i32>());
    return 0;
  });
  task->slot_number = 0x1F3;
  LaunchProjectileD(task);
  task->spawn_target = nullptr;
  task->lifetime = 0;
  StubDraws({});
  LaunchProjectileD(task);
  EXPECT_THAT(traced, ElementsAre(0x1F3, 0x1F3));
  EXPECT_EQ(task->lifetime, 0);
}

TEST_F(Launch, AnAimOfNoWeightKeepsTheSpawnRotation) {
  aim->aim_point->w = F32::FromBits(0x00000001);  // exponent 0: counts as zero
  StubDraws({10, 10, 0});
  LaunchTaskA(task);
  EXPECT_THAT(aimed, IsEmpty());
  EXPECT_EQ(task->speed, GuestFloat(5));
  EXPECT_EQ(task->rotation->x, GuestFloat(0.25));
  EXPECT_EQ(task->rotation->y, GuestFloat(-0.25));
}

TEST_F(Launch, NoAimLeavesTheTaskAsSpawned) {
  task->spawn_target = nullptr;
  task->lifetime = 7;
  StubDraws({});
  LaunchTaskA(task);
  EXPECT_EQ(task->lifetime, 7);
  EXPECT_EQ(task->update_routine.Load().pc, 0u);
  EXPECT_TRUE(casts.empty());
}

TEST_F(Launch, TheChildIsSpawnedAtTheAimedRotationBeforeTheDraws) {
  const Ptr<TaskDescriptor> table = New<TaskDescriptor>(8);
  TaskDescriptors = table;
  descriptor->child_kind = 6;
  std::vector<float> child_rotation;
  size_t draws_before = 99;
  const Ptr<TaskRecord> child = &TaskPool[1];
  Stub(SpawnTask, [&](i32 kind, i32, i32, i32 position, i32 rotation, i32, i32, i32, i32, i32) {
    EXPECT_EQ(kind, 6);
    EXPECT_EQ(static_cast<u32>(position), Ptr<Vec4>(&task->position).address);
    child_rotation = HostFloats(Ptr<Vec4>(static_cast<u32>(rotation)));
    draws_before = drawn;
    return child;
  });
  LaunchTaskA(task);
  EXPECT_EQ(draws_before, 0u);
  EXPECT_THAT(child_rotation, ElementsAre(-0.3f, 0.5f, 0, 0));
  EXPECT_EQ(task->linked_task, child);
}

struct FlightCase {
  double speed;
  bool hit;
  double distance;
  u16 lifetime;
};

TEST_F(Launch, TheFlightLastsTheRangeOrUntilTheHit) {
  const FlightCase cases[] = {
      {3, false, 0, 10},  {3, true, 7, 2},
      {3, true, 0.5, 2},  {3, true, 40, 10},
      {3, true, 29, 10},  {0, false, 0, 40},
      {0, true, 1, 40},   {-0.0, true, 1, 2},
      {-3, false, 0, 40}, {0.01, false, 0, 3000 % 65536},
  };
  params->speed_spread = 0.0f;
  params->pitch_spread = 0.0f;
  params->yaw_spread = 0.0f;
  for (const FlightCase& c : cases) {
    params->base_speed = GuestFloat(c.speed);
    StubDraws({0, 0, 0});
    StubCast(c.hit, c.distance);
    LaunchTaskA(task);
    EXPECT_EQ(task->lifetime, c.lifetime) << c.speed << " " << c.hit << " " << c.distance;
  }
  params->range = 0.5f;  // shorter than a frame: 0 with or without a hit
  params->base_speed = 3.0f;
  StubDraws({0, 0, 0});
  StubCast(true, 0.1);
  LaunchTaskA(task);
  EXPECT_EQ(task->lifetime, 0);
}

TEST_F(Launch, ACountBeyondSixteenBitsKeepsItsLowHalf) {
  params->speed_spread = 0.0f;
  params->base_speed = 0.0001f;  // 300000 frames: 0x493E0
  StubDraws({0, 0, 0});
  LaunchTaskA(task);
  EXPECT_EQ(task->lifetime, 0x93E0);
}

class LaunchedA : public TaskTest {
 protected:
  LaunchedA() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->lifetime = 5;
    task->scale_factor = 1.5f;
    params->collision_tick = 1;
    PlantFloats(task->position, {0, 0, 0, 1});
    PlantFloats(task->velocity, {1, 2, 3, 9});
    PlantFloats(descriptor->spin, {1, 0, 0});
    PlantFloats(Ptr<void>(0x4D7F28), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    linked->slot_number = 2;
  }

  const Ptr<TaskRecord> task = &TaskPool[0], linked = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<LaunchParams> params = New<LaunchParams>();
};

TEST_F(LaunchedA, ItMovesSpinsCarriesItsChildAndArmsAtItsTick) {
  task->linked_task = linked;
  const auto& lights = Stub(StartTaskAreaEffect);
  UpdateLaunchedTaskA(task);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(task->rotation->x, GuestFloat(1));
  EXPECT_EQ(task->collision_active, 0);
  EXPECT_THAT(HostFloats(linked->position), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(linked->lifetime, 3);
  EXPECT_EQ(linked->scale_factor, GuestFloat(1.5));
  EXPECT_THAT(lights, IsEmpty());

  task->spawn_flags = TaskRecord::kPlainSpawn;
  descriptor->light_strength = 2.0f;
  PlantFloats(task->rotation, {2.5, 0, 0, 0});
  UpdateLaunchedTaskA(task);  // the tick before this update is 1
  EXPECT_EQ(task->collision_mode, 1);
  EXPECT_EQ(task->collision_active, 1);
  EXPECT_EQ(task->rotation->x, GuestFloat(-2.5));
  EXPECT_EQ(task->sequence_tick, 2);
  EXPECT_THAT(lights, ElementsAre(FieldsAre(task, Ptr<F32>(&task->colour->x), 1, GuestFloat(2))));
}

// The move is one VU0 addition: magnitudes far apart round toward zero in single precision, and a
// pattern that is no number counts as the largest float.
TEST_F(LaunchedA, TheMoveIsOneVectorUnitAddition) {
  PlantFloats(task->position, {0x1p40, 0, 3, 7});
  task->position->y = F32::FromBits(0x7FC00000);
  PlantFloats(task->velocity, {-0x1p-20, 0, -1, 9});
  UpdateLaunchedTaskA(task);
  EXPECT_THAT(FloatBits(task->position),
              ElementsAre(0x537FFFFFu, 0x7F7FFFFFu, 0x40000000u, 0x40E00000u));
}

TEST_F(LaunchedA, ItsLastFrameStillMovesThenEndsItAndItsChild) {
  task->linked_task = linked;
  task->lifetime = 1;
  task->trail_previous = Ptr<TaskRecord>(9);
  UpdateLaunchedTaskA(task);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(linked->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(linked->lifetime, 0);
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(task->trail_previous, Ptr<TaskRecord>(nullptr));
  task->lifetime = 0;  // unlimited still ends: 0 is below 2
  task->flags = 0;
  task->trail_previous = Ptr<TaskRecord>(9);
  UpdateLaunchedTaskA(task);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(task->trail_previous, Ptr<TaskRecord>(9));
}

class Impact : public TaskTest {
 protected:
  Impact() {
    task->slot_number = 1;
    task->spawn_params = params;
    task->side = 2;
    task->owner = 1;
    task->linked_task = linked;
    linked->slot_number = 2;
    *Ptr<i16>(0x44F380) = 77;
  }

  struct Spawned {
    i32 id;
    u32 rotation, options;
    i32 mode;
  };

  std::vector<Spawned>& StubEffects() {
    Stub(SpawnEffect, [this](i32 id, i32 side, i32 owner, Ptr<void>, Ptr<Vec4> at,
                             Ptr<Vec4> rotation, Ptr<Vec4>, Ptr<Vec4>, i32 options) {
      EXPECT_EQ(side, 2);
      EXPECT_EQ(owner, 1);
      EXPECT_EQ(at, &task->impact_position);
      const i32 mode = options ? *Ptr<i32>(static_cast<u32>(options) + 0x40) : -1;
      effects.push_back({id, rotation.address, static_cast<u32>(options), mode});
      return Ptr<void>(nullptr);
    });
    return effects;
  }

  std::vector<i32> Ids() const {
    std::vector<i32> ids;
    for (const Spawned& s : effects) ids.push_back(s.id);
    return ids;
  }

  const Ptr<TaskRecord> task = &TaskPool[0], linked = &TaskPool[1];
  const Ptr<LaunchParams> params = New<LaunchParams>();
  std::vector<Spawned> effects;
};

TEST_F(Impact, AnEntityOrTaskContactSpawnsTheHitEffectOrTheDefault) {
  StubEffects();
  params->hit_effect_id = 5;
  task->impact_effect = 0x44;
  HandleLaunchedTaskImpact(task, 1);
  params->hit_effect_id = 0;
  task->linked_task = nullptr;
  task->flags = 0;
  HandleLaunchedTaskImpact(task, 3);
  params->hit_effect_id = -1;
  task->flags = 0;
  HandleLaunchedTaskImpact(task, 3);
  EXPECT_THAT(Ids(), ElementsAre(5, 77, 77));
  EXPECT_EQ(effects[0].rotation, Ptr<Vec4>(&task->rotation).address);
  EXPECT_EQ(effects[0].options, 0u);
  EXPECT_EQ(linked->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
}

TEST_F(Impact, OtherContactsSpawnTheTasksOwnEffectAndTheTargetEffects) {
  const auto& large = Stub(IsEntityRef50or51, [](i32 kind, i32) { return kind == 1 ? 1 : 0; });
  StubEffects();
  task->impact_effect = 0x10044;  // the low half is the id
  task->contact_mode = 1;
  task->target_kind = 2;
  task->target_index = 0xF3;
  HandleLaunchedTaskImpact(task, 2);
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_THAT(Ids(), ElementsAre(0x44, 0xB, 0x128));
  EXPECT_EQ(effects[1].mode, 4);
  EXPECT_EQ(effects[2].mode, 1);
  EXPECT_NE(effects[1].options, 0u);
  EXPECT_EQ(effects[2].rotation, Ptr<Vec4>(&task->rotation).address);
  EXPECT_THAT(large, ElementsAre(FieldsAre(2, 0xF3)));

  effects.clear();
  task->target_kind = 1;
  task->impact_effect = 0x10000;  // a zero low half still calls, with id 0
  SpawnImpactEffects(task);
  EXPECT_THAT(Ids(), ElementsAre(0, 0x129));
  EXPECT_EQ(effects[1].rotation, 0u);
  EXPECT_EQ(effects[1].mode, 1);

  effects.clear();
  task->impact_effect = 0;
  task->contact_mode = 2;  // no target
  SpawnImpactEffects(task);
  EXPECT_TRUE(effects.empty());
}

TEST_F(Impact, AKillWithoutALinkLeavesTheLinkWordsAlone) {
  task->linked_task = nullptr;
  task->trail_previous = Ptr<TaskRecord>(5);
  KillTaskWithLinked(task);
  EXPECT_EQ(task->trail_previous, Ptr<TaskRecord>(5));
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  linked->flags = TaskRecord::kDying;
  task->linked_task = linked;
  KillTaskWithLinked(task);  // already killed: only the link goes
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
  EXPECT_EQ(linked->flags, TaskRecord::kDying);
}

}  // namespace
}  // namespace lifted
