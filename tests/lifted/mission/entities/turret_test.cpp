// The turret: its choice of target, its tracking and turn requests, and its drive and firing.
#include "entity_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Surrounds the turret routines with stubs that the tests steer through members: queued feeds the
// random draws, gone names the object that reads as destroyed, found is the search's answer, and
// centre_z moves the other objects. Object 0 is the turret; objects 1 and 2 are its possible
// targets.
struct Turret : EntityFixture {
  Turret() {
    // Draws come from the queue in order and are 0 once it is empty, so a test queues just the
    // values that matter to it.
    draws = &Stub(RandomNext, [this] {
      const i32 next = queued.empty() ? 0 : queued.front();
      if (!queued.empty()) queued.erase(queued.begin());
      return next;
    });
    // A result of 1 marks the object as gone. While gone is null, a null object reads as gone too.
    Stub(DispatchObjectKind, [this](Ptr<ObjectRecord> o) { return o == gone ? 1 : 0; });
    Stub(GetObjectCenter, [this](Ptr<Vec4> centre, Ptr<ObjectRecord> o) {
      PlantFloats(centre, {o == Object(0) ? 0.0 : 10.0, 0, o == Object(0) ? 0.0 : centre_z, 1});
    });
    searches = &Stub(FindBestObjectByScore,
                     [this](Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>,
                            Ptr<ObjectRecord>, u32, F32, F32, F32) { return found; });
    // Kind 1 resolves to a test object and other kinds to null. This is how a damage source of
    // 0x4001 comes to mean object 1.
    Stub(ResolveTargetRef, [this](i32 kind, i32 index) {
      return kind == 1 ? Object(index) : Ptr<ObjectRecord>(nullptr);
    });
    // The requests are copied during the call because the decision step clears them before it
    // returns; afterwards they could no longer be seen on the entity.
    aim_and_fire = &Stub(StepTurretAimAndFire, [this](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
      requests_seen = e->requests;
      return 0;
    });
    // Stands in for tracking that asks for a shot, so the path of the 0x8000 bit through the rest
    // of the step can be followed.
    tracks = &Stub(TrackTurretTarget, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) {
      e->requests = e->requests | 0x8000;
    });
    // The sides: the turret and object 2 share side 1, and object 1 is on side 2.
    Object(0)->unk8E = 1;
    Object(1)->unk8E = 2;
    Object(2)->unk8E = 1;
  }
  const Ptr<EntityRecord> entity = Entity(0);
  std::vector<i32> queued;
  Ptr<ObjectRecord> gone = nullptr, found = nullptr;
  double centre_z = 0;
  u16 requests_seen = 0;
  const Calls<>* draws;
  const Calls<Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
              u32, F32, F32, F32>* searches;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* aim_and_fire;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* tracks;
};

TEST_F(Turret, TheSetUpInstallsTheTrackingAndAlternatesWithASecondWeapon) {
  const auto& states = Stub(SetObjectState);
  // Planted non-null so that the zero checked below proves the set-up clears it.
  entity->animation_routine = Fn<void(Ptr<ObjectRecord>)>(0x175E40);
  // The muzzle byte of slot 1 decides the alternation: 0x10 turns it on and 0x0F does not. The
  // second pass also shows that the byte is rewritten, since the first pass left it at 1.
  for (const auto& [muzzle, alternates] : {std::pair<u8, u8>{0x10, 1}, {0x0F, 0}}) {
    Spawn(0)->weapons[1]->muzzle = muzzle;
    SetUpTurretEntity(entity, Object(0));
    EXPECT_EQ(entity->kind_bytes[0], alternates);
  }
  EXPECT_EQ(entity->animation_routine.Load().pc, 0u);
  EXPECT_EQ(entity->attack_routine.Load().pc, 0x181F00u);
  EXPECT_THAT(states, ElementsAre(FieldsAre(entity, EntityState(0x181B08)),
                                  FieldsAre(entity, EntityState(0x181B08))));
}

TEST_F(Turret, TheAssignedTargetIsTakenByItsChanceAndHeldForADrawnTime) {
  entity->assigned_target = Object(1);
  entity->assigned_target_percent = 30;
  queued = {129, 3 << 14};  // 29 < 30: taken; then the hold
  StepTurretDecision(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, Object(1));
  // The hold is 180 plus 40 for each 16384 in the draws used by these tests: 3 << 14 gives 180 +
  // 120 = 300, 1 << 14 gives 220 and 0 gives 180.
  EXPECT_EQ(entity->target_hold_countdown, 300);
  EXPECT_THAT(*searches, IsEmpty());
  EXPECT_NE(entity->flag_bits & kTargetChosen, 0u);
  // Held: counted down; a target that is gone cuts the hold.
  StepTurretDecision(entity, Object(0));
  EXPECT_EQ(entity->target_hold_countdown, 299);
  gone = Object(1);
  StepTurretDecision(entity, Object(0));
  // Cutting the hold to 0 does not start a new choice in the same step: the old target stays
  // chosen and the number of draws stays at 2.
  EXPECT_EQ(entity->target_hold_countdown, 0);
  EXPECT_EQ(entity->chosen_target, Object(1));
  EXPECT_EQ(draws->size(), 2u);
}

TEST_F(Turret, ASearchChoosesWhenTheChanceFailsAndTheAssignedOneIsTheFallback) {
  entity->assigned_target = Object(1);
  entity->assigned_target_percent = 30;
  entity->aim_pitch = GuestFloat(0.25);
  entity->yaw = GuestFloat(0.5);
  Spawn(0)->options = SpawnParameters::kSearchNeedsSight;
  Spawn(0)->search_range = GuestFloat(100.0);
  found = Object(2);
  // 30 is not below 30 percent, so the chance fails and the search decides. The second draw then
  // sets the hold to 180 + 40 = 220.
  queued = {30, 1 << 14};
  StepTurretDecision(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, Object(2));
  EXPECT_EQ(entity->target_hold_countdown, 220);
  ASSERT_EQ(searches->size(), 1u);
  const auto& search = (*searches)[0];
  // The search gets the turret's aim as a vector of pitch and yaw, filled up with 0 and 1.
  EXPECT_THAT(HostFloats(std::get<1>(search)), ElementsAre(0.25, 0.5, 0, 1));
  EXPECT_EQ(std::get<3>(search), 1u);  // the turret's side
  EXPECT_EQ(std::get<6>(search), 1u);  // a clear line needed
  EXPECT_EQ(std::get<7>(search), GuestFloat(100.0));
  // Nothing found: the assigned target, even when it is gone.
  entity->target_hold_countdown = 0;
  found = nullptr;
  gone = Object(1);
  StepTurretDecision(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, Object(1));
  entity->assigned_target = nullptr;
  entity->target_hold_countdown = 0;
  StepTurretDecision(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, nullptr);
  // An empty choice starts no hold, so the countdown does not delay the next attempt.
  EXPECT_EQ(entity->target_hold_countdown, 0);
}

TEST_F(Turret, AHitByAnotherSideTurnsTheTurretOnItsAttacker) {
  entity->chosen_target = Object(2);
  entity->target_hold_countdown = 50;
  entity->largest_damage = 5;
  // Source 0x4002 resolves to object 2 on side 1, so the hit leaves the current choice alone.
  entity->largest_damage_source = 0x4002;  // an object of the turret's own side
  StepTurretDecision(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, Object(2));
  // Now the source is object 1 on side 2. Its hit overrides the 50-frame hold that was still
  // running, and the draw of 0 gives the new target the shortest hold seen here, 180.
  entity->largest_damage_source = 0x4001;
  queued = {0};
  StepTurretDecision(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, Object(1));
  EXPECT_EQ(entity->target_hold_countdown, 180);
  EXPECT_NE(entity->flag_bits & kTurnedOnAttacker, 0u);
}

TEST_F(Turret, TheAttackRoutineRunsOnlyWithTheFlagAndTheRequestsAreLatched) {
  entity->attack_routine = EntityRoutine(0x181F00);
  // A running hold keeps the target choice out of this test, which is about what follows it.
  entity->target_hold_countdown = 10;
  StepTurretDecision(entity, Object(0));
  EXPECT_THAT(*tracks, IsEmpty());
  EXPECT_EQ(aim_and_fire->size(), 1u);
  entity->flag_bits = kAttackFlag;
  // Tracking sets 0x8000, the aim-and-fire step reads it, and then the bits move to
  // previous_requests and requests is cleared. The latched value is also the result. Clearing
  // before the aim-and-fire step would lose the shot.
  EXPECT_EQ(StepTurretDecision(entity, Object(0)), 0x8000);
  EXPECT_EQ(tracks->size(), 1u);
  EXPECT_EQ(requests_seen, 0x8000);
  EXPECT_EQ(entity->previous_requests, 0x8000);
  EXPECT_EQ(entity->requests, 0);
}

// Runs the real tracking routine through TrackTurretTarget::Body, because the base fixture stubs
// the routine itself. Prediction returns the target's centre unchanged and the wanted angles are
// set directly, so a test controls the angle error without any geometry.
struct Tracking : Turret {
  Tracking() {
    predictions =
        &Stub(PredictIntercept, [](Ptr<Vec4> point, Ptr<Vec4>, Ptr<Vec4> target, Ptr<Vec4>,
                                   Ptr<Vec4>, i32, F32) { MoveQuad(point, target); });
    Stub(DirectionToPitchYaw, [this](Ptr<F32> angles, Ptr<Vec4>) {
      angles[0] = GuestFloat(wanted_pitch);
      angles[1] = GuestFloat(wanted_yaw);
    });
    // A plain difference without wrapping is enough here, since the test angles stay far below
    // half a turn.
    Stub(WrapAngleDifference, [](F32 a, F32 b) { return a - b; });
    envelopes = &Stub(CheckFireEnvelope, [this](Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, F32,
                                                F32) { return in_envelope; });
    sights = &Stub(CheckLineOfSight,
                   [this](Ptr<ObjectRecord>, Ptr<ObjectRecord>, F32) { return blocked; });
    // Room for 100 zeroed records of 256 bytes, so the record of weapon 7 exists and its aim byte
    // reads 0.
    DefinitionRecords = NewBytes(100 * 256);
    Spawn(0)->weapons[1]->weapon = 7;
    entity->weapon = 1;
    entity->chosen_target = Object(1);
    TurretYawUpper = GuestFloat(0.1);
    TurretYawLower = GuestFloat(-0.1);
    TurretPitchUpper = GuestFloat(0.1);
    TurretPitchLower = GuestFloat(-0.1);
  }
  double wanted_pitch = 0, wanted_yaw = 0;
  i32 in_envelope = 1, blocked = 0;
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>, i32, F32>* predictions;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, F32, F32>* envelopes;
  const Calls<Ptr<ObjectRecord>, Ptr<ObjectRecord>, F32>* sights;
};

TEST_F(Tracking, ANewTargetIsLockedAndItsMovementMeasuredFromTheNextFrame) {
  // The nines must survive the locking frame, which has no earlier centre of this target to
  // measure from.
  PlantFloats(entity->target_displacement, {9, 9, 9, 9});
  centre_z = 5;
  TrackTurretTarget::Body(entity, Object(0));
  EXPECT_EQ(entity->locked_target, Object(1));
  EXPECT_THAT(HostFloats(entity->last_target_centre), ElementsAre(10, 0, 5, 1));
  EXPECT_THAT(HostFloats(entity->target_displacement), ElementsAre(9, 9, 9, 9));
  centre_z = 8;
  TrackTurretTarget::Body(entity, Object(0));
  // The movement is (10, 0, 8) less (10, 0, 5). The last component is set to 1, not subtracted,
  // which would give 0.
  EXPECT_THAT(HostFloats(entity->target_displacement), ElementsAre(0, 0, 3, 1));
  EXPECT_EQ(entity->locked_frames, 1);
  EXPECT_EQ(std::get<5>(predictions->back()), 7);  // aim byte 0: seven passes
  // Losing the target moves the lock to previous_locked_target and ends the routine before it
  // predicts anything.
  entity->chosen_target = nullptr;
  const size_t before = predictions->size();
  TrackTurretTarget::Body(entity, Object(0));
  EXPECT_EQ(entity->locked_target, nullptr);
  EXPECT_EQ(entity->previous_locked_target, Object(1));
  EXPECT_EQ(predictions->size(), before);
}

TEST_F(Tracking, TurnsAreRequestedOutsideTheDeadZonesAndFireBySlotZerosWindow) {
  // The current turn rate is taken off the yaw error before it is compared with 0.1. An error of
  // 0.2 leaves 0.15 and asks for a turn; 0.15 leaves about 0.1 and does not, though it would
  // without the rate.
  entity->yaw_rate = GuestFloat(0.05);
  struct Case {
    double pitch, yaw;
    u16 bits;
  } cases[] = {{0, 0.2, 0x20}, {0, 0.15, 0}, {0, -0.2, 0x80}, {0.2, 0, 0x100}, {-0.2, 0, 0x200}};
  for (const Case& c : cases) {
    wanted_pitch = c.pitch;
    wanted_yaw = c.yaw;
    entity->requests = 0;
    // Outside the envelope no shot is requested, so the fire bit cannot mix with the turn bits,
    // and the line of sight is not checked at all.
    in_envelope = 0;
    TrackTurretTarget::Body(entity, Object(0));
    EXPECT_EQ(entity->requests, c.bits) << c.pitch << " " << c.yaw;
  }
  EXPECT_EQ(std::get<2>(envelopes->back()), 0);  // slot 0, though slot 1 is current
  EXPECT_THAT(*sights, IsEmpty());
}

TEST_F(Tracking, TheCurrentSlotsLineOfSightRuleDecidesTheShot) {
  Spawn(0)->most_blocked_shots = 1;
  blocked = 1;
  std::vector<u16> fired;
  for (i32 n = 0; n < 4; ++n) {
    if (n == 2) blocked = 0;
    entity->requests = 0;
    TrackTurretTarget::Body(entity, Object(0));
    fired.push_back(entity->requests & 0x8000);
  }
  // The sight result acts one frame late. The first blocked frame still fires, the second has used
  // up the one allowed, the third finds the line clear but is still held, and the fourth fires
  // again.
  EXPECT_THAT(fired, ElementsAre(0x8000, 0, 0, 0x8000));
  Spawn(0)->entries[1]->fire_flags = SpawnEntry::kFiresBlind;
  blocked = 1;
  entity->requests = 0;
  TrackTurretTarget::Body(entity, Object(0));
  EXPECT_EQ(entity->requests, 0x8000);
  // The blind shot asked for no line of sight: the four calls are those of the loop, where the
  // check ran even in the frames that held fire.
  EXPECT_EQ(sights->size(), 4u);
  entity->weapon = 5;
  // A different choice is offered so that the unchanged lock shows the early return.
  entity->chosen_target = Object(2);
  TrackTurretTarget::Body(entity, Object(0));
  EXPECT_EQ(entity->locked_target, Object(1));  // out of range: nothing written
}

// Built on the plain fixture because Turret stubs StepTurretAimAndFire, the routine that runs
// here.
TEST_F(EntityFixture, TheDriveTurnsTheLayoutsPartSetsTheBarrelAndAlternatesAfterAShot) {
  const auto& yaws = Stub(StepEntityYaw);
  const auto& aims = Stub(StepEntityAim);
  i32 ended = 1;
  const auto& fires =
      Stub(FireEntityWeapon, [&](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>,
                                 i32) { return ended; });
  const Ptr<EntityRecord> e = Entity(0);
  const Ptr<ObjectRecord> o = Object(0);
  o->parts = NewBytes(4 * 256).As<ModelPart>();
  Spawn(0)->yaw_limit = GuestFloat(1.5);
  Spawn(0)->facing_armour_angle = GuestFloat(2.0);
  TurretBarrelScale = GuestFloat(0.5);
  TurretPitchAcceleration = GuestFloat(0.1);
  e->aim_pitch = GuestFloat(0.25);
  e->requests = 0x80A0;  // both yaw bits: the negative one wins
  e->locked_target = Object(1);
  // Alternation is on, so a shot that reports its end moves the weapon from slot 0 to slot 1.
  e->kind_bytes[0] = 1;
  EXPECT_EQ(StepTurretAimAndFire(e, o), 1);
  EXPECT_EQ(e->weapon, 1);
  const Ptr<ModelPart> parts = o->parts;
  EXPECT_THAT(yaws, ElementsAre(FieldsAre(e, Ptr<Matrix4>(parts[2]->node_matrix),
                                          Ptr<F32>(&parts[3]->angles->y), Spawn(0), F32(-1.0f),
                                          F32(0.75f), GuestFloat(-1.5), GuestFloat(1.5))));
  EXPECT_EQ(std::get<2>(aims[0]), GuestFloat(0.1));
  EXPECT_EQ(parts[3]->angles->x, GuestFloat(0.75));
  EXPECT_THAT(fires, ElementsAre(FieldsAre(e, o, Object(1), nullptr, 0x8000)));
  // The motion value of slot 0 picks the layout even though slot 1 is now current. With 0 the yaw
  // used the matrix of part 2 and the angles of part 3; with 1 it uses parts 1 and 2.
  Spawn(0)->weapons[0]->motion = 1;
  e->requests = 0x20;
  // A weapon step that has not ended returns 0 and keeps the slot, although alternation is still
  // on.
  ended = 0;
  EXPECT_EQ(StepTurretAimAndFire(e, o), 0);
  EXPECT_EQ(e->weapon, 1);
  EXPECT_THAT(yaws[1],
              FieldsAre(e, Ptr<Matrix4>(parts[1]->node_matrix), Ptr<F32>(&parts[2]->angles->y),
                        Spawn(0), F32(1.0f), F32(0.75f), GuestFloat(-1.5), GuestFloat(1.5)));
  // The weapon step is called without the fire bit too, and is handed 0 in its place, so a burst
  // under way can go on after the request is dropped.
  EXPECT_EQ(std::get<4>(fires[1]), 0);
}

}  // namespace
}  // namespace lifted
