// The frame of one entity: its routines in order, its counters, and the way of a dying entity.
#include "entity_fixture.h"
#include "lifted/flow/results/ledger.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The state, motion and animation routines are stubs at made-up addresses, so their order can be
// read from the call names F_00190300, F_00190310 and F_00190320.
struct Tick : EntityFixture {
  Tick() {
    Stub(DistanceXZ, [](Ptr<Vec4>, Ptr<Vec4>) { return GuestFloat(12.5); });
    Stub(state, [this](Ptr<EntityRecord> e, Ptr<ObjectRecord> o) {
      EXPECT_EQ(e, entity);
      EXPECT_EQ(o, Object(0));
      // Mimics a handler that switches state during its own call: it replaces the handler and
      // clears the timer.
      if (new_state) e->state_handler = EntityState(0x190400);
      if (new_state) e->state_timer = 0;
    });
    Stub(per_frame);
    Stub(flagged);
    Stub(SpawnEffectId238ForObject);
    Stub(SpawnEffectId219ForObject);
    Stub(StopSoundSlot);
    Stub(LastAttackerPlayer, [this](Ptr<ObjectRecord>) { return attacker; });
    destroys = &Stub(DestroyMissionEntity, [](Ptr<EntityRecord> e, i32) {
      e->life_flags = e->life_flags | EntityRecord::kDying;
      // An unusual value, so a test can see when TickMissionEntity passes on the result of the
      // destruction.
      return 9;
    });
    entity->state_handler = EntityState(state.pc);
    entity->motion_routine = per_frame;
    entity->animation_routine = flagged;
    entity->flag_bits = kStateEnabled;
    Object(0)->model_id = 0x21;
    PlantFloats(Object(0)->position, {1, 2, 3, 1});
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const EntityRoutine state{0x190300};
  const EntityRoutine per_frame{0x190310};
  const Fn<void(Ptr<ObjectRecord>)> flagged{0x190320};
  bool new_state = false;
  i32 attacker = 2;
  const Calls<Ptr<EntityRecord>, i32>* destroys;
};

TEST_F(Tick, TheRoutinesRunInOrderAndTheStateTimerCountsUpToItsEnd) {
  entity->chosen_target = Object(1);
  // One below the largest signed 16-bit value: the first tick reaches 0x7FFF and the second must
  // stay there, since a wrap would make the timer negative.
  entity->state_timer = 0x7FFE;
  entity->largest_damage = 40;
  entity->largest_damage_source = 0x4001;
  EXPECT_EQ(TickMissionEntity(entity), 0);
  // The target distance is refreshed before the state handler runs, so the handler sees this
  // frame's value.
  EXPECT_THAT(StubCallNames(), ElementsAre("DistanceXZ", "F_00190300", "F_00190310", "F_00190320"));
  EXPECT_EQ(entity->target_distance, GuestFloat(12.5));
  EXPECT_THAT(HostFloats(entity->tick_position), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(entity->state_timer, 0x7FFF);
  // The largest hit is kept for one frame: the tick clears it and its source after the routines
  // have run.
  EXPECT_EQ(entity->largest_damage, 0);
  EXPECT_EQ(entity->largest_damage_source, 0);
  TickMissionEntity(entity);
  EXPECT_EQ(entity->state_timer, 0x7FFF);
}

TEST_F(Tick, WithoutTheEnableBitNeitherTheStateNorTheFlaggedRoutineRuns) {
  // The motion routine and the state timer do not depend on this bit, so both still advance.
  entity->flag_bits = 0;
  entity->target_distance = GuestFloat(3.0);
  TickMissionEntity(entity);
  EXPECT_THAT(StubCallNames(), ElementsAre("F_00190310"));
  EXPECT_EQ(entity->target_distance, GuestFloat(3.0));  // no target: kept
  EXPECT_EQ(entity->state_timer, 1);
}

TEST_F(Tick, ANewStateKeepsItsClearedTimerForTheFrame) {
  new_state = true;
  entity->state_timer = 7;
  TickMissionEntity(entity);
  // Had the tick counted as usual, this would be 1; the count is skipped when the handler changed
  // during the frame, so a new state begins at 0.
  EXPECT_EQ(entity->state_timer, 0);
}

TEST_F(Tick, TheResetMarkBringsTheObjectBackOnce) {
  // Bit 0x0004 is taken off and 0x0002 stays. The mark is cleared in the same tick, so a later one
  // does not repeat this.
  Object(0)->flags = 0x0006;
  entity->flag_bits = kStateEnabled | kResetMark;
  TickMissionEntity(entity);
  EXPECT_EQ(Object(0)->flags, 0x0002);
  EXPECT_EQ(entity->flag_bits & kResetMark, 0u);
}

TEST_F(Tick, TheEffectCountdownsSpawnOnEveryFrameTheyRunIncludingTheLast) {
  // A counter of n gives n effects: stun 1 spawns on the first tick, flinch 2 on the first and
  // second, and the third tick spawns nothing.
  entity->stun_timer = 1;
  entity->flinch = 2;
  TickMissionEntity(entity);
  TickMissionEntity(entity);
  TickMissionEntity(entity);
  std::vector<std::string> effects;
  for (const std::string& name : StubCallNames()) {
    if (name.starts_with("SpawnEffect")) effects.push_back(name);
  }
  EXPECT_THAT(effects, ElementsAre("SpawnEffectId238ForObject", "SpawnEffectId219ForObject",
                                   "SpawnEffectId219ForObject"));
  EXPECT_EQ(entity->stun_timer, 0);
  EXPECT_EQ(entity->flinch, 0);
}

TEST_F(Tick, ADyingEntityIsRemovedOnTheTickAfterItsCountdownAndItsLinksGoWithIt) {
  // Declared with a second argument that the record's field type lacks, so the test can also see
  // the value passed along with the entity.
  const Fn<void(Ptr<EntityRecord>, u64)> finaliser(0x190330);
  const auto& finals = Stub(finaliser);
  entity->finaliser = Fn<void(Ptr<EntityRecord>)>(finaliser.pc);
  entity->linked_parts[0] = Entity(1);
  entity->linked_parts[1] = Entity(2);
  entity->life_flags = EntityRecord::kDying;
  entity->destruction_countdown = 3;
  entity->held_sound = 5;
  RemovedEntityCount = 4;
  // Three ticks bring the countdown from 3 to 0 without finishing the entity; the fourth finds it
  // at 0 and removes it.
  for (i32 n = 0; n < 3; ++n) TickMissionEntity(entity);
  EXPECT_THAT(finals, IsEmpty());
  EXPECT_EQ(entity->life_flags & EntityRecord::kDead, 0);
  TickMissionEntity(entity);
  // The value still holds sound 5 and the dying bit without the dead bit, so the finaliser runs
  // before the sound is released and the entity is marked dead.
  EXPECT_THAT(finals,
              ElementsAre(FieldsAre(entity, kStateEnabled | u64{5} << 8 | EntityRecord::kDying)));
  EXPECT_EQ(entity->life_flags & EntityRecord::kDead, EntityRecord::kDead);
  // Linked entities are destroyed with mode 0, not with a mode of their own.
  EXPECT_THAT(*destroys, ElementsAre(FieldsAre(Entity(1), 0), FieldsAre(Entity(2), 0)));
  EXPECT_EQ(entity->held_sound, 80);
  EXPECT_EQ(RemovedEntityCount, 5);
  // The tally is indexed by the last attacker's player, 2, and then by the object's model, 0x21.
  EXPECT_EQ(ObjectTally->pool2[2][0x21], 1);
}

TEST_F(Tick, AWreckStaysInPlayCountedAndTalliedAndIsNotFinishedAgain) {
  Spawn(0)->options = SpawnParameters::kStaysAsWreck;
  entity->life_flags = EntityRecord::kDying;
  attacker = 1;
  // No countdown was set, so this first tick already finishes the entity.
  TickMissionEntity(entity);
  EXPECT_EQ(entity->life_flags & EntityRecord::kDead, 0);
  EXPECT_NE(entity->flag_bits & kLeftAsWreck, 0u);
  EXPECT_NE(entity->flag_bits & kWreckFinished, 0u);
  EXPECT_EQ(Object(0)->unk8E, 0x5001);
  EXPECT_EQ(RemovedEntityCount, 1);
  EXPECT_EQ(ObjectTally->pool2[1][0x21], 1);
  // kWreckFinished guards the second tick: a wreck keeps its dying bit, and without the guard it
  // would be counted as removed again on each frame.
  TickMissionEntity(entity);
  EXPECT_EQ(RemovedEntityCount, 1);
}

TEST_F(Tick, AnEntityThatLeavesTheAreaIsDestroyedWhenItsSpawnAsks) {
  // The object stands at 1, 2, 3, past the upper bound on all axes. Leaving the area has no effect
  // until the spawn's option is set; then the spawn's mode 6 is handed on and the tick returns the
  // result of the destruction.
  PlantFloats(mission->bounds_max, {0, 0, 0});
  PlantFloats(mission->bounds_min, {-1, -1, -1});
  Spawn(0)->destruction_mode = 6;
  EXPECT_EQ(TickMissionEntity(entity), 0);
  EXPECT_THAT(*destroys, IsEmpty());
  Spawn(0)->options = SpawnParameters::kDestroyedOutsideArea;
  EXPECT_EQ(TickMissionEntity(entity), 9);
  EXPECT_THAT(*destroys, ElementsAre(FieldsAre(entity, 6)));
}

}  // namespace
}  // namespace lifted
