// The gun pod: its set-up, decision, drive, gun body and spin-out.
#include "entity_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/tables.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using BurstCalls = Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, u32,
                         i32, i32, i32, i32, i32, i32, Ptr<void>, i32>;

// Angles use a half turn of 3 and a full turn of 6, so sums such as 14.5 - 12 are exact and the
// tests can compare floats with EXPECT_EQ. The routines draw their limits from both the spawn
// parameters and the global constants, so both are planted before a test body runs.
struct GunPod : EntityFixture {
  GunPod() {
    Object(0)->parts = NewBytes(3 * 256).As<ModelPart>();
    const Ptr<SpawnParameters> spawn = Spawn(0);
    spawn->turn_acceleration = GuestFloat(0.25);
    spawn->turn_rate_limit = GuestFloat(0.5);
    spawn->drive_acceleration = GuestFloat(1.0);
    spawn->drive_speed_limit = GuestFloat(3.0);
    spawn->drive_damping = GuestFloat(0.5);
    spawn->climb_acceleration = GuestFloat(1.0);
    spawn->climb_speed_limit = GuestFloat(1.5);
    GunPodBodyUpper = GuestFloat(3.0);
    GunPodBodyUpperWrap = GuestFloat(6.0);
    GunPodBodyLower = GuestFloat(-3.0);
    GunPodBodyLowerWrap = GuestFloat(6.0);
    GunPodYawOffset = GuestFloat(3.0);
    GunPodYawWrap = GuestFloat(6.0);
    GunPodDriveDamping = GuestFloat(0.5);
    GunPodBearingUpper = GuestFloat(3.0);
    GunPodBearingUpperWrap = GuestFloat(6.0);
    GunPodBearingLower = GuestFloat(-3.0);
    GunPodBearingLowerWrap = GuestFloat(6.0);
    // The bounds run from high to low because they cut the bearing into sectors, each picking one
    // muzzle row; the burst test below walks its cases across all four.
    const double bounds[] = {2.0, 1.0, -1.0, -2.0};
    for (int i = 0; i < 4; ++i) GunPodMuzzleBearings[i] = GuestFloat(bounds[i]);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  Ptr<ModelPart> Part(i32 n) const { return Object(0)->parts.Load() + n; }
};

// Routines are stored in the record as code addresses, so the test compares program counters.
// 0x18D0D8 is the same attack address that the decision test plants and stubs.
TEST_F(GunPod, TheSetUpHoldsThreePartsAndInstallsItsRoutines) {
  const auto& states = Stub(SetObjectState);
  SetUpGunPod(entity, Object(0));
  EXPECT_EQ(entity->attack_routine.Load().pc, 0x18D0D8u);
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x182890u);
  EXPECT_THAT(states, ElementsAre(FieldsAre(entity, EntityState(0x182260))));
  for (i32 n = 0; n < 3; ++n) EXPECT_EQ(Part(n)->animation_locked, 1) << n;
}

// The weapon moves on only when 0x1000 is set now and was clear in the step before. From 2 the
// first request gives 3, the held one changes nothing, the empty step rearms it, and the next goes
// from 3 round to 0.
TEST_F(GunPod, TheDecisionAttacksLocksOnDrivesAndCyclesWeaponsOnANewRequest) {
  Stub(DispatchObjectKind);
  Stub(RandomNext);
  Stub(GetObjectCenter);
  const auto& searches = Stub(FindBestObjectByScore);
  Stub(ResolveTargetRef);
  // The decision calls whatever address the entity holds, so the stub is placed by address with
  // its signature spelled out. The routine itself arrives as the third argument.
  const auto& attacks =
      Stub(Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>, EntityRoutine)>(0x18D0D8),
           [](Ptr<EntityRecord>, Ptr<ObjectRecord>, EntityRoutine) {});
  u16 asked = 0;
  // The request enters through the drive, and the weapon already changes in the first step, so the
  // decision must look at the requests after the drive has run.
  const auto& drives = Stub(DriveGunPod, [&](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
    e->requests = e->requests | asked;
  });
  entity->attack_routine = EntityRoutine(0x18D0D8);
  entity->drive_routine = EntityRoutine(DriveGunPod.pc);
  entity->flag_bits = kAttackFlag;
  GunPodEnvelopeUnit = GuestFloat(0.5);
  // The envelope is planted for weapon 2, the one held when the first step searches: 4 times the
  // unit of 0.5 gives the 2.0 expected below.
  Spawn(0)->weapon_envelopes[2]->pitch_limit = 4;
  entity->weapon = 2;
  std::vector<i32> weapons;
  for (const u16 request : {0x1000, 0x1000, 0, 0x1000, 0x1000}) {
    asked = request;
    StepGunPodDecision(entity, Object(0));
    weapons.push_back(entity->weapon);
  }
  EXPECT_THAT(weapons, ElementsAre(3, 3, 3, 0, 0));
  EXPECT_EQ(std::get<8>(searches[1]), GuestFloat(2.0));  // in the gun pod's unit
  EXPECT_EQ(attacks.size(), 5u);
  EXPECT_THAT(attacks[0], FieldsAre(entity, Object(0), EntityRoutine(0x18D0D8)));
  EXPECT_EQ(drives.size(), 5u);
  entity->burst_countdown = 2;  // no change during a burst
  // Clearing the previous requests makes 0x1000 count as new again; otherwise the unchanged weapon
  // would prove nothing about the burst. The request is still recorded as previous afterwards.
  entity->previous_requests = 0;
  StepGunPodDecision(entity, Object(0));
  EXPECT_EQ(entity->weapon, 0);
  EXPECT_EQ(entity->previous_requests, 0x1000);
}

// A push changes the rate by the turn acceleration without damping it: 0.5, 0.25, 0, -0.25, -0.5.
// The damping factor applies only when there is no push.
TEST_F(GunPod, TheGunBodyTurnsByTheLastRateAndTheAimYawFollowsTheHeading) {
  Part(2)->angles->y = GuestFloat(14.0);
  entity->yaw_rate = GuestFloat(0.5);
  Object(0)->angles->y = GuestFloat(1.0);
  // The angle takes the rate from before this call, 14 + 0.5, and the rate changes afterwards;
  // with the new rate it would be 14.25. The aim yaw is the heading plus the offset, 1 + 3.
  TurnGunPodBody(entity, Object(0), GuestFloat(0.5), GuestFloat(-1.0));
  EXPECT_EQ(Part(2)->angles->y, GuestFloat(2.5));  // 14.5 less two wraps
  EXPECT_EQ(entity->yaw, GuestFloat(-2.0));        // 4 is above 3: less one wrap
  EXPECT_EQ(entity->yaw_rate, GuestFloat(0.25));
  TurnGunPodBody(entity, Object(0), GuestFloat(0.5), GuestFloat(-1.0));
  TurnGunPodBody(entity, Object(0), GuestFloat(0.5), GuestFloat(-1.0));
  TurnGunPodBody(entity, Object(0), GuestFloat(0.5), GuestFloat(-1.0));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-0.5));
  // Negative zero equals zero but carries a sign bit, so a routine that looked at the sign alone
  // would push here instead of halving the rate.
  TurnGunPodBody(entity, Object(0), GuestFloat(0.5), -GuestFloat(0.0));  // -0 only damps
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-0.25));
}

// Replaces the neighbours that the drive calls, so that only its own arithmetic runs, and keeps
// their recorded calls for the tests to read.
struct Driving : GunPod {
  Driving() {
    Stub(StepEntityAim);
    accelerations = &Stub(AccelerateEntity);
    Stub(MoveObjectWithCollision);
    bursts = &Stub(StepWeaponBurst);
    // The stub reads the member at call time, so a test sets the heading before each drive.
    bearings = &Stub(FloatArcTangent2, [this](F32, F32) { return GuestFloat(heading); });
    const Ptr<WeaponEntry> weapon = &Spawn(0)->weapons[1];
    weapon->weapon = 61;
    weapon->cooldown = 30;
    weapon->muzzle = 0x24;
    weapon->kind = 3;
    weapon->aim = 0x40;
    entity->weapon = 1;
    entity->index = 2;
  }
  // Requests are replaced on each call, while speeds, counters and the rate carry over from frame
  // to frame.
  void Drive(u16 requests) {
    entity->requests = requests;
    DriveGunPod(entity, Object(0));
  }
  double heading = 0;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32, F32, F32>* accelerations;
  const BurstCalls* bursts;
  const Calls<F32, F32>* bearings;
};

// The count climbs by one per still frame and stops at 80; 0x8000 and 0x4000 do not count as
// moves. The frame that reaches 80 still leaves the rate at 0, and the next adds 0.25. The move
// 0x10 halves the count to 40 and damps the rate to 0.125.
TEST_F(Driving, AfterEightyStillFramesTheGunBodyTurnsAndAMoveHalvesTheCount) {
  entity->kind_bytes[0] = 78;
  std::vector<float> rates;
  std::vector<i32> counts;
  for (const u16 requests : {0x8000, 0x4000, 0, 0x10}) {
    Drive(requests);
    counts.push_back(entity->kind_bytes[0]);
    rates.push_back(HostFloat(entity->yaw_rate));
  }
  EXPECT_THAT(counts, ElementsAre(79, 80, 80, 40));
  EXPECT_THAT(rates, ElementsAre(0, 0, 0.25, 0.125));
  EXPECT_EQ(entity->move_direction, 0);
  EXPECT_EQ(std::get<2>(accelerations->front()), 8);
}

TEST_F(Driving, ABurstEveryFrameFromTheMuzzleOnTheSideOfTheLockedTarget) {
  // Without a locked target no bearing is worked out: the row stays 4, the low four bits of 0x24,
  // and the target argument is null. The burst routine is called even with no request.
  Drive(0);
  EXPECT_THAT(*bursts,
              ElementsAre(FieldsAre(entity, Object(0), nullptr, &entity->target_displacement, 3u, 2,
                                    4, 1, 61, 30, 5, &Spawn(0)->weapons[1]->data[0], 0)));
  EXPECT_THAT(*bearings, IsEmpty());
  entity->locked_target = Object(1);
  PlantFloats(entity->last_target_centre, {7, 0, 9, 1});
  PlantFloats(Object(0)->position, {4, 0, 5, 1});
  Object(0)->angles->y = GuestFloat(-2.5);  // an aim yaw of 0.5
  Part(2)->angles->y = GuestFloat(0.5);     // the bearing is the heading less 1
  // Less 1, the headings give bearings 2.5, 2, 1, -1, -2 and 8.5, the last wrapped to 2.5. A
  // bearing exactly on a bound falls into the sector below it, so 2 gives row 7 and not 6; the
  // sectors beyond either end share row 6.
  const std::pair<double, i32> cases[] = {{3.5, 6}, {3.0, 7},  {2.0, 4},
                                          {0.0, 5}, {-1.0, 6}, {9.5, 6}};
  for (const auto& [h, muzzle] : cases) {
    heading = h;
    Drive(0x8000);
    EXPECT_EQ(std::get<6>(bursts->back()), muzzle) << h;
    EXPECT_EQ(std::get<12>(bursts->back()), 0x8000);
  }
  // The arguments are the target centre less the object's position, x before z: 7 - 4 and 9 - 5.
  // The height plays no part.
  EXPECT_THAT(bearings->front(), FieldsAre(GuestFloat(3.0), GuestFloat(4.0)));
  // The last heading would give row 6, but the row stays at 4 and the arc tangent is not called
  // again.
  entity->weapon_cooldown = 1;  // no choice while the cooldown runs
  Drive(0x8000);
  EXPECT_EQ(std::get<6>(bursts->back()), 4);
  EXPECT_EQ(bearings->size(), std::size(cases));
}

// The counter runs from 0 to 150, and the height is the sine less 2. From 149 the frames use 150,
// 0 and 1, which read entries 4096, 0 and 27: 0.5 - 2, 0 - 2 and 0.25 - 2.
TEST_F(Driving, ThePodBobsOverOneHundredAndFiftyOneFrames) {
  SineTable[4096] = GuestFloat(0.5);
  SineTable[27] = GuestFloat(0.25);  // 1 * 4096 / 150
  entity->kind_bytes[1] = 149;
  std::vector<float> heights;
  for (int i = 0; i < 3; ++i) {
    Drive(0);
    heights.push_back(HostFloat(Part(1)->translation->y));
  }
  EXPECT_THAT(heights, ElementsAre(-1.5, -2.0, -1.75));
}

TEST_F(Driving, TheVerticalSpeedIsDampedPushedAndHeldWithinItsLimit) {
  std::vector<float> speeds;
  // 0x6000 asks for up and down together, and up wins: down would have given -0.5 + 1.
  for (const u16 requests : {0x4000, 0x6000, 0x4000, 0x2000, 0}) {
    Drive(requests);
    speeds.push_back(HostFloat(entity->velocity->y));
  }
  // Up is toward -y: 0 - 1, -0.5 - 1, -0.75 - 1 held at -1.5, then -0.75 + 1, then damped.
  EXPECT_THAT(speeds, ElementsAre(-1, -1.5, -1.5, 0.25, 0.125));
}

// The first frame clears the old pitch rate of 3, so the tumble starts from rest. After that each
// frame halves the rate and adds 0.25 * 2, and the new rate is added to the angle: 0.5 + 0.75 =
// 1.25.
TEST_F(GunPod, TheSpinOutTumblesTheGunBodyAndOnlyFalls) {
  // With the turn stubbed, the change in the gun body's y angle can come only from the spin-out
  // itself.
  const auto& turns = Stub(TurnGunPodBody);
  GunPodTumbleDecay = GuestFloat(0.5);
  GunPodTumbleDriveScale = GuestFloat(2.0);
  GunPodSpinOutDamping = GuestFloat(0.75);
  GunPodSpinOutFallDecay = GuestFloat(0.5);
  Spawn(0)->facing_armour_angle = GuestFloat(0.25);
  entity->vertical_pull = GuestFloat(1.0);
  entity->pitch_rate = GuestFloat(3.0);
  entity->velocity->y = GuestFloat(4.0);
  StepGunPodSpinOut(entity, Object(0));
  EXPECT_EQ(entity->pitch_rate, GuestFloat(0.0));
  EXPECT_EQ(Part(2)->angles->x, GuestFloat(0.0));
  EXPECT_EQ(entity->velocity->y, GuestFloat(3.0));
  // The timer is moved on by hand to leave the first-frame case.
  entity->state_timer = 1;
  StepGunPodSpinOut(entity, Object(0));
  StepGunPodSpinOut(entity, Object(0));
  EXPECT_EQ(entity->pitch_rate, GuestFloat(0.75));  // 0.5, then 0.25 + 0.5
  EXPECT_EQ(Part(2)->angles->x, GuestFloat(1.25));
  EXPECT_EQ(Part(2)->angles->y, GuestFloat(1.25));
  EXPECT_THAT(turns[0], FieldsAre(entity, Object(0), GuestFloat(0.75), GuestFloat(0.0)));
  EXPECT_EQ(turns.size(), 3u);
}

}  // namespace
}  // namespace lifted
