// The pulsing projectile: its flight, its companion's pulsing scale, and its explosion.

#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/game_mode.h"
#include "task_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Follows a projectile and the companion task it carries, whose scale swells and snaps back, up to
// their end. UpdatePulsingProjectile moves and spins the task, arms its collision and passes
// place, lifetime and scale on to the companion; when the lifetime runs out it ends both without
// effects. ExplodeProjectile is the other end, for hits, and chooses its effects by contact mode,
// hit detail and target kind. The fixture links the two tasks in the first pool slots, and
// StubEffects records what is spawned.
class Pulsing : public TaskTest {
 protected:
  Pulsing() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->spawn_params = params;
    task->linked_task = companion;
    task->lifetime = 5;
    task->scale_factor = 1.5f;
    task->side = 2;
    task->owner = 1;
    companion->slot_number = 2;
    companion->descriptor = companion_descriptor;
    PlantFloats(task->velocity, {1, 0, 0, 0});
    PlantFloats(task->position, {0, 0, 0, 1});
    PlantFloats(descriptor->spin, {0.5, 0, 0});
    PlantFloats(descriptor->scale_end, {2, 3, 4, 5});  // the companion's scale factors
    PlantFloats(companion_descriptor->scale_start, {1, 1, 1, 1});
    PlantFloats(companion_descriptor->scale_middle, {11, 21, 31, 1});
    PlantFloats(Ptr<void>(0x4D7FB8), {3, 6, -3, 6, 3, 6, -3, 6, 3, 6, -3, 6});
    params->collision_tick = 0;
  }

  struct Spawned {
    i32 id;
    u32 rotation;
    i32 mode;
  };

  void StubEffects() {
    Stub(SpawnEffect, [this](i32 id, i32 side, i32 owner, Ptr<void>, Ptr<Vec4> at,
                             Ptr<Vec4> rotation, Ptr<Vec4>, Ptr<Vec4>, i32 options) {
      // These checks run on every recorded spawn, so a wrong side, owner or place fails in
      // whichever test caused it.
      EXPECT_EQ(side, 2);
      EXPECT_EQ(owner, 1);
      EXPECT_EQ(at, &task->impact_position);
      effects.push_back(
          {id, rotation.address, options ? *Ptr<i32>(static_cast<u32>(options) + 0x40) : -1});
      return Ptr<void>(nullptr);
    });
  }

  std::vector<i32> Ids() const {
    std::vector<i32> ids;
    for (const Spawned& s : effects) ids.push_back(s.id);
    return ids;
  }

  const Ptr<TaskRecord> task = &TaskPool[0], companion = &TaskPool[1];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  const Ptr<TaskDescriptor> companion_descriptor = New<TaskDescriptor>();
  const Ptr<LaunchParams> params = New<LaunchParams>();
  std::vector<Spawned> effects;
};

TEST_F(Pulsing, TheCompanionsScalePulsesInElevenFrames) {
  // With t the frame's remainder by 11, over 10, x, y and z are (start + t * (middle - start)) *
  // scale_end. Frame 10 has t = 1, so x = 11 * 2 = 22; 0xFFFFFFFF leaves 3 when taken as unsigned,
  // so x = (1 + 0.3 * 10) * 2 = 8.
  const std::pair<u32, std::vector<float>> cases[] = {
      {0, {2, 3, 4, 5}},
      {11, {2, 3, 4, 5}},
      {10, {22, 63, 124, 5}},
      {0xFFFFFFFF, {8, 21, 40, 5}},  // remainder 3: t = 0.3
  };
  for (const auto& [frame, expected] : cases) {
    BattleFrameCounter = frame;
    SetCompanionScale(task, companion);
    EXPECT_THAT(HostFloats(companion->scale),
                testing::Pointwise(testing::FloatNear(1e-5f), expected))
        << frame;
  }
  // Without a descriptor there are no scales to blend, so the companion takes the task's own
  // scale.
  companion->descriptor = nullptr;
  PlantFloats(task->scale, {7, 8, 9, 6});
  SetCompanionScale(task, companion);
  EXPECT_THAT(HostFloats(companion->scale), ElementsAre(7, 8, 9, 6));
  SetCompanionScale(task, Ptr<TaskRecord>(nullptr));
}

TEST_F(Pulsing, ItFliesArmsAtItsDelayCarriesItsCompanionAndEndsQuietly) {
  UpdatePulsingProjectile(task);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(1, 0, 0, 1));
  EXPECT_EQ(task->rotation->x, GuestFloat(0.5));
  // The collision tick is 0, so the first frame already arms the task.
  EXPECT_EQ(task->collision_active, 1);
  EXPECT_THAT(HostFloats(companion->position), ElementsAre(1, 0, 0, 1));
  EXPECT_EQ(companion->lifetime, 3);
  EXPECT_EQ(companion->scale_factor, GuestFloat(1.5));
  StubEffects();
  task->lifetime = 1;
  UpdatePulsingProjectile(task);
  EXPECT_THAT(HostFloats(companion->position), ElementsAre(1, 0, 0, 1));  // left behind
  EXPECT_EQ(task->flags, TaskRecord::kKillRequested);
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
  EXPECT_TRUE(effects.empty());
}

TEST_F(Pulsing, AContactHitSpawnsOnlyItsOwnEffect) {
  StubEffects();
  task->impact_effect = 0x40;
  task->contact_mode = 1;
  for (const i32 detail : {1, 3}) {
    // A task already marked for its end would give 0, so each round starts with clear flags.
    task->flags = 0;
    EXPECT_EQ(ExplodeProjectile(task, detail), 1);
  }
  EXPECT_THAT(Ids(), ElementsAre(195, 195));
  EXPECT_EQ(effects[0].rotation, Ptr<Vec4>(&task->rotation).address);
  EXPECT_EQ(companion->flags, TaskRecord::kKillRequested);
  // The task no longer refers to a companion that was told to end, since that slot can later be
  // handed to another task.
  EXPECT_EQ(task->linked_task, Ptr<TaskRecord>(nullptr));
}

TEST_F(Pulsing, OtherHitsSpawnTheImpactAndTargetEffects) {
  StubEffects();
  Stub(IsEntityRef50or51, [](i32 kind, i32) { return kind == 1 ? 1 : 0; });
  task->impact_effect = 0x18040;  // a low half of 0x8040 is a negative id
  task->contact_mode = 1;
  task->target_kind = 2;
  ExplodeProjectile(task, 0);
  // Read as a signed 16-bit value, the low half 0x8040 is -32704.
  EXPECT_THAT(Ids(), ElementsAre(static_cast<i16>(0x8040), 11, 296));
  EXPECT_EQ(effects[1].mode, 4);
  EXPECT_EQ(effects[2].mode, 1);
  effects.clear();
  task->flags = 0;
  task->target_kind = 1;
  task->impact_effect = 0;
  EXPECT_EQ(ExplodeProjectile(task, 2), 1);
  // An impact_effect of 0 spawns no impact effect, which leaves the target effect alone.
  EXPECT_THAT(Ids(), ElementsAre(297));
  EXPECT_EQ(effects[0].rotation, 0u);
  effects.clear();
  task->contact_mode = 2;
  EXPECT_EQ(ExplodeProjectile(task, 2), 0);  // already ending
  // Contact mode 2 brings no target effect, and impact_effect is still 0.
  EXPECT_TRUE(effects.empty());
}

}  // namespace
}  // namespace lifted
