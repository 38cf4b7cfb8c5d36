// The mounted turret's construction, its frame, its aim and its messages, and the mine.
#include "kinds_fixture.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/model.h"

namespace lifted {
namespace {

using testing::_;

// Fixture whose drive routine is a stub that notes the requests it is handed. The eight floats are
// planted in a row from TurretRestUpper: the first four wrap an angle into -180 to 180 by steps of
// 360, and the later ones reappear as the aim test's factors and limits. The target stands at 50
// inside a band of 100, so a test that changes neither distance runs the near-target branch.
struct Turret : KindsFixture {
  Turret() {
    PlantFloats(&TurretRestUpper, {180, 360, -180, 360, 0.5, -0.5, 0.75, -90});
    Spawn(0)->band_distance = GuestFloat(100.0);
    entity->target_distance = GuestFloat(50.0);
    // The requests must be read during the call, because StepMountedTurret has cleared them by the
    // time it returns.
    Stub(drive, [this](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { seen = e->requests; });
    entity->drive_routine = drive;
  }
  u32 Step() { return StepMountedTurret(entity, Object(0)); }

  // Both members have default initialisers, which run before the constructor body, so the body can
  // already use them for the stub and the record.
  const EntityRoutine drive{0x190800};
  const Ptr<EntityRecord> entity = Entity(0);
  // Keeps the value of the last drive call, and stays 0 if the drive has not run.
  u16 seen = 0;
};

// InitMountedTurret is checked through the fields it leaves behind. Those it must overwrite or
// clear are filled with other values first, so that an untouched field would fail.
TEST_F(Turret, ItIsBuiltAimingAtTheFirstPlayerWithItsYawAsRest) {
  const Ptr<ObjectRecord> player = New<ObjectRecord>();
  PlayerRecords[0]->object = player;
  const auto& inits = Stub(InitMissionObject);
  const auto& states = Stub(SetObjectState);
  entity->yaw = GuestFloat(1.25);
  // Starts out set, since the constructor is expected to clear it.
  entity->animation_routine = Fn<void(Ptr<ObjectRecord>)>(0x175E40);
  InitMountedTurret(entity, Object(0));
  EXPECT_EQ(entity->chosen_target, player);
  EXPECT_EQ(entity->rest_yaw, GuestFloat(1.25));
  EXPECT_EQ(entity->animation_routine.Load().pc, 0u);
  EXPECT_EQ(Object(0)->event_routine.Load().pc, 0x18A668u);
  EXPECT_EQ(entity->drive_routine.Load().pc, 0x18A590u);
  EXPECT_EQ(inits.size(), 1u);
  // The second argument of SetObjectState is the state the turret starts in.
  EXPECT_EQ(std::get<1>(states[0]).pc, 0x18A3E8u);
}

// While the target is nearer than the band, the step makes its own requests from the offsets to
// rest. 0x0080 answers a positive yaw offset and 0x0020 a negative one; 0x0200 answers a positive
// pitch and 0x0100 a negative one. For a yaw of 760 and a rest of 10 the offset 750 becomes 390,
// then 30, and gives 0x0080 just as a yaw of 40 does.
TEST_F(Turret, ANearTargetSwingsItBackToRest) {
  struct Case {
    double yaw, pitch, rate;
    u16 requests;
  };
  // Yaw offsets 30, -30, 0 and 750 (two wraps to 30); pitch above, below and at rest, and above
  // but already coming down fast enough.
  for (const Case c : {Case{40, 0, 0, 0x0080}, Case{-20, 0, 0, 0x0020}, Case{10, 0, 0, 0},
                       Case{760, 0, 0, 0x0080}, Case{10, 1, 0, 0x0200}, Case{10, -1, 0, 0x0100},
                       Case{10, 1, -0.1, 0x0000}, Case{10, -1, 0.1, 0x0000}}) {
    // All four inputs are written again for each case, so no case depends on what the step before
    // it left.
    entity->rest_yaw = GuestFloat(10.0);
    entity->yaw = GuestFloat(c.yaw);
    entity->aim_pitch = GuestFloat(c.pitch);
    entity->pitch_rate = GuestFloat(c.rate);
    EXPECT_EQ(Step(), c.requests) << c.yaw << " " << c.pitch;
    EXPECT_EQ(seen, c.requests);
    // A request lasts one frame: the step hands it to the drive, moves it to previous_requests and
    // clears it.
    EXPECT_EQ(entity->requests, 0);
    EXPECT_EQ(entity->previous_requests, c.requests);
  }
}

// At 100 against a band of 100 the distance is not nearer, so the requests come from
// attack_routine, and that is asked only while kAttackFlag is set.
TEST_F(Turret, AFarTargetLeavesItToItsDecision) {
  const EntityRoutine decide{0x190810};
  // 0x8000 is a request the near-target branch does not make in the test above, so seeing it
  // proves that the decision was the source.
  Stub(decide, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { e->requests = 0x8000; });
  entity->attack_routine = decide;
  entity->target_distance = GuestFloat(100.0);  // not nearer than the band
  entity->yaw = GuestFloat(40.0);
  Step();
  EXPECT_EQ(seen, 0);  // the flag is clear
  entity->flag_bits = kAttackFlag;
  EXPECT_EQ(Step(), 0x8000u);
  EXPECT_EQ(seen, 0x8000);
}

// AimMountedTurret turns part 3 through StepEntityYaw, steps the pitch through StepEntityAim,
// copies the pitch to the part and then fires. Its result is what FireEntityWeapon returned, here
// 1.
TEST_F(Turret, TheAimTurnsThePartStepsThePitchAndFires) {
  // Parts 2 and 3 are the ones used, so four is the smallest array that holds them.
  Object(0)->parts = New<ModelPart>(4);
  // The two floats lie next to each other: 0.125 and 2 are the acceleration and limit handed on to
  // StepEntityAim, and the 2 also sets the size of the yaw step.
  PlantFloats(&Spawn(0)->turn_acceleration, {0.125, 2});
  const auto& yaws = Stub(StepEntityYaw);
  // The stub changes the pitch and adds 0x8000 to the requests. Both show up in what follows,
  // which proves that the part's angle and the fire request are read after the aim step.
  const auto& aims = Stub(StepEntityAim, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>, F32, F32, F32) {
    e->aim_pitch = GuestFloat(0.5);
    e->requests = 0x80A0;
  });
  const auto& shots = Stub(FireEntityWeapon, [](Ptr<EntityRecord>, Ptr<ObjectRecord>,
                                                Ptr<ObjectRecord>, Ptr<Vec4>, i32) { return 1; });
  entity->locked_target = Object(2);
  entity->requests = 0x00A0;  // both turns: the smaller yaw wins
  EXPECT_EQ(AimMountedTurret(entity, Object(0)), 1);
  const Ptr<ModelPart> parts = Object(0)->parts;
  // The yaw step of -1.0 equals the planted 2 times -0.5. The matrix comes from part 2 while the
  // angle that is turned belongs to part 3.
  EXPECT_THAT(yaws, ElementsAre(FieldsAre(entity, Ptr<Matrix4>(parts[2]->node_matrix),
                                          &parts[3]->angles->y, Spawn(0), GuestFloat(-1.0),
                                          GuestFloat(0.75), GuestFloat(-90.0), GuestFloat(0.0))));
  EXPECT_THAT(aims, ElementsAre(FieldsAre(entity, Object(0), GuestFloat(0.125), GuestFloat(2.0),
                                          GuestFloat(0.75))));
  // The part takes the pitch with its sign turned: 0.5 becomes -0.5.
  EXPECT_EQ(parts[3]->angles->x, GuestFloat(-0.5));
  EXPECT_THAT(shots, ElementsAre(FieldsAre(entity, Object(0), Object(2), nullptr, 0x8000)));
  entity->requests = 0x0020;
  // This stub leaves the requests alone, so 0x0020 survives the aim step: the yaw step is now +1.0
  // and the fire argument is 0.
  Stub(StepEntityAim);
  AimMountedTurret(entity, Object(0));
  EXPECT_EQ(std::get<4>(yaws.back()), GuestFloat(1.0));
  EXPECT_EQ(std::get<4>(shots.back()), 0);
}

// Fixture for messages sent to the turret, which is Object(0), from Object(1). The countdown and
// hit points start above 0 so that clearing them can be seen.
struct TurretMessages : KindsFixture {
  TurretMessages() {
    Stub(EndEntityWeaponMotion);
    Stub(StepMissionEntity);
    // The odd value 21 makes it visible that the handler passes on the result of SetObjectState.
    states = &Stub(SetObjectState, [](Ptr<EntityRecord>, EntityState) { return 21; });
    // The handler looks the death state up by the entity's type, so this row has to match the type
    // 2 set below.
    EntityTypeStateTable[2]->death = EntityState(0x190900);
    entity->type = 2;
    entity->destruction_countdown = 40;
    entity->hit_points = 9;
    Object(0)->kind = 3;
    Object(1)->info = NewBytes(0x80).As<ObjectInfoRecord>();
  }
  i32 Send(i32 message) {
    // The damage record is just an address to compare with; nothing in these tests reads through
    // it.
    return MountedTurretMessage(Object(0), message, Object(1), Ptr<DamageRecord>(0x1234));
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<EntityRecord>, EntityState>* states = nullptr;
};

// The class is mount_link from bit 10 upward: 0x0C05 >> 10 is 3. 0x1005 gives 4 and 0xFC05 gives
// 63, and these would pass for 0 and 3 if just two bits were compared. Class 0 answers 0 and the
// other wrong classes answer 3.
TEST_F(TurretMessages, OnlyTheDestructionOfAnObjectLinkedInTheThirdClassEndsIt) {
  struct Case {
    u16 link;
    i32 result;
  };
  for (const Case c :
       {Case{0x0005, 0}, Case{0x0405, 3}, Case{0x0805, 3}, Case{0x1005, 3}, Case{0xFC05, 3}}) {
    Object(1)->info.Load()->mount_link = c.link;
    EXPECT_EQ(Send(3), c.result) << std::hex << c.link;
  }
  // Checked before the matching link, so the one state change counted later can come from that
  // message alone.
  EXPECT_TRUE(states->empty());
  Object(1)->info.Load()->mount_link = 0x0C05;
  EXPECT_EQ(Send(3), 21);
  // The weapon motion is ended and the entity stepped before the state changes.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("EndEntityWeaponMotion", "StepMissionEntity", "SetObjectState"));
  EXPECT_EQ(std::get<1>((*states)[0]).pc, 0x190900u);
  EXPECT_EQ(entity->life_flags, EntityRecord::kDying);
  EXPECT_EQ(entity->destruction_countdown, 0);
  EXPECT_EQ(entity->hit_points, 0);
  // Once dying, every message answers with the flags.
  EXPECT_EQ(Send(3), 0x40);
  // The second message found the turret already dying, so the death state was not set again.
  EXPECT_EQ(states->size(), 1u);
}

// The checks have an order. A wrong kind answers 3 even while flag 0x0004 is still set, so the
// kind is tested first; then the flag answers 4 without noting the hit.
TEST_F(TurretMessages, DamageIsNotedAndOtherObjectsAndMessagesAreTurnedAway) {
  const auto& notes = Stub(
      NotePartHit, [](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<DamageRecord>) { return 100; });
  EXPECT_EQ(Send(4), 100);
  EXPECT_THAT(notes, ElementsAre(FieldsAre(entity, Object(1), Ptr<DamageRecord>(0x1234))));
  EXPECT_EQ(Send(1), 4);
  Object(0)->flags = 0x0004;
  EXPECT_EQ(Send(4), 4);
  Object(0)->kind = 1;
  EXPECT_EQ(Send(4), 3);
  // Of the three damage messages just the first reached NotePartHit.
  EXPECT_EQ(notes.size(), 1u);
}

// Fixture for the mine. The fixed draw of 1000 makes the start frame predictable, and both
// routines start out set so that a test can tell whether InitProximityMine kept or cleared them.
struct Mine : KindsFixture {
  Mine() {
    draws = &Stub(RandomNext, [] { return 1000; });
    states = &Stub(SetObjectState);
    Object(0)->parts = New<ModelPart>(3);
    Object(0)->part_count = 3;
    entity->animation_routine = Fn<void(Ptr<ObjectRecord>)>(0x175E40);
    entity->frame_callback = Fn<void(Ptr<ObjectRecord>)>(0x175E48);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<>* draws = nullptr;
  const Calls<Ptr<EntityRecord>, EntityState>* states = nullptr;
};

// With entity class 4 the frame is the draw modulo the first part's length, 1000 % 64 = 40. One
// draw serves all three parts, which keeps them in step and uses up a single random number.
TEST_F(Mine, AnAnimatedMineStartsEveryPartAtOneDrawnFrame) {
  Spawn(0)->entity_class = 4;
  Object(0)->parts.Load()[0]->channel_length = 64;
  InitProximityMine(entity, Object(0));
  EXPECT_EQ(draws->size(), 1u);
  for (i32 i = 0; i < 3; ++i) EXPECT_EQ(Object(0)->parts.Load()[i]->channel_frame, 1000 % 64);
  EXPECT_EQ(entity->animation_routine.Load().pc, 0x175E40u);
  EXPECT_EQ(entity->frame_callback.Load().pc, 0x175E48u);
  EXPECT_EQ(entity->finaliser.Load().pc, 0x18A328u);
  EXPECT_EQ(std::get<1>((*states)[0]).pc, 0x18A238u);
}

// The first part's length is left at 0, which cannot be divided by. The draw is still made, so the
// random sequence moves on as usual, and the 7 in the last part shows that frame 0 is really
// written.
TEST_F(Mine, AFirstPartWithoutFramesStartsThePartsAtFrameZeroInsteadOfStopping) {
  Spawn(0)->entity_class = 4;
  Object(0)->parts.Load()[2]->channel_frame = 7;
  InitProximityMine(entity, Object(0));
  EXPECT_EQ(draws->size(), 1u);
  EXPECT_EQ(Object(0)->parts.Load()[2]->channel_frame, 0);
}

TEST_F(Mine, AnyOtherMineIsNeitherAnimatedNorRebuilt) {
  InitProximityMine(entity, Object(0));
  EXPECT_TRUE(draws->empty());
  EXPECT_EQ(entity->animation_routine.Load().pc, 0u);
  EXPECT_EQ(entity->frame_callback.Load().pc, 0u);
}

TEST_F(Mine, TheMineGoesWhenSomethingElseComesNearAndBlowsUpAtItsEnd) {
  // Captured by reference in the search stub, so the test changes what is found between steps.
  Ptr<ObjectRecord> near = nullptr;
  const auto& searches =
      Stub(FindNearestCandidate, [&](Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>,
                                     F32, F32, F32) { return near; });
  Stub(EndEntityWeaponMotion);
  Stub(StepMissionEntity);
  // Range and two angle limits in a row, passed to the search unchanged.
  PlantFloats(&Spawn(0)->search_range, {300, 0.5, 0.25});
  EXPECT_EQ(StepProximityMine(entity, Object(0)), 0);
  EXPECT_THAT(searches, ElementsAre(FieldsAre(Ptr<Vec4>(Object(0)->position), &Object(0)->angles->x,
                                              Object(0), 0u, nullptr, GuestFloat(300.0),
                                              GuestFloat(0.5), GuestFloat(0.25))));
  // A search that returns the mine itself must not set it off, though its address is still the
  // step's result.
  near = Object(0);
  EXPECT_EQ(StepProximityMine(entity, Object(0)), static_cast<i32>(Object(0).address));
  EXPECT_EQ(entity->life_flags, 0);
  near = Object(1);
  StepProximityMine(entity, Object(0));
  EXPECT_EQ(entity->life_flags, EntityRecord::kDying);
  EXPECT_EQ(states->size(), 1u);
  // A mine that is already dying is not given its state a second time.
  StepProximityMine(entity, Object(0));
  EXPECT_EQ(states->size(), 1u);

  Stub(GetObjectCenter, [](Ptr<Vec4> p, Ptr<ObjectRecord>) { p->y = GuestFloat(-8.0); });
  // The position handed to SpawnEffect is caught here so that the argument list can be compared
  // with it; its content is checked inside the stub, while the call is running.
  Ptr<Vec4> placed = nullptr;
  const auto& effects = Stub(SpawnEffect, [&](i32, i32, i32, Ptr<void>, Ptr<Vec4> at, Ptr<Vec4>,
                                              Ptr<Vec4>, Ptr<Vec4>, i32) {
    placed = at;
    EXPECT_EQ(at->y, GuestFloat(-8.0));
    return Ptr<void>();
  });
  // 0xFFF0 is 65520, and as a signed 16-bit value 65520 - 65536 = -16.
  Spawn(0)->weapons[0]->weapon = 0xFFF0;  // read as signed
  DetonateProximityMine(entity);
  EXPECT_THAT(effects, ElementsAre(FieldsAre(-16, 0, 0, Ptr<void>(Spawn(0)->weapons[0]->data),
                                             placed, nullptr, nullptr, nullptr, 0)));
}

}  // namespace
}  // namespace lifted
