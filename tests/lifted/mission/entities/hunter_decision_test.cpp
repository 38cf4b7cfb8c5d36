// The decisions of the hunter and of the two-stage hunter: effects, sound, target, lock-on,
// motion, and the two-stage hunter's landing.
#include "entity_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs the decision steps of both hunters with search, flight and sound stubbed; the stubs read
// slot, z, chosen and locked when called, so a test steers the next step by changing them. A step
// spawns effects if it is the first, asks for the held sound while it has none, searches for a
// target, runs the attack if allowed, searches again for the lock-on and then flies. The two-stage
// hunter also checks whether to land and ends with the weapon motion.
struct HunterDeciding : EntityFixture {
  HunterDeciding() {
    // Adding the row to 200 makes the stored effect show where it came from: row 16 is kept as
    // 216.
    effects = &Stub(SpawnEntityEffectId, [](Ptr<EntityRecord>, i32, i32 row) { return 200 + row; });
    sounds = &Stub(PlaySoundEffectAtHeld, [this](i32, i32, Ptr<Vec4>, F32) { return slot; });
    Stub(DispatchObjectKind);
    Stub(RandomNext, [] { return 1 << 14; });
    Stub(ResolveTargetRef);
    // The hunter sits at the origin and other objects at 10 along x, so a change of z between
    // steps is the movement of the target.
    Stub(GetObjectCenter, [this](Ptr<Vec4> centre, Ptr<ObjectRecord> o) {
      PlantFloats(centre, {o == Object(0) ? 0.0 : 10.0, 0, o == Object(0) ? 0.0 : z, 2});
    });
    searches = &Stub(FindBestObjectByScore,
                     [this](Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32 exclusions,
                            Ptr<ObjectRecord>, Ptr<ObjectRecord>, u32, F32, F32, F32) {
                       // Only the lock-on excludes objects beyond the sides.
                       return exclusions > 0x7 ? locked : chosen;
                     });
    // The 0x10 marks that the flight ran. It comes back as the result of the hunter's step and is
    // then kept in previous_requests.
    drives = &Stub(StepEntityFlight, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
      e->requests = e->requests | 0x10;
    });
    entity->drive_routine = EntityRoutine(StepEntityFlight.pc);
    entity->held_sound = 80;
    entity->weapon = 1;
    const Ptr<SpawnParameters> spawn = Spawn(0);
    spawn->attached_effect = 5;
    spawn->second_effect = 0;
    spawn->drive_sound = 12;
    spawn->drive_sound_volume = 3;
    spawn->drive_sound_priority = 1;
    spawn->drive_sound_range = GuestFloat(90.0);
    spawn->options = 0x0004;
    spawn->weapon_envelopes[1]->range = 300;
    spawn->weapon_envelopes[1]->pitch_limit = -2;
    spawn->weapon_envelopes[1]->yaw_limit = 3;
    // Each kind of hunter has its own angle unit: the pitch limit of -2 becomes -1.0 for the
    // hunter and -0.5 for the two-stage hunter.
    HunterEnvelopeUnit = GuestFloat(0.5);
    TwoStageEnvelopeUnit = GuestFloat(0.25);
    Object(0)->unk8E = 0x1;
    entity->aim_pitch = GuestFloat(0.125);
    entity->yaw = GuestFloat(1.5);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  i32 slot = 7;
  double z = 0;
  Ptr<ObjectRecord> chosen = nullptr, locked = nullptr;
  const Calls<Ptr<EntityRecord>, i32, i32>* effects;
  const Calls<i32, i32, Ptr<Vec4>, F32>* sounds;
  const Calls<Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
              u32, F32, F32, F32>* searches;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* drives;
};

TEST_F(HunterDeciding, TheFirstStepSpawnsItsEffectsAndTheSoundIsHeldUntilItHasASlot) {
  // 80 stands for no sound, so this answer leaves held_sound at 80 and the next step asks again.
  // Slot 7 ends the asking, which is why three steps make two sound calls.
  slot = 80;  // refused
  // second_effect is 0, which spawns nothing, so this 9 has to survive the step.
  entity->effects[1] = 9;
  EXPECT_EQ(StepHunterDecision(entity, Object(0)), 0x10u);
  EXPECT_THAT(*effects, ElementsAre(FieldsAre(entity, 5, 16)));
  EXPECT_EQ(entity->effects[0], 216);
  EXPECT_EQ(entity->effects[1], 9);
  // The second argument holds the volume in its low part and the priority from bit 16 up.
  EXPECT_THAT(*sounds,
              ElementsAre(FieldsAre(12, 3 | 1 << 16, &Object(0)->position, GuestFloat(90.0))));
  // Past a state_timer of 0 the effects are not spawned again, while the sound is still asked for.
  entity->state_timer = 1;
  slot = 7;
  StepHunterDecision(entity, Object(0));
  StepHunterDecision(entity, Object(0));
  EXPECT_EQ(effects->size(), 1u);
  EXPECT_EQ(sounds->size(), 2u);
  EXPECT_EQ(entity->held_sound, 7);
  EXPECT_EQ(entity->requests, 0);
  EXPECT_EQ(entity->previous_requests, 0x10);
  EXPECT_EQ(drives->size(), 3u);
}

TEST_F(HunterDeciding, TheLockOnSearchesTheWeaponsEnvelopeAndTracksATargetThatStays) {
  chosen = Object(1);
  locked = Object(2);
  entity->state_timer = 1;
  StepHunterDecision(entity, Object(0));
  ASSERT_EQ(searches->size(), 2u);
  // Bit 2 of the options lets the lock-on take objects of bit 12; bit 13 stays excluded.
  const auto& lock = (*searches)[1];
  EXPECT_EQ(std::get<3>(lock), 0x2001u);
  EXPECT_EQ(std::get<4>(lock), nullptr);
  // The target chosen by the first search is handed on to the lock-on search.
  EXPECT_EQ(std::get<5>(lock), Object(1));
  EXPECT_EQ(std::get<6>(lock), 0u);
  EXPECT_EQ(std::get<7>(lock), GuestFloat(300.0));
  // The limits come from the envelope of weapon 1: -2 * 0.5 and 3 * 0.5.
  EXPECT_EQ(std::get<8>(lock), GuestFloat(-1.0));
  EXPECT_EQ(std::get<9>(lock), GuestFloat(1.5));
  EXPECT_THAT(HostFloats(std::get<1>(lock)), ElementsAre(0.125, 1.5, 0, 1));
  EXPECT_EQ(entity->locked_target, Object(2));
  // A new lock starts at 0 frames, and the centre of its target is stored for the difference taken
  // on the next step.
  EXPECT_EQ(entity->locked_frames, 0);
  EXPECT_THAT(HostFloats(&entity->last_target_centre), ElementsAre(10, 0, 0, 2));

  // The target stays: its movement over the frame is kept, and the frames are counted to 255.
  entity->target_hold_countdown = 0;
  z = 4;
  entity->locked_frames = 254;
  StepHunterDecision(entity, Object(0));
  StepHunterDecision(entity, Object(0));
  // The first of these steps sees a movement of 4 along z and the second sees none, so 0 is left.
  // The w of 2 is carried over, not subtracted.
  EXPECT_THAT(HostFloats(&entity->target_displacement), ElementsAre(0, 0, 0, 2));
  // 254 becomes 255 on the first step and is held there on the second. A wrap to 0 would look like
  // a new lock.
  EXPECT_EQ(entity->locked_frames, 255);
  EXPECT_EQ(entity->previous_locked_target, nullptr);

  locked = nullptr;
  StepHunterDecision(entity, Object(0));
  EXPECT_EQ(entity->locked_target, nullptr);
  EXPECT_EQ(entity->previous_locked_target, Object(2));
  EXPECT_EQ(entity->locked_frames, 0);
}

TEST_F(HunterDeciding, TheAttackRunsOnlyWhileAllowedBeforeTheLockOn) {
  const auto& attacks = Stub(FlightThink);
  entity->attack_routine = EntityRoutine(FlightThink.pc);
  entity->state_timer = 1;
  StepHunterDecision(entity, Object(0));
  EXPECT_THAT(attacks, IsEmpty());
  entity->flag_bits = kAttackFlag;
  // Dropping the earlier names leaves the step with the attack as the only one in the order
  // checked below.
  ForgetStubCalls();
  StepHunterDecision(entity, Object(0));
  EXPECT_THAT(attacks, ElementsAre(FieldsAre(entity, Object(0))));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("GetObjectCenter", "FindBestObjectByScore", "FlightThink",
                          "GetObjectCenter", "FindBestObjectByScore", "StepEntityFlight"));
}

// Prepares a two-stage hunter that has not landed: part 1 is still locked and bit 54 is set. The
// array needs room for 12 parts because the landing writes to part 11. The timer of 1 keeps the
// first-step effects out of the way.
struct TwoStageHunter : HunterDeciding {
  TwoStageHunter() {
    Object(0)->parts = NewBytes(12 * 256).As<ModelPart>();
    Object(0)->parts.Load()[1]->animation_locked = 1;
    motions =
        &Stub(UpdateWeaponPartMotion, [](Ptr<EntityRecord>, Ptr<ObjectRecord>) { return 77; });
    pairs = &Stub(SpawnObjectEffectPair);
    entity->state_timer = 1;
    entity->flag_bits = kFlagBit54 | 1;
    Spawn(0)->most_hit_points = 100;
  }
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* motions;
  const Calls<Ptr<ObjectRecord>, i32, i32, F32>* pairs;
};

TEST_F(TwoStageHunter, BelowHalfItsHitPointsItLandsOnceForGood) {
  entity->hit_points = 50;
  // The result is that of the weapon motion, whereas the hunter's own step returns its requests.
  EXPECT_EQ(StepTwoStageHunterDecision(entity, Object(0)), 77);
  EXPECT_EQ(entity->kind_bytes[0], 0);
  EXPECT_EQ(std::get<8>((*searches)[1]), GuestFloat(-0.5));  // its own angle unit
  // The comparison is strict: 50 is not below half of 100, and 49 is.
  entity->hit_points = 49;
  StepTwoStageHunterDecision(entity, Object(0));
  EXPECT_EQ(entity->kind_bytes[0], 2);
  EXPECT_EQ(drives->size(), 2u);  // the flight ran on the landing step too
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x18A8C0u);
  EXPECT_EQ(entity->attack_routine.Load().pc, 0x18D0D8u);
  EXPECT_EQ(Object(0)->parts.Load()[1]->animation_locked, 0);
  EXPECT_EQ(Object(0)->parts.Load()[11]->left_out, 1);
  // The landing swaps bit 54 for bit 58 and leaves bit 0 as it was.
  EXPECT_EQ(entity->flag_bits & (kFlagBit54 | kFlagBit58 | 1), kFlagBit58 | 1);
  EXPECT_THAT(*pairs, ElementsAre(FieldsAre(Object(0), 50, 50, GuestFloat(0.0))));
  EXPECT_EQ(entity->previous_requests, 0x10);
  EXPECT_EQ(motions->size(), 2u);
  entity->hit_points = 10;
  // The landing stored a routine address that has no stub in this test, so it is cleared before
  // the next step. At 10 points no second effect pair appears, as the stage of 2 keeps the landing
  // from repeating.
  entity->drive_routine = nullptr;
  StepTwoStageHunterDecision(entity, Object(0));
  EXPECT_EQ(pairs->size(), 1u);
}

TEST_F(TwoStageHunter, AMostOfNoHitPointsNeverLandsAndLandedItTakesWeaponOneForNought) {
  // Half of 0 is 0, and 0 hit points are not below it, so even an entity with nothing left stays
  // in its first stage.
  Spawn(0)->most_hit_points = 0;
  entity->hit_points = 0;
  StepTwoStageHunterDecision(entity, Object(0));
  EXPECT_EQ(entity->kind_bytes[0], 0);
  entity->kind_bytes[0] = 2;
  entity->weapon = 0;
  Spawn(0)->weapon_envelopes[0]->range = 10;
  std::vector<i32> weapons_seen;
  // This stub notes the weapon at the moment of the flight. The lock-on had used weapon 0 with its
  // range of 10, so the change to weapon 1 falls between the search and the flight.
  Stub(StepEntityFlight,
       [&](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { weapons_seen.push_back(e->weapon); });
  StepTwoStageHunterDecision(entity, Object(0));
  EXPECT_EQ(std::get<7>(searches->back()), GuestFloat(10.0));  // searched with weapon 0
  EXPECT_THAT(weapons_seen, ElementsAre(1));
}

}  // namespace
}  // namespace lifted
