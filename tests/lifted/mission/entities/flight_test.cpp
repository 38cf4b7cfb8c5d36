// The flight routine put in and taken out, and the bank of a part by the turn.
#include "entity_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/tables.h"

namespace lifted {
namespace {

// Attaching and detaching mirror each other: one stores the routine and locks part 1, the other
// clears both. The results differ in meaning: attaching returns the routine's address, detaching
// the address of the object's parts.
TEST_F(EntityFixture, TheFlightHoldsPartOneOutOfTheAnimationWhileItRuns) {
  // Room for three parts of 256 bytes, so that index 1 is inside the block.
  Object(0)->parts = NewBytes(3 * 256).As<ModelPart>();
  EXPECT_EQ(AttachEntityFlight(Entity(0), Object(0)), 0x184CF8u);
  EXPECT_EQ(Entity(0)->drive_routine.Load().pc, 0x184CF8u);
  EXPECT_EQ(Object(0)->parts.Load()[1]->animation_locked, 1);
  EXPECT_EQ(DetachEntityFlight(Entity(0), Object(0)), Object(0)->parts.Load().address);
  EXPECT_EQ(Entity(0)->drive_routine.Load().pc, 0u);
  EXPECT_EQ(Object(0)->parts.Load()[1]->animation_locked, 0);
}

// With a step of 0.5 and a limit of 0.75, the second frame would reach 1.0 and is held at 0.75.
// Three frames the other way pass through 0.25 and -0.25 to -0.75. Without a request the bank goes
// back by a step, and from -0.25 it stops at 0 instead of crossing to 0.25.
TEST_F(EntityFixture, APartBanksAgainstTheTurnAndSettlesBackWithoutOne) {
  Object(0)->parts = NewBytes(3 * 256).As<ModelPart>();
  // Points into the part itself, so it shows the new bank after every step without being fetched
  // again.
  const Ptr<F32> bank = &Object(0)->parts.Load()[2]->angles->z;
  const auto step = [&](u16 requests) {
    Entity(0)->requests = requests;
    return BankPartByTurnRequest(Entity(0), Object(0), 2, GuestFloat(0.5), GuestFloat(0.75));
  };
  std::vector<float> banks, results;
  for (const u16 requests : {0xA0, 0x80, 0x20, 0x20, 0x20, 0, 0}) {
    // The step has to run before the bank is read, as it is the step that changes it.
    results.push_back(HostFloat(step(requests)));
    banks.push_back(HostFloat(*bank));
  }
  // The result names the turn by its sign: -1 for 0x80, 1 for 0x20 and 0 for neither. With both
  // bits set, as in 0xA0, 0x80 wins.
  EXPECT_THAT(results, ElementsAre(-1, -1, 1, 1, 1, 0, 0));
  EXPECT_THAT(banks, ElementsAre(0.5, 0.75, 0.25, -0.25, -0.75, -0.25, 0));
  Entity(0)->yaw_rate = GuestFloat(0.1);
  Entity(0)->requests = 0x20;
  EXPECT_EQ(SetPartBankFromTurnRate(Entity(0), Object(0), 2), F32(1.0f));
  // The expected value is worked out in guest floats because 0.1 is not exact in binary. It comes
  // to about -2, so this routine does not keep to the 0.75 passed to the other one.
  EXPECT_EQ(*bank, GuestFloat(0.1) * F32(-20.0f));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Runs the real flight step one frame at a time, with the acceleration, the collision move and the
// firing replaced by recorders. Position therefore never changes through the move, and what a test
// sees in the angles, the vertical speed and the aim comes from the step itself.
struct Flying : EntityFixture {
  Flying() {
    Object(0)->parts = NewBytes(3 * 256).As<ModelPart>();
    // Part 1 is the one that attaching the flight takes out of the animation; the step pitches and
    // banks it.
    part = Object(0)->parts.Load() + 1;
    accelerations = &Stub(AccelerateEntity);
    moves = &Stub(MoveObjectWithCollision);
    fires = &Stub(FireEntityWeapon);
    const Ptr<SpawnParameters> spawn = Spawn(0);
    // Most of these values are sums of powers of two, so the frame-by-frame results are exact and
    // can be compared without a tolerance.
    spawn->turn_acceleration = GuestFloat(0.25);
    spawn->turn_rate_limit = GuestFloat(0.5);
    spawn->drive_acceleration = GuestFloat(1.0);
    spawn->drive_speed_limit = GuestFloat(2.0);
    spawn->climb_acceleration = GuestFloat(0.5);
    spawn->climb_speed_limit = GuestFloat(1.0);
    spawn->drive_damping = GuestFloat(0.5);
    FlightBankStepFactor = GuestFloat(0.1);
    FlightBankLimit = GuestFloat(0.3);
    // The limits lie 6.0 apart, which is also the wrap, so a heading past one limit lands between
    // them after enough wraps.
    FlightHeadingUpper = GuestFloat(3.0);
    FlightHeadingUpperWrap = GuestFloat(6.0);
    FlightHeadingLower = GuestFloat(-3.0);
    FlightHeadingLowerWrap = GuestFloat(6.0);
    FlightAimOffset = GuestFloat(10.0);
    FlightAimWrap = GuestFloat(20.0);
    FlightClimbPitchStep = GuestFloat(0.25);
    FlightPitchUpper = GuestFloat(0.5);
    FlightDescentPitchStep = GuestFloat(0.25);
    FlightPitchLower = GuestFloat(-0.5);
    FlightPitchReturn = GuestFloat(0.125);
    FlightPitchReturnLower = GuestFloat(-0.125);
    // With this value an angle of 10.0 falls on entry 10 of the sine table, which lets the aim
    // test plant the entries it needs.
    FlightSineTurn = GuestFloat(4096.0);
  }
  // Leaves previous_requests alone, so a test that depends on newly set bits has to carry them
  // over itself.
  void Step(u16 requests) {
    entity->requests = requests;
    StepEntityFlight(entity, Object(0));
  }
  const Ptr<EntityRecord> entity = Entity(0);
  Ptr<ModelPart> part;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32, F32, F32>* accelerations;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<Vec4>>* moves;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, i32>* fires;
};

// Directions count round in eighths: 0x10 is 0, 0x400 leans toward 2, 0x40 is 4 and 0x800 leans
// toward 6. Opposite bits do not cancel: 0x10 wins over 0x40, and 0x400 over 0x800. With none of
// the four set the result is 8.
TEST_F(Flying, TheRequestsChooseOneOfEightDirectionsOrNone) {
  const std::pair<u16, i32> cases[] = {
      {0x10 | 0x400, 1},         {0x10 | 0x800, 7}, {0x10 | 0x40, 0},
      {0x40 | 0x400 | 0x800, 3}, {0x40 | 0x800, 5}, {0x40, 4},
      {0x400 | 0x800, 2},        {0x800, 6},        {0x8000, 8}};
  for (const auto& [requests, direction] : cases) {
    Step(requests);
    EXPECT_EQ(entity->move_direction, direction) << requests;
  }
  // The acceleration is called on every frame, also with direction 8, where nothing is asked for.
  ASSERT_EQ(accelerations->size(), std::size(cases));
  EXPECT_THAT((*accelerations)[0], FieldsAre(entity, Object(0), 1, 1, GuestFloat(1.0),
                                             GuestFloat(2.0), GuestFloat(0.5)));
  EXPECT_EQ(std::get<2>(accelerations->back()), 8);
  EXPECT_THAT((*moves)[0], FieldsAre(entity, Object(0), &entity->velocity));
}

// The position is copied to previous_position before the collision move, which has to follow the
// acceleration that sets its velocity. Firing comes last.
TEST_F(Flying, AFrameMovesFromWhereTheObjectWasAndFiresAtTheLockedTarget) {
  Object(0)->position->x = GuestFloat(7.0);
  entity->locked_target = Object(1);
  Step(0x8010);
  EXPECT_EQ(entity->previous_position->x, GuestFloat(7.0));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("AccelerateEntity", "MoveObjectWithCollision", "FireEntityWeapon"));
  // The requests were 0x8010, but the firing entry receives 0x8000 alone: the movement bit is
  // masked off.
  EXPECT_THAT(*fires, ElementsAre(FieldsAre(entity, Object(0), Object(1),
                                            &entity->target_displacement, 0x8000)));
}

// The rate climbs by 0.25 to its limit of 0.5, and an opposite request takes 0.25 off again. With
// no request it fades from 0.25 to 0.1875 and does not drop to 0 at once.
TEST_F(Flying, TheTurnBuildsUpToItsLimitAndDiesAwayWithoutARequest) {
  std::vector<float> rates, headings, banks;
  Object(0)->angles->y = GuestFloat(1.0);
  for (const u16 requests : {0x20, 0x20, 0x20, 0xA0, 0}) {
    Step(requests);
    rates.push_back(HostFloat(entity->yaw_rate));
    headings.push_back(HostFloat(Object(0)->angles->y));
    banks.push_back(HostFloat(part->angles->z));
  }
  // The heading moves by the rate of the frame before; 0x80 wins over 0x20.
  EXPECT_THAT(rates, ElementsAre(0.25, 0.5, 0.5, 0.25, 0.1875));
  EXPECT_THAT(headings, ElementsAre(1.0, 1.25, 1.75, 2.25, 2.5));
  // Part 1 banks by the step, a tenth of the rate limit, against the turn.
  const F32 bank_step = GuestFloat(0.5) * GuestFloat(0.1);
  // The step of about 0.05 is not exact in binary, so the expected banks are summed in guest
  // floats in the same order, to pick up the same rounding.
  const F32 one = F32(0.0f) - bank_step, two = one - bank_step, three = two - bank_step;
  EXPECT_THAT(banks,
              ElementsAre(HostFloat(one), HostFloat(two), HostFloat(three),
                          HostFloat(three + bank_step), HostFloat(three + bank_step + bank_step)));
  // 2.5 + 10 is 12.5, which is brought back by 20 to -7.5.
  EXPECT_EQ(entity->yaw, GuestFloat(2.5) + GuestFloat(10.0) - GuestFloat(20.0));
}

// The wrap repeats within a frame: 32 less five times 6 is 2, and -40 plus seven times 6 is 2 as
// well.
TEST_F(Flying, AHeadingFarOutIsBroughtBackInOneFrameAndAnEndlessOneIsLeftAlone) {
  Object(0)->angles->y = GuestFloat(32.0);
  Step(0);
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(2.0));
  Object(0)->angles->y = GuestFloat(-40.0);
  Step(0);
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(2.0));
  // The largest float less the wrap is itself: without a limit the wrap would never end.
  Object(0)->angles->y = F32::FromBits(0x7F7FFFFF);
  Step(0);
  EXPECT_EQ(Object(0)->angles->y, F32::FromBits(0x7F7FFFFF));
}

// With 0x200 and 0x100 both set, 0x200 wins. The pitch moves by 0.25 up to 0.5 and, without a
// request, returns by 0.125 and rests at 0. The speed moves by 0.5 up to 1 and, without a request,
// halves each frame, so it comes near 0 without reaching it here.
TEST_F(Flying, TheClimbPitchesThePartAndBuildsTheVerticalSpeedWithinTheirLimits) {
  std::vector<float> pitches, speeds;
  for (const u16 requests : {0x300, 0x200, 0x200, 0x100, 0, 0, 0}) {
    Step(requests);
    pitches.push_back(HostFloat(part->angles->x));
    speeds.push_back(HostFloat(entity->velocity->y));
  }
  EXPECT_THAT(pitches, ElementsAre(0.25, 0.5, 0.5, 0.25, 0.125, 0, 0));
  EXPECT_THAT(speeds, ElementsAre(0.5, 1, 1, 0.5, 0.25, 0.125, 0.0625));
}

// The cosine is read 1024 entries after the sine. The direction is then sine 0.5 times 2.0 for x,
// minus the pitch's sine 0.125 for y, and 0.25 times 2.0 for z.
TEST_F(Flying, TheAimFollowsTheHeadingAndThePartsPitch) {
  SineTable[10] = GuestFloat(0.5);
  SineTable[10 + 1024] = GuestFloat(0.25);
  SineTable[5] = GuestFloat(0.125);
  SineTable[5 + 1024] = GuestFloat(2.0);
  // The part's own pitch is 0 here, so the aim pitch of 5.0 is the object's -5.0 with its sign
  // turned.
  Object(0)->angles->x = GuestFloat(-5.0);
  Step(0);
  EXPECT_EQ(entity->yaw, GuestFloat(10.0));
  EXPECT_EQ(entity->aim_pitch, GuestFloat(5.0));
  EXPECT_THAT(HostFloats(&entity->aim_direction), ElementsAre(1.0, -0.125, 0.5, 1.0));
}

// A held bit counts once: the weapon goes from 2 to 3 and stays there until the bit has been
// released. The next press takes 3 round to 0, so slot 4 is not part of the cycle.
TEST_F(Flying, ANewWeaponRequestCyclesTheWeaponOnceAndNotDuringABurst) {
  std::vector<i32> weapons;
  entity->weapon = 2;
  for (const u16 requests : {0x1000, 0x1000, 0x1000, 0, 0x1000}) {
    Step(requests);
    entity->previous_requests = requests;  // as the kind's state does after the frame
    weapons.push_back(entity->weapon);
  }
  EXPECT_THAT(weapons, ElementsAre(3, 3, 3, 3, 0));
  // A negative number steps to -1 and is not brought into 0 to 3.
  entity->weapon = -2;
  entity->previous_requests = 0;
  Step(0x1000);
  EXPECT_EQ(entity->weapon, -1);
  EXPECT_EQ(entity->previous_requests, 0xFFFE);  // the number the weapon had
  // Cleared so that the bit counts as new again; that leaves the running burst as the reason why
  // the weapon stays.
  entity->previous_requests = 0;
  entity->burst_countdown = 1;
  Step(0x1000);
  EXPECT_EQ(entity->weapon, -1);
}

// The two entries hold tags of effect records. Moving ahead writes 1 to the first and -1 to the
// second, and moving back writes 0 to both.
TEST_F(Flying, TheAttachedEffectsAreToldWhetherTheEntityMovesAhead) {
  entity->effects[0] = 3;
  entity->effects[1] = 4;
  Step(0x10);
  EXPECT_EQ(EffectRecordsByTag[3]->type_word, 1);
  EXPECT_EQ(EffectRecordsByTag[4]->type_word, -1);
  Step(0x40);
  EXPECT_EQ(EffectRecordsByTag[3]->type_word, 0);
  EXPECT_EQ(EffectRecordsByTag[4]->type_word, 0);
  entity->effects[0] = 0;
  entity->effects[1] = -4;
  // The 9 is a marker that shows tag 0 is taken as no effect, not as the record at index 0.
  EffectRecordsByTag[0]->type_word = 9;
  Step(0x10);
  EXPECT_EQ(EffectRecordsByTag[0]->type_word, 9);
}

// Keeps the real tumble step and stubs the draw and the collision move, so the angles change by
// the step's own arithmetic.
struct Tumbling : EntityFixture {
  Tumbling() {
    draws = &Stub(RandomNext, [] { return 12345; });
    moves = &Stub(MoveObjectWithCollision);
    Spawn(0)->climb_acceleration = GuestFloat(0.5);
    Spawn(0)->climb_speed_limit = GuestFloat(1.0);
    TumblePitchStep = GuestFloat(0.25);
    TumblePitchLimit = GuestFloat(0.5);
    TumbleSpinStep = GuestFloat(0.5);
    TumbleSpinUpper = GuestFloat(3.0);
    TumbleSpinUpperWrap = GuestFloat(6.0);
    TumbleSpinLower = GuestFloat(-3.0);
    TumbleSpinLowerWrap = GuestFloat(6.0);
    TumbleHeadingUpper = GuestFloat(3.0);
    TumbleHeadingUpperWrap = GuestFloat(6.0);
    TumbleHeadingLower = GuestFloat(-3.0);
    TumbleHeadingLowerWrap = GuestFloat(6.0);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<>* draws;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<Vec4>>* moves;
};

// The frame with timer 0 draws, and with this draw the direction byte goes from 3 to 0. Then the
// pitch gains 0.25 up to 0.5, the vertical speed 0.5 up to 1, the spin 0.5 a frame, and the
// heading the yaw rate.
TEST_F(Tumbling, TheFirstFrameDrawsOnceAndThenTheObjectPitchesSpinsAndTurnsOn) {
  entity->move_direction = 3;
  entity->yaw_rate = GuestFloat(0.5);
  entity->effects[0] = 2;
  entity->effects[1] = 5;
  std::vector<float> pitches, speeds, spins, headings;
  for (i16 timer = 0; timer < 3; ++timer) {
    // The test advances the timer itself; the step relies on it to tell the first frame from the
    // later ones.
    entity->state_timer = timer;
    StepTumble(entity, Object(0));
    pitches.push_back(HostFloat(Object(0)->angles->x));
    speeds.push_back(HostFloat(entity->velocity->y));
    spins.push_back(HostFloat(Object(0)->angles->z));
    headings.push_back(HostFloat(Object(0)->angles->y));
  }
  EXPECT_EQ(draws->size(), 1u);
  EXPECT_EQ(entity->move_direction, 0);
  EXPECT_THAT(*moves, ElementsAre(FieldsAre(entity, Object(0), &entity->velocity),
                                  FieldsAre(entity, Object(0), &entity->velocity),
                                  FieldsAre(entity, Object(0), &entity->velocity)));
  EXPECT_THAT(pitches, ElementsAre(0.25, 0.5, 0.5));
  EXPECT_THAT(speeds, ElementsAre(0.5, 1, 1));
  EXPECT_THAT(spins, ElementsAre(0.5, 1, 1.5));
  EXPECT_THAT(headings, ElementsAre(0.5, 1, 1.5));
  EXPECT_EQ(EffectRecordsByTag[2]->type_word, 1);
  EXPECT_EQ(EffectRecordsByTag[5]->type_word, -1);
}

// Starting at timer 1 skips the draw, so the direction byte set here survives and the spin adds 1
// instead of the 0.5 step.
TEST_F(Tumbling, ASetDirectionByteSpinsByOneAndFarAnglesAreWrappedInOneFrame) {
  entity->state_timer = 1;
  entity->move_direction = 1;
  Object(0)->angles->z = GuestFloat(26.0);
  Object(0)->angles->y = GuestFloat(-27.0);
  StepTumble(entity, Object(0));
  EXPECT_EQ(Object(0)->angles->z, GuestFloat(3.0));  // 27, less four wraps
  // -27 plus four times 6 is -3. Both angles end exactly on a limit and stay there, so the limits
  // belong to the allowed range.
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-3.0));
  EXPECT_EQ(draws->size(), 0u);
}

}  // namespace
}  // namespace lifted
