// Weapon bursts: their timing, their draws, each kind of volley and the weapon that destroys its
// carrier.
#include "entity_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/render/animation/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives StepWeaponBurst from slot 1 with fixed centres, a fixed draw and a table of volley
// handlers. A burst here has two volleys three steps apart, so it lasts six steps. The shots are
// stubbed, and the tests read their part, muzzle, aim point and target from the recorded calls.
struct Burst : EntityFixture {
  Burst() {
    shots = &Stub(SpawnEntityEffectInGroup);
    draws = &Stub(RandomNext, [this] { return draw; });
    Stub(GetObjectCenter, [this](Ptr<Vec4> centre, Ptr<ObjectRecord> o) {
      if (o == Object(0))
        PlantFloats(centre, {1, 2, 3, 1});
      else
        PlantFloats(centre, {10, 20, 30, 1});
    });
    // The handler is looked up by weapon kind: 1 fires at a target, 3 from the linked parts and 4
    // with a cycling variant. Kinds 0 and 5 share the aimed volley, and kind 5 also destroys the
    // carrier.
    WeaponKindHandlers[0] = 0x180EF0;
    WeaponKindHandlers[1] = 0x181120;
    WeaponKindHandlers[3] = 0x181174;
    WeaponKindHandlers[4] = 0x1811F0;
    WeaponKindHandlers[5] = 0x180EF0;
    entity->weapon = 1;
    Spawn(0)->bursts[1]->counts[0] = 2;
    Spawn(0)->bursts[1]->counts[1] = 2;
    Spawn(0)->bursts[1]->interval = 3;
  }
  // The defaults describe a volley of two shots of definition 77 from muzzle 4, with a cooldown of
  // 9 and two prediction passes. Tests change just the kind, start, target, motion and count.
  i32 Step(u32 kind, i32 start = 1, Ptr<ObjectRecord> target = nullptr, Ptr<Vec4> motion = nullptr,
           i32 count = 2) {
    return StepWeaponBurst(entity, Object(0), target, motion, kind, 0, 4, count, 77, 9, 2, data,
                           start);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<void> data = NewBytes(16);
  i32 draw = 0;
  const Calls<Ptr<EntityRecord>, i32, i32, i32, Ptr<Vec4>, Ptr<ObjectRecord>, Ptr<void>>* shots;
  const Calls<>* draws;
};

TEST_F(Burst, VolleysFallOnMultiplesOfTheIntervalAndTheLastStepArmsTheCooldown) {
  std::vector<i32> results;
  std::vector<size_t> volleys;
  for (i32 n = 0; n < 6; ++n) {
    // Only the first step asks for a start; the burst then runs on its own countdown.
    results.push_back(Step(1, n == 0 ? 1 : 0, Object(1)));
    volleys.push_back(shots->size());
  }
  EXPECT_THAT(results, ElementsAre(0, 0, 0, 0, 0, 1));
  // The countdown goes from 6 to 1 over the steps and a volley falls where it is a multiple of 3,
  // so at 6 and 3, in the first and fourth steps.
  EXPECT_THAT(volleys, ElementsAre(2, 2, 2, 4, 4, 4));
  EXPECT_EQ(entity->weapon_cooldown, 9);
  EXPECT_EQ(entity->volleys_in_burst, 2);
  // The length is drawn once, at the start, even though equal counts leave a single possible
  // length.
  EXPECT_EQ(draws->size(), 1u);
  // The target volley's muzzles move on by the volleys already fired.
  EXPECT_THAT(*shots, ElementsAre(FieldsAre(entity, 0, 77, 4, nullptr, Object(1), data),
                                  FieldsAre(entity, 0, 77, 5, nullptr, Object(1), data),
                                  FieldsAre(entity, 0, 77, 5, nullptr, Object(1), data),
                                  FieldsAre(entity, 0, 77, 6, nullptr, Object(1), data)));
  // The cooldown holds back a new burst, and clears the fired bit.
  EXPECT_EQ(Step(1), 0);
  EXPECT_EQ(entity->weapon_cooldown, 8);
  EXPECT_EQ(entity->burst_countdown, 0);
  EXPECT_EQ(entity->feedback_flags & 0x04, 0);
}

TEST_F(Burst, TheDrawPicksTheCountBetweenTheTwoBytesFromTheFirst) {
  Spawn(0)->bursts[1]->counts[0] = 5;
  Spawn(0)->bursts[1]->counts[1] = 2;  // a spread of four: 5 to 8
  Spawn(0)->bursts[1]->interval = 1;
  // The draw is taken modulo 4 << 14 and shifted down by 14. So 3 << 14 adds 3 to the first count
  // and gives 8, while (4 << 14) + 7 wraps to 7, adds 0 and gives 5.
  for (const auto& [drawn, length] : {std::pair{0, 5}, {3 << 14, 8}, {(4 << 14) + 7, 5}}) {
    draw = drawn;
    entity->burst_countdown = 0;
    entity->weapon_cooldown = 0;
    Step(1, 1, Object(1));
    // One less than the length, because the step that starts the burst already counts as its
    // first.
    EXPECT_EQ(entity->burst_countdown, length - 1) << drawn;
  }
  EXPECT_EQ(draws->size(), 3u);
  // Both counts 0: one step, in which 1 is no multiple of 3; the cooldown is armed all the same.
  Spawn(0)->bursts[1]->counts[0] = 0;
  Spawn(0)->bursts[1]->counts[1] = 0;
  Spawn(0)->bursts[1]->interval = 3;
  entity->burst_countdown = 0;
  const size_t before = shots->size();
  EXPECT_EQ(Step(1, 1, Object(1)), 1);
  EXPECT_EQ(shots->size(), before);
  EXPECT_EQ(draws->size(), 3u);
}

TEST_F(Burst, ASlotOutOfRangeDisabledOrOutOfItsModeStartsNothing) {
  entity->weapon = 5;
  entity->burst_countdown = 4;
  entity->feedback_flags = 0x04;
  // A slot out of range leaves the step before it touches the burst or the fired bit, unlike the
  // disabled slot below, which clears the countdown and the cooldown.
  EXPECT_EQ(Step(1), 0);
  EXPECT_EQ(entity->burst_countdown, 4);
  EXPECT_EQ(entity->feedback_flags, 0x04);
  entity->weapon = 1;
  // The disabling bits start at 0x04 for slot 0, so slot 1 has 0x08.
  entity->weapon_flags = 0x08;  // slot 1 disabled
  entity->weapon_cooldown = 3;
  EXPECT_EQ(Step(1), 0);
  EXPECT_EQ(entity->burst_countdown, 0);
  EXPECT_EQ(entity->weapon_cooldown, 0);
  entity->weapon_flags = 0;
  // Each of these kinds needs its own action mode. In mode 0 it starts nothing; in the paired mode
  // the six-step burst starts and stands at 5 after its first step.
  for (const auto& [kind, mode] : {std::pair{2u, 11}, {6u, 21}, {9u, 21}, {10u, 24}, {11u, 26}}) {
    entity->action_mode = 0;
    EXPECT_EQ(Step(kind), 0);
    EXPECT_EQ(entity->burst_countdown, 0) << kind;
    entity->action_mode = static_cast<i8>(mode);
    WeaponKindHandlers[kind < 10 ? kind : 0] = 0x181120;
    Step(kind, 1, Object(1));
    EXPECT_EQ(entity->burst_countdown, 5) << kind;
    entity->burst_countdown = 0;
  }
  // Five draws for five accepted starts: the refused ones take none, so they do not disturb the
  // random sequence.
  EXPECT_THAT(*draws, testing::SizeIs(5));
}

TEST_F(Burst, AnAimedVolleyWithoutATargetAimsAlongTheAimDirection) {
  WeaponAimDistance = GuestFloat(10.0);
  PlantFloats(entity->aim_direction, {0, 0.5, 1, 1});
  Step(0);
  ASSERT_EQ(shots->size(), 2u);
  const Ptr<Vec4> aim = std::get<4>((*shots)[0]);
  // The turret's centre plus ten times the direction: (1, 2, 3) + 10 x (0, 0.5, 1) = (1, 7, 13),
  // with the last component kept at 1.
  EXPECT_THAT(HostFloats(aim), ElementsAre(1, 7, 13, 1));
  EXPECT_EQ(std::get<3>((*shots)[1]), 5);
  // Both shots of the volley are given the same point by address.
  EXPECT_EQ(std::get<4>((*shots)[1]), aim);
}

TEST_F(Burst, AnAimedVolleyLeadsAMovingTargetAtTheShotsSpeed) {
  DefinitionRecords = NewBytes(100 * 256);
  // The shot's speed is the float at offset 0x24 of its 256-byte definition record, here record
  // 77.
  PlantFloats(DefinitionRecords.Load().As<u8>() + 77 * 256 + 0x24, {2.5});
  const auto& predictions =
      Stub(PredictIntercept, [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32,
                                F32) { PlantFloats(point, {4, 4, 4, 1}); });
  const Ptr<Vec4> motion = NewVector(1, 0, 0);
  Step(0, 1, Object(1), motion);
  ASSERT_EQ(predictions.size(), 1u);
  EXPECT_EQ(std::get<1>(predictions[0]), nullptr);
  EXPECT_THAT(HostFloats(std::get<2>(predictions[0])), ElementsAre(10, 20, 30, 1));
  EXPECT_EQ(std::get<3>(predictions[0]), motion);
  EXPECT_THAT(HostFloats(std::get<4>(predictions[0])), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(std::get<5>(predictions[0]), 2);
  EXPECT_EQ(std::get<6>(predictions[0]), GuestFloat(2.5));
  EXPECT_THAT(HostFloats(std::get<4>((*shots)[0])), ElementsAre(4, 4, 4, 1));
  // Dropping the burst by hand before its last step means the cooldown was never armed, so the
  // next call can start at once.
  entity->burst_countdown = 0;
  Step(0, 1, Object(1));  // no motion: the target's centre
  EXPECT_THAT(HostFloats(std::get<4>(shots->back())), ElementsAre(10, 20, 30, 1));
}

TEST_F(Burst, PairedPartsShareAMuzzleAndTheCyclingVolleyStepsItsVariant) {
  entity->linked_parts[0] = Entity(1);
  entity->linked_parts[1] = Entity(2);
  // The count of 1 applies to each linked part, so two shots result, one from part 1 and one from
  // part 2, both at muzzle 4.
  Step(3, 1, Object(1), nullptr, 1);
  EXPECT_THAT(*shots, ElementsAre(FieldsAre(entity, 1, 77, 4, nullptr, Object(1), data),
                                  FieldsAre(entity, 2, 77, 4, nullptr, Object(1), data)));
  const auto& variants = Stub(SetSpawnVariant);
  entity->burst_countdown = 0;
  entity->spawn_variant = 4;
  Step(4, 1, Object(1), nullptr, 3);
  // The variant steps once a shot and wraps after 5: 4, 5, 0. The next volley would begin at 1.
  EXPECT_THAT(variants, ElementsAre(FieldsAre(4), FieldsAre(5), FieldsAre(0)));
  EXPECT_EQ(entity->spawn_variant, 1);
  // Without a target nothing is fired, but the volley is counted and the fired bit set.
  entity->burst_countdown = 0;
  const size_t before = shots->size();
  Step(3, 1, nullptr);
  EXPECT_EQ(shots->size(), before);
  EXPECT_EQ(entity->volleys_in_burst, 1);  // a new burst, and its first volley
  EXPECT_EQ(entity->feedback_flags & 0x04, 0x04);
}

TEST_F(Burst, AnExplodingWeaponDestroysItsCarrierAfterTheVolley) {
  Stub(EndEntityWeaponMotion);
  Stub(StepMissionEntity);
  // The handler has to be stored and 1 returned, as for a state that was really entered.
  const auto& states = Stub(SetObjectState, [](Ptr<EntityRecord> e, EntityState h) {
    e->state_handler = h;
    return 1;
  });
  const auto& pairs = Stub(SpawnObjectEffectPair);
  const auto& plays = Stub(PlayAnimation);
  EntityTypeStateTable[3]->death = EntityState(0x190500);
  entity->type = 3;
  entity->hit_points = 50;
  entity->feedback_flags = 0x01;
  Spawn(0)->destruction_mode = 4;
  Spawn(0)->options = 0x20;
  Step(5, 1, Object(1));
  EXPECT_EQ(shots->size(), 2u);
  EXPECT_EQ(entity->life_flags, EntityRecord::kDying);
  // The planted bit 0x01 is gone, and no fired bit is left from the volley either.
  EXPECT_EQ(entity->feedback_flags, 0);
  EXPECT_EQ(entity->hit_points, 0);
  EXPECT_EQ(entity->destruction_countdown, 4);
  EXPECT_THAT(states, ElementsAre(FieldsAre(entity, EntityState(0x190500))));
  EXPECT_THAT(pairs, ElementsAre(FieldsAre(Object(0), 4, -1, F32(0.0f))));
  // Type 3 has a death state, and that takes the place of the death animation.
  EXPECT_THAT(plays, IsEmpty());
  EXPECT_EQ(entity->burst_countdown, 6);  // left as it was
  // A type without a death state plays the death animation by a draw.
  Entity(1)->weapon = 1;
  Entity(1)->type = 4;
  // With no death state for type 4, this draw of 1 << 14 selects animation 29.
  draw = 1 << 14;
  StepWeaponBurst(Entity(1), Object(1), Object(2), nullptr, 5, 1, 0, 1, 77, 9, 2, data, 1);
  EXPECT_THAT(plays, ElementsAre(FieldsAre(Object(1), 29, 30, 0)));
  EXPECT_EQ(draws->size(), 2u);  // the first burst's length, the animation (no counts: no draw)
}

}  // namespace
}  // namespace lifted
