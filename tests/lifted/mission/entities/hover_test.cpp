// The hover craft: its set-up, decision, movement, motions and engine feedback.
#include "entity_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives the hover craft's routines with their callees stubbed. The decision looks for a target,
// runs the attack if allowed, looks for a lock-on, then calls the movement, the feedback and the
// weapon motion in that order. The movement turns request bits into a mode, a direction, a turn
// rate and a vertical speed, and leaves its moving bits in feedback_flags, where the feedback
// reads them to choose sounds and effects. The planted constants are short binary fractions, so
// the results can be compared exactly.
struct Hover : EntityFixture {
  Hover() {
    const Ptr<SpawnParameters> spawn = Spawn(0);
    spawn->turn_acceleration = GuestFloat(0.25);
    spawn->turn_rate_limit = GuestFloat(0.5);
    spawn->drive_damping = GuestFloat(0.5);
    spawn->climb_acceleration = GuestFloat(1.0);
    spawn->climb_speed_limit = GuestFloat(1.5);
    HoverHeadingUpper = GuestFloat(3.0);
    HoverHeadingUpperWrap = GuestFloat(6.0);
    HoverHeadingLower = GuestFloat(-3.0);
    HoverHeadingLowerWrap = GuestFloat(6.0);
    HoverYawOffset = GuestFloat(3.0);
    HoverYawWrap = GuestFloat(6.0);
  }
  const Ptr<EntityRecord> entity = Entity(0);
};

TEST_F(Hover, TheSetUpStartsItsAttachedEffectsAndEndsThemAtTheEnd) {
  StubPending();
  Stub(InitMissionObject);
  const auto& states = Stub(SetObjectState);
  const auto& attached = Stub(SpawnObjectAttachedEffects);
  Spawn(0)->attached_effect = 14;
  SetUpHoverEntity(entity, Object(0));
  // An attached effect of 0 means none: the second set-up still sets the state but spawns nothing.
  Spawn(0)->attached_effect = 0;
  SetUpHoverEntity(entity, Object(1));
  EXPECT_THAT(states, ElementsAre(FieldsAre(entity, EntityState(0x182CE8)),
                                  FieldsAre(entity, EntityState(0x182CE8))));
  EXPECT_THAT(attached, ElementsAre(FieldsAre(entity, Object(0), 14)));
  EXPECT_EQ(entity->finaliser.Load().pc, 0x1819A0u);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("InitMissionObject", "SetObjectState", "SpawnObjectAttachedEffects",
                          "InitMissionObject", "SetObjectState"));
}

TEST_F(Hover, TheDecisionAttacksTwiceMovesCyclesTheWeaponAndEndsWithItsMotion) {
  Stub(DispatchObjectKind);
  Stub(RandomNext);
  Stub(GetObjectCenter);
  const auto& searches = Stub(FindBestObjectByScore);
  Stub(ResolveTargetRef);
  const auto& attacks = Stub(FlightThink);
  u16 asked = 0;
  const auto& moves =
      Stub(MoveHoverEntity, [&](Ptr<EntityRecord> e, Ptr<ObjectRecord>, Ptr<SpawnParameters>) {
        // The request is raised inside the movement call, so the weapon can change only after the
        // movement, and it must do so before the weapon motion for the result of 0 to come out.
        e->requests = e->requests | asked;
        return 0;
      });
  Stub(UpdateHoverFeedback);
  // Returning the weapon number makes the result of the step show which weapon the motion saw.
  const auto& motions = Stub(UpdateWeaponPartMotion,
                             [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { return i32{e->weapon}; });
  entity->attack_routine = EntityRoutine(FlightThink.pc);
  HoverEnvelopeUnit = GuestFloat(0.5);
  Spawn(0)->weapon_envelopes[3]->yaw_limit = -4;
  entity->weapon = 3;
  asked = 0x1000;
  EXPECT_EQ(StepHoverDecision(entity, Object(0)), 0);  // 3 cycles to 0, seen by the motion
  EXPECT_THAT(attacks, IsEmpty());
  // The second search is the lock-on. It uses the weapon held before the change: row 3 gives -4 *
  // 0.5 = -2.0.
  EXPECT_EQ(std::get<9>(searches[1]), GuestFloat(-2.0));
  EXPECT_THAT(moves, ElementsAre(FieldsAre(entity, Object(0), Spawn(0))));
  entity->flag_bits = kAttackFlag;
  EXPECT_EQ(StepHoverDecision(entity, Object(0)), 0);  // held: no second change
  EXPECT_EQ(attacks.size(), 2u);
  // The step moves its requests to previous_requests and clears them. That lets the second step
  // see 0x1000 as held; another change would have moved the weapon off 0 and altered the result.
  EXPECT_EQ(entity->previous_requests, 0x1000);
  EXPECT_EQ(entity->requests, 0);
  EXPECT_EQ(motions.size(), 2u);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("GetObjectCenter", "FindBestObjectByScore", "GetObjectCenter",
                          "FindBestObjectByScore", "MoveHoverEntity", "UpdateHoverFeedback",
                          "UpdateWeaponPartMotion", "GetObjectCenter", "FindBestObjectByScore",
                          "FlightThink", "FlightThink", "GetObjectCenter", "FindBestObjectByScore",
                          "MoveHoverEntity", "UpdateHoverFeedback", "UpdateWeaponPartMotion"));
}

// Runs the real MoveHoverEntity with aiming, firing, motion starts, acceleration and collision
// stubbed, which leaves its own reading of the requests under test. The 5 from the collision stub
// comes back as the result of the movement.
struct Moving : Hover {
  Moving() {
    Stub(StepEntityAim);
    fires = &Stub(FireEntityWeapon);
    starts = &Stub(StartMotionOnChange);
    accelerations = &Stub(AccelerateEntity);
    Stub(MoveObjectWithCollision,
         [](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<Vec4>) { return 5; });
  }
  i32 Move(u16 requests) {
    entity->requests = requests;
    return MoveHoverEntity(entity, Object(0), Spawn(0));
  }
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, i32>* fires;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32>* starts;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32, F32, F32>* accelerations;
};

TEST_F(Moving, ATurnWhileStandingTurnsInPlaceUntilAMoveOrTheEndOfTheTurn) {
  entity->move_direction = 8;
  struct Case {
    u16 requests;
    i8 mode, direction;
    double turn;
  };
  // 0x20 asks for a turn and 0x80 makes it negative. Without the move bit 0x10 a turn takes mode 6
  // and keeps direction 8, the value for standing. 0x30 goes back to mode 0 with direction 0, and
  // no request at all gives mode 0 with direction 8.
  const Case cases[] = {
      {0xA0, 6, 8, -1.0}, {0x20, 6, 8, 1.0}, {0x30, 0, 0, 1.0}, {0x20, 6, 8, 1.0}, {0, 0, 8, 0.0}};
  for (const Case& c : cases) {
    Move(c.requests);
    EXPECT_EQ(entity->action_mode, c.mode) << c.requests;
    EXPECT_EQ(entity->move_direction, c.direction) << c.requests;
    EXPECT_EQ(std::get<4>(starts->back()), GuestFloat(c.turn)) << c.requests;
  }
  // Each start is told the mode and direction from before its step.
  EXPECT_THAT((*starts)[0], FieldsAre(entity, Object(0), 0, 8, GuestFloat(-1.0)));
  EXPECT_THAT((*starts)[3], FieldsAre(entity, Object(0), 0, 0, GuestFloat(1.0)));
  EXPECT_THAT((*starts)[4], FieldsAre(entity, Object(0), 6, 8, GuestFloat(0.0)));
  EXPECT_EQ(Move(0), 5);
}

TEST_F(Moving, OnlyAMoveOrAPushTowardMinusYCountsAsMovingAndOtherModesReadNothing) {
  entity->locked_target = Object(1);
  const std::pair<u16, u64> cases[] = {{0x2000, 0}, {0x4000, 1}, {0x800, 1}, {0x8000, 0}};
  for (const auto& [requests, moving] : cases) {
    // Bit 0 means moving now and bit 1 moving in the frame before. A step shifts the old bit 0 up
    // and adds the new one, so from 0x01 a request of 0x4000 gives 3 and one of 0x2000 gives 2.
    entity->feedback_flags = 0x01;  // moved in the frame before
    Move(requests);
    EXPECT_EQ(entity->feedback_flags, 2 | moving) << requests;
  }
  EXPECT_THAT(fires->back(), FieldsAre(entity, Object(0), Object(1), Ptr<Vec4>(0xB0), 0x8000));
  entity->feedback_flags = 0;
  // In mode 5 the direction, the moving bits and the firing are passed over, but the entity is
  // still accelerated, with the direction 3 it already had.
  entity->action_mode = 5;
  entity->move_direction = 3;
  Move(0x4010);
  EXPECT_EQ(entity->move_direction, 3);
  EXPECT_EQ(entity->feedback_flags, 0);
  EXPECT_EQ(fires->size(), std::size(cases));
  EXPECT_EQ(std::get<2>(accelerations->back()), 3);
}

TEST_F(Moving, TheTurnRateBuildsUpToItsLimitAndDecaysAndTheVerticalSpeedIsHeld) {
  // A heading below -3.0 gains 6.0 until it is back in range: -15, -9, -3. The bound itself counts
  // as in range.
  Object(0)->angles->y = GuestFloat(-15.0);
  std::vector<float> rates, speeds;
  for (const u16 requests : {0x4020, 0x4020, 0x4020, 0x2000, 0}) {
    Move(requests);
    rates.push_back(HostFloat(entity->yaw_rate));
    speeds.push_back(HostFloat(entity->velocity->y));
  }
  // A turn adds 0.25 a frame up to 0.5, and without one the rate keeps three quarters of itself.
  // The last rate, 0.28125, is not part of the heading checked below, which fits a frame that
  // turns by the rate the one before it left.
  EXPECT_THAT(rates, ElementsAre(0.25, 0.5, 0.5, 0.375, 0.28125));
  // The speed is halved by the damping before the request adds or takes 1.0, and the sum is then
  // held within 1.5: -1 * 0.5 - 1 = -1.5, then -0.75 - 1 = -1.75 held at -1.5, then -0.75 + 1 =
  // 0.25.
  EXPECT_THAT(speeds, ElementsAre(-1, -1.5, -1.5, 0.25, 0.125));
  // -15 brought to -3 in the first frame, then 0.25 + 0.5 + 0.5 + 0.375.
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-1.375));
}

TEST_F(Hover, AMotionStartsOnAChangeOfModeOrDirectionAndTurningInPlaceBySide) {
  const auto& motions = Stub(Fn<void(Ptr<ObjectRecord>, u32, u32, u32, i32, F32)>(0x190000),
                             [](Ptr<ObjectRecord>, u32, u32, u32, i32, F32) {});
  // Both planted rows lead to the same stub, so the words and the mode it receives tell which row
  // was used.
  HoverMotions[2]->routine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32, i32, F32)>(0x190000);
  HoverMotions[2]->words[0] = 7;
  HoverMotions[2]->words[2] = 9;
  TurnNegativeMotion->routine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32, i32, F32)>(0x190000);
  entity->move_direction = 2;
  StartMotionOnChange(entity, Object(1), 0, 2, GuestFloat(0.0));  // no change
  // The direction was 1 and is now 2, so row 2 runs with its own words 7, 0 and 9.
  StartMotionOnChange(entity, Object(1), 0, 1, GuestFloat(0.5));
  entity->move_direction = 3;
  StartMotionOnChange(entity, Object(1), 0, 1, GuestFloat(0.5));  // a row without a routine
  // In mode 6 the sign of the turn picks the row, not the direction: -1.0 reaches the planted
  // negative row even though the direction has not changed.
  entity->action_mode = 6;
  StartMotionOnChange(entity, Object(1), 0, 3, GuestFloat(0.0));
  StartMotionOnChange(entity, Object(1), 0, 3, GuestFloat(1.0));  // the positive row is empty
  StartMotionOnChange(entity, Object(1), 0, 3, GuestFloat(-1.0));
  // Mode 4 is a change of mode too, but a turn of -1.0 does not lead to the negative row here.
  entity->action_mode = 4;
  StartMotionOnChange(entity, Object(1), 0, 3, GuestFloat(-1.0));
  EXPECT_THAT(motions, ElementsAre(FieldsAre(Object(1), 7u, 0u, 9u, 0, GuestFloat(0.5)),
                                   FieldsAre(Object(1), 0u, 0u, 0u, 6, GuestFloat(-1.0))));
}

TEST_F(Hover, TheEngineSoundIsHeldWhileMovingAndTheStartSoundPlaysOnTheFirstFrame) {
  // Slot 90 counts as a refusal: held_sound keeps its 80 and the next frame asks again. Once slot
  // 4 is given, the third frame does not ask.
  i32 slot = 90;
  const auto& sounds =
      Stub(PlaySoundSpec, [&](Ptr<SoundSpec>, Ptr<Vec4>, u32, F32) { return slot; });
  const auto& stops = Stub(StopEntitySound);
  for (i32 n = 0; n < 4; ++n) entity->effects[n] = static_cast<i16>(n + 1);
  entity->held_sound = 80;
  // Moving now but not in the frame before plays the start sound, even though the held sound was
  // refused. With 0x03 it is not played again.
  entity->feedback_flags = 0x01;
  UpdateHoverFeedback(entity, Object(0));
  slot = 4;
  entity->feedback_flags = 0x03;
  UpdateHoverFeedback(entity, Object(0));
  UpdateHoverFeedback(entity, Object(0));
  // The sound specifications are used in place inside the spawn parameters, so the expected
  // pointers are the addresses of the fields.
  const Ptr<SoundSpec> held = (&Spawn(0)->drive_sound).As<SoundSpec>();
  const Ptr<SoundSpec> start = (&Spawn(0)->start_sound).As<SoundSpec>();
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(held, &Object(0)->position, 1u, GuestFloat(1.0)),
                                  FieldsAre(start, &Object(0)->position, 0u, GuestFloat(1.0)),
                                  FieldsAre(held, &Object(0)->position, 1u, GuestFloat(1.0))));
  EXPECT_EQ(entity->held_sound, 4);
  EXPECT_EQ(EffectRecordsByTag[1]->type_word, 1);
  EXPECT_EQ(EffectRecordsByTag[2]->type_word, -1);
  EXPECT_THAT(stops, IsEmpty());
  // The movement has just ended. The held sound is stopped, the first two effects drop from 1 and
  // -1 to 0, and the other two take -1 and 1.
  entity->feedback_flags = 0x02;
  UpdateHoverFeedback(entity, Object(0));
  EXPECT_THAT(stops, ElementsAre(FieldsAre(entity)));
  const std::vector<i32> words = {
      EffectRecordsByTag[1]->type_word, EffectRecordsByTag[2]->type_word,
      EffectRecordsByTag[3]->type_word, EffectRecordsByTag[4]->type_word};
  EXPECT_THAT(words, ElementsAre(0, 0, -1, 1));
}

}  // namespace
}  // namespace lifted
