// The proximity burst: a carrier that splits in four near its target.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The stubs hand out a carrier and four split tasks, and the test sets the measured distance
// itself. Calling the update by hand with a chosen lifetime stands for the pool's countdown.
class Proximity : public GameTest {
 protected:
  Proximity() {
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 position, i32 angles, i32, i32, i32 side,
                           i32 owner, i32 damage) {
      EXPECT_EQ(a1, i32(Ptr<void>(&definition->task_parameters).address));
      EXPECT_EQ(std::tie(a2, side, owner, damage),
                std::make_tuple(i32(target.address), -1, 2, 0x4000));
      spawned.push_back({kind, position, HostFloats(Ptr<Vec4>(u32(angles)))});
      // The carrier is the first entry logged. The first split makes the size 2, and 2 - 2 picks
      // split 0.
      const Ptr<TaskRecord> task = kind == 3 ? carrier : splits + i32(spawned.size() - 2);
      // The splits' sequence tick is checked against the 9 planted at 0x22 in this parameter
      // block, so the task must carry its address.
      task->spawn_params = Ptr<void>(u32(a1));
      return task;
    });
    Stub(GetObjectCenter,
         [](Ptr<Vec4> centre, Ptr<ObjectRecord>) { PlantFloats(centre, {0, 0, 0, 1}); });
    // The second variant measures with a stand-in of the game's distance routines.
    Stub(DistanceXZ, [this](Ptr<Vec4> from, Ptr<Vec4> to) {
      // The distance has to run from the target's centre to the carrier's present position, not to
      // the effect's.
      EXPECT_THAT(HostFloats(from), ElementsAre(0, 0, 0, 1));
      EXPECT_EQ(to, &carrier->position);
      return GuestFloat(distance);
    });
    *Ptr<u32>(0x4D9714) = DistanceXZ.pc;
    effect->definition = definition.As<u16>();
    effect->side = -1;
    effect->owner = 2;
    effect->damage = Ptr<void>(0x4000);
    effect->spawn_word = target.address;
    definition->task_kind = 3;
    definition->second_task_kind = 4;
    definition->third_task_kind = 1;  // the second variant
    definition->count = 1;
    // The range in which the carrier splits: 20 is outside it and 9.5 inside.
    definition->spread = 10.0f;
    *Ptr<u16>(Ptr<void>(&definition->task_parameters).address + 0x22) = 9;
    // Any slot number but 0 marks the carrier as still there; the end of the first test clears it.
    carrier->slot_number = 1;
    carrier->speed = 3.0f;
    PlantFloats(carrier->rotation, {1, 1, 0, 1});
    // Offsets of the second variant; bounds 2 / -2 for x and 3 / -3 for y with steps of 4 and 6.
    PlantFloats(Ptr<Vec4>(0x45D4F0), {2, 0, 0, 0, -4, 0, 0, 0, 0, 3, 0, 0, 0, -5, 0, 0});
    // Each angle that leaves its bounds is moved by one whole step. 1 + 2 = 3 is above 2, so 4
    // comes off and -1 remains; 1 - 5 = -4 is below -3, so 6 is added and 2 remains.
    PlantFloats(Ptr<F32>(0x4D85E8), {2, 4, -2, 4, 3, 6, -3, 6});
    PlantFloats(Ptr<F32>(0x4D9708), {0, 0.5});
  }
  struct Spawned {
    i32 kind, position;
    std::vector<float> angles;
  };
  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  const Ptr<ObjectRecord> target = New<ObjectRecord>();
  const Ptr<TaskRecord> carrier = New<TaskRecord>();
  const Ptr<TaskRecord> splits = New<TaskRecord>(4);
  const Calls<Ptr<EffectRecord>, i32>& sounds = Stub(PlayEffectSound);
  const Calls<Ptr<TaskRecord>, i32>& kills = Stub(KillTask);
  std::vector<Spawned> spawned;
  double distance = 20;
};

TEST_F(Proximity, TheCarrierSplitsInFourOnTheLastUpdateOnceItIsNearItsTarget) {
  EXPECT_EQ(ProximityBurstEffectStart(effect), 2);  // a count below 2 counts as 2
  EXPECT_EQ(effect->carrier, carrier);
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(effect, 0)));
  EXPECT_EQ(spawned[0].position, i32(Ptr<Vec4>(&effect->position).address));
  effect->lifetime = 1;  // as the pool leaves it for the last update
  ProximityBurstEffectUpdate(effect);
  // Raising the lifetime back to 2 carries the effect past the next countdown, so it measures
  // again on the following update.
  EXPECT_EQ(effect->lifetime, 2);  // out of range: it waits
  distance = 9.5;
  effect->lifetime = 2;
  ProximityBurstEffectUpdate(effect);  // in range, but not the last update
  // Both conditions must hold together: near the target and on the last update. Only the carrier
  // has been spawned so far.
  EXPECT_EQ(spawned.size(), 1u);
  effect->lifetime = 1;
  ProximityBurstEffectUpdate(effect);
  ASSERT_EQ(spawned.size(), 5u);
  // 1 + 2 folds down to -1, 1 - 4 up to 1; 1 + 3 to -2, 1 - 5 up to 2.
  EXPECT_THAT(spawned[1].angles, ElementsAre(-1, 1, 0, 1));
  EXPECT_THAT(spawned[2].angles, ElementsAre(1, 1, 0, 1));
  EXPECT_THAT(spawned[3].angles, ElementsAre(1, -2, 0, 1));
  EXPECT_THAT(spawned[4].angles, ElementsAre(1, 2, 0, 1));
  for (i32 i = 1; i < 5; ++i) {
    EXPECT_EQ(spawned[i].kind, 4);
    EXPECT_EQ(spawned[i].position, i32(Ptr<Vec4>(&carrier->position).address));
    // The splits fly at half the carrier's speed: 3 * 0.5 = 1.5.
    EXPECT_EQ(HostFloat(splits[i - 1]->speed), 1.5);
    EXPECT_EQ(splits[i - 1]->sequence_tick, 9);
  }
  EXPECT_THAT(kills, ElementsAre(FieldsAre(carrier, 0)));
  // After the split the lifetime is not raised again, so the pool's next countdown frees the
  // effect.
  EXPECT_EQ(effect->lifetime, 1);

  // A carrier that is gone ends the effect first.
  carrier->slot_number = 0;
  ProximityBurstEffectUpdate(effect);
  EXPECT_EQ(effect->lifetime, 0);
}

TEST_F(Proximity, WithoutATargetNothingIsMeasured) {
  effect->spawn_word = 0;
  // The fixture's stub insists on the target's address, so a plainer one takes its place for a
  // spawn without a target.
  Stub(SpawnTask, [this](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return carrier; });
  ProximityBurstEffectStart(effect);
  effect->lifetime = 1;
  ProximityBurstEffectUpdate(effect);
  // With nothing to approach there is no waiting: the lifetime stays at 1 and the effect runs out.
  EXPECT_EQ(effect->lifetime, 1);
  EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("GetObjectCenter")));
  Stub(SpawnTask);
  const Ptr<EffectRecord> none = New<EffectRecord>();
  none->definition = definition.As<u16>();
  // When no carrier can be spawned the start returns 0 and installs no update, which would have no
  // task to follow.
  EXPECT_EQ(ProximityBurstEffectStart(none), 0);
  EXPECT_FALSE(none->first_routine.Load());
}

}  // namespace
}  // namespace lifted
