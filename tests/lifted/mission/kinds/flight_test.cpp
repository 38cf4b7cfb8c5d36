// The weapon mode animation, firing from the kind's mounts, the spinning dive and the two-action
// flight think.
#include "kinds_fixture.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/records/model.h"
#include "lifted/records/tables.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::_;
using Flight = KindsFixture;

// The row follows from the mode and from bit 0x02 of the weapon flags, which tells the side. Mode
// 0 uses row 0 for both sides, mode 20 rows 1 and 3, and mode 22 rows 2 and 4.
TEST_F(Flight, AChangedModeOrDirectionStartsTheModesAnimationForItsSide) {
  using Routine = StateEntry::ModeRoutine;
  const Routine routine{0x190E00};
  const auto& runs = Stub(routine);
  for (u32 row = 0; row < 5; ++row) {
    // The three values differ from row to row, so the arguments of a call tell which row was read.
    WeaponModeAnimations[row]->first = row;
    WeaponModeAnimations[row]->second = 10 + row;
    WeaponModeAnimations[row]->third = 20 + row;
    WeaponModeAnimations[row]->routine = routine.pc;
  }
  const Ptr<EntityRecord> e = Entity(0);
  struct Case {
    i8 mode;
    u8 flags;
    u32 row;
  };
  for (const Case c : {Case{0, 0, 0}, Case{0, 2, 0}, Case{20, 0, 1}, Case{20, 2, 3}, Case{22, 0, 2},
                       Case{22, 2, 4}}) {
    e->action_mode = c.mode;
    e->weapon_flags = c.flags;
    // 99 is no mode used here and the direction passed is the entity's own, so the change of mode
    // alone starts the animation.
    PlayWeaponModeAnimation(e, Object(0), 99, e->move_direction);
    EXPECT_THAT(runs.back(), FieldsAre(Object(0), c.row, 10 + c.row, 20 + c.row,
                                       Ptr<StateEntry>(&WeaponModeAnimations[c.row])));
  }
  EXPECT_EQ(runs.size(), 6u);
  // The direction alone counts as a change; no change, a mode without a row or a row without a
  // routine start nothing.
  e->move_direction = 3;
  // The mode is still 22 from the last case, and only the direction differs, 3 against 8. The next
  // call passes both unchanged and must add nothing.
  PlayWeaponModeAnimation(e, Object(0), 22, 8);
  EXPECT_EQ(runs.size(), 7u);
  PlayWeaponModeAnimation(e, Object(0), 22, 3);
  e->action_mode = 21;
  PlayWeaponModeAnimation(e, Object(0), 0, 3);
  e->action_mode = 0;
  // A routine address of 0 has to be caught before the call, even though the mode did change from
  // 20 to 0.
  WeaponModeAnimations[0]->routine = 0;
  PlayWeaponModeAnimation(e, Object(0), 20, 3);
  EXPECT_EQ(runs.size(), 7u);
}

// The weapon number indexes the table of first mounts and, four bytes on, the table of counts.
// Numbers up to 4 are accepted, so weapon 4 reads one byte past each table, and weapon 5 returns 0
// without a burst.
TEST_F(Flight, AWeaponFiresFromTheKindsMounts) {
  const auto& bursts = Stub(StepWeaponBurst);
  const Ptr<EntityRecord> e = Entity(0);
  e->index = 7;
  const Ptr<WeaponEntry> w1 = Spawn(0)->weapons + 1;
  w1->weapon = 0x123;
  w1->cooldown = 40;
  w1->kind = 6;
  w1->aim = 0x40;                                      // 2 in the top three bits
  // In memory order 1 to 4 are the first mounts, and 5, 6, 0xFA and 8 are the counts. Weapon 1
  // thus has first mount 2 and count 6.
  const u8 mounts[] = {1, 2, 3, 4, 5, 6, 0xFA, 8, 9};  // firsts, counts, and the byte after
  Plant(e->first_mounts, mounts);
  e->weapon = 1;
  const Ptr<Vec4> motion = e->target_displacement;
  FireWeaponEntry(e, Object(0), Object(2), motion, 0x8000);
  // The 5 near the end is tied to the aim byte: with 2 in its top bits the burst gets 5, and the
  // entry whose aim is 0 gets 7 below.
  EXPECT_THAT(bursts, ElementsAre(FieldsAre(e, Object(0), Object(2), motion, 6u, 7, 2, 6, 0x123, 40,
                                            5, Ptr<void>(w1->data), 0x8000)));
  e->weapon = 4;  // its mounts are the counts' first byte and the byte after the tables
  FireWeaponEntry(e, Object(0), Object(2), motion, 0);
  EXPECT_THAT(bursts.back(), FieldsAre(_, _, _, _, _, _, 5, 9, _, _, 7, _, 0));
  // The split weapon: one mount, and on the second side half its count on (here -6 >> 1).
  e->weapon = 2;
  FireWeaponEntry(e, Object(0), Object(2), motion, 0);
  EXPECT_THAT(bursts.back(), FieldsAre(_, _, _, _, _, _, 3, 1, _, _, _, _, _));
  // The count 0xFA is read as signed, -6, and halved to -3. Added to the first mount 3 it gives
  // mount 0, so an unsigned read would pick a wrong mount.
  e->weapon_flags = 0x02;
  FireWeaponEntry(e, Object(0), Object(2), motion, 0);
  EXPECT_THAT(bursts.back(), FieldsAre(_, _, _, _, _, _, 0, 1, _, _, _, _, _));
  e->weapon = 5;
  EXPECT_EQ(FireWeaponEntry(e, Object(0), Object(2), motion, 0), 0);
  EXPECT_EQ(bursts.size(), 4u);
}

// A state timer of 0 marks the first frame, which stops the entity and hands over its one-off
// effect. Each frame then adds a pitch step up to a limit, speeds up the fall up to a limit, and
// turns the roll by 100, wrapped to within 180 either way.
TEST_F(Flight, TheSpinningDiveStopsFirstThenNosesOverFallsAndSpins) {
  const auto& starts = Stub(InitEffectStateOnce);
  const auto& pushes = Stub(AccelerateEntity);
  Stub(MoveObjectWithCollision);
  // In order: pitch step, pitch limit, the factor on the fall limit, the roll step, then the upper
  // and lower roll bounds, each with its wrap of 360.
  PlantFloats(&SpinDivePitchStep, {0.5, 1.0, 2.0, 100, 180, 360, -180, 360});
  const Ptr<SpawnParameters> spawn = Spawn(0);
  PlantFloats(&spawn->drive_acceleration, {1, 6, 0.25, 3});
  spawn->drive_damping = GuestFloat(0.5);
  const Ptr<EntityRecord> e = Entity(0);
  PlantFloats(e->velocity, {4, 1, 4, 0});
  e->more_effects[0] = 5;
  e->effects[0] = 2;
  e->effects[1] = 3;
  Object(0)->angles->x = GuestFloat(0.75);
  Object(0)->angles->z = GuestFloat(700.0);
  StepSpinningDrive(e, Object(0));
  // Effects are held as tags that index the shared records. Tag 5 is passed as its record and then
  // zeroed, so it cannot be started twice.
  EXPECT_THAT(starts, ElementsAre(FieldsAre(Ptr<void>(EffectRecordsByTag + 5))));
  EXPECT_EQ(e->more_effects[0], 0);
  EXPECT_THAT(pushes, ElementsAre(FieldsAre(e, Object(0), 0, 1, GuestFloat(1.0), GuestFloat(6.0),
                                            GuestFloat(0.5))));
  // 0.75 + 0.5 would be 1.25.
  EXPECT_EQ(Object(0)->angles->x, GuestFloat(1.0));  // held at its limit
  EXPECT_EQ(e->velocity->y, GuestFloat(0.25));       // from 0, under 3 x 2
  // 700 + 100 = 800, less 360 twice. A single wrap would leave 440, still out of range.
  EXPECT_EQ(Object(0)->angles->z, GuestFloat(80.0));
  // The two lasting effects get opposite words, 1 and -1.
  EXPECT_EQ(EffectRecordsByTag[2]->type_word, 1);
  EXPECT_EQ(EffectRecordsByTag[3]->type_word, -1);
  e->state_timer = 1;
  e->velocity->y = GuestFloat(5.9);
  Object(0)->angles->z = GuestFloat(-900.0);
  StepSpinningDrive(e, Object(0));
  EXPECT_EQ(starts.size(), 1u);
  // 5.9 + 0.25 = 6.15 is held at 3 x 2 = 6.
  EXPECT_EQ(e->velocity->y, GuestFloat(6.0));
  // -900 + 100 = -800, plus 360 twice, so the lower bound wraps in the same way.
  EXPECT_EQ(Object(0)->angles->z, GuestFloat(-80.0));
  // A first frame with no effect to start passes none.
  e->state_timer = 0;
  // The tag was zeroed by the first frame, so the routine is still called but with a null record.
  StepSpinningDrive(e, Object(0));
  EXPECT_EQ(std::get<0>(starts.back()), Ptr<void>());
}

// Bits gathered earlier must survive: 0x0100 from before, 0x8000 from the vertical request, and
// 0x0010 added by the think itself make 0x8110, which is both stored and returned.
TEST_F(Flight, TheTwoActionThinkAlwaysAsksToGoAheadLast) {
  Stub(BuildEntitySituation);
  const auto& choices = Stub(ChooseObjectAction);
  Stub(SelectEntityWeapon);
  Stub(RequestObjectFire);
  Stub(RequestVerticalMove, [](Ptr<EntityRecord> e, Ptr<ObjectRecord>, Ptr<EntitySituation>) {
    e->requests = e->requests | 0x8000;
  });
  const Ptr<EntityRecord> e = Entity(0);
  e->requests = 0x0100;
  EXPECT_EQ(FlightThinkTwoEntry(e, Object(0)), 0x8110u);
  EXPECT_EQ(e->requests, 0x8110);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildEntitySituation", "ChooseObjectAction", "SelectEntityWeapon",
                          "RequestObjectFire", "RequestVerticalMove"));
  EXPECT_THAT(choices,
              ElementsAre(FieldsAre(e, Ptr<u8>(&FlightTwoActions[0]).As<ActionEntry>(), 2, _)));
}

// The animation's end and the shot's success are plain members read at call time, so a test moves
// the weapon sequence on by setting done and fired between frames.
struct SequencedFlight : KindsFixture {
  SequencedFlight() {
    Stub(VectorCopy);
    finished = &Stub(IsFirstChannelFinished, [this](Ptr<ModelRecord>) { return done; });
    shots = &Stub(FireWeaponEntry, [this](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
                                          Ptr<Vec4>, i32) { return fired; });
    Stub(PlayWeaponModeAnimation);
    pushes = &Stub(AccelerateEntity);
    Stub(MoveObjectWithCollision);
    Object(0)->parts = New<ModelPart>(2);
    // The first value divides the bank in the spring term, and the last divides the bank's effect
    // on the turn.
    PlantFloats(&BankDivisor, {2, 0.5, 0.5, 100, 200, -100, 200, 4});
    PlantFloats(&SequencedHeadingUpper,
                {180, 360, -180, 360, 90, 360, 1, 10, 1, -10, 0.5, -0.5, 4096});
    Spawn(0)->turn_acceleration = GuestFloat(2.0);
    PlantFloats(&Spawn(0)->drive_acceleration, {1, 6, 0.5, 4});
    Spawn(0)->drive_damping = GuestFloat(0.5);
    // Weapon 1 is of the kind that runs the sequence, while weapon 0 keeps another kind and serves
    // as the counter-example.
    Spawn(0)->weapons[1]->kind = 9;
    entity->weapon = 1;
    entity->locked_target = Object(2);
  }
  // One frame with exactly these requests. They are overwritten on each call, so nothing is held
  // down unless a test passes it again.
  void Fly(u16 requests) {
    entity->requests = requests;
    StepSequencedFlight(entity, Object(0));
  }
  const Ptr<EntityRecord> entity = Entity(0);
  // Bank and tilt are applied to part 1, while the heading is on the object's own angles.
  Ptr<ModelPart> Body() const { return Object(0)->parts.Load() + 1; }
  i32 done = 0;
  i32 fired = 0;
  const Calls<Ptr<ModelRecord>>* finished = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, i32>* shots =
      nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32, F32, F32>* pushes = nullptr;
};

// The modes run 0, 20, 21, 22 and back to 0. Mode 20 waits for the animation, mode 21 tries the
// shot each frame until it reports success, and mode 22 waits for the animation again before bit
// 0x02 changes the side.
TEST_F(SequencedFlight, TheWeaponSequenceWaitsFiresOnceAndChangesSides) {
  Fly(0x8000);
  EXPECT_EQ(entity->action_mode, 20);
  EXPECT_EQ(std::get<4>((*shots)[0]), 0x8000);
  Fly(0);
  EXPECT_EQ(entity->action_mode, 20);  // its animation still runs
  done = 1;
  Fly(0);
  EXPECT_EQ(entity->action_mode, 21);
  Fly(0);
  EXPECT_EQ(entity->action_mode, 21);  // no shot yet
  // In mode 21 the shot is asked for by the sequence itself with 1, although no fire request is
  // held.
  EXPECT_EQ(std::get<4>(shots->back()), 1);
  fired = 1;
  Fly(0);
  EXPECT_EQ(entity->action_mode, 22);
  Fly(0);
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(entity->weapon_flags, 0x02);
  // No sequence without a target, while reloading, or for a weapon of another kind.
  entity->locked_target = nullptr;
  Fly(0x8000);
  entity->locked_target = Object(2);
  entity->weapon_cooldown = 3;
  Fly(0x8000);
  entity->weapon_cooldown = 0;
  entity->weapon = 0;
  Fly(0x8000);
  // One check covers all three refusals: with done and fired both 1, a sequence begun in any of
  // these frames could have got no further than mode 22 by now.
  EXPECT_EQ(entity->action_mode, 0);
}

TEST_F(SequencedFlight, TheBankSpringsTowardItsRequestAndTurnsTheHeading) {
  Fly(0x0080);
  // speed 0 x 0.5 - 0.5 x (0 / 2) + 1 x 0.5 = 0.5; the bank 0.5; the rate 0 + 2 x 0.5 / 4.
  EXPECT_EQ(entity->pitch_rate, GuestFloat(0.5));
  EXPECT_EQ(Body()->angles->z, GuestFloat(0.5));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(0.25));
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-0.25));
  // The yaw is 90 plus the object's angle: 90 - 0.25.
  EXPECT_EQ(entity->yaw, GuestFloat(89.75));
  // Direction 8 means no move, as only a bank was requested.
  EXPECT_THAT(pushes->back(), FieldsAre(entity, Object(0), 8, 1, GuestFloat(1.0), GuestFloat(6.0),
                                        GuestFloat(0.5)));
  Fly(0x00A0);  // both: the first way
  // 0.5 x 0.5 is kept from the last speed, 0.5 is added by the request, and the spring takes 0.5 x
  // (0.5 / 2) = 0.125.
  EXPECT_EQ(entity->pitch_rate, GuestFloat(0.25 + 0.5 - 0.125));
}

TEST_F(SequencedFlight, TheVerticalRequestsTiltTheBodyAndMoveWithinLimits) {
  Fly(0x0300);  // both: rise
  EXPECT_EQ(Body()->angles->x, GuestFloat(1.0));
  EXPECT_EQ(entity->velocity->y, GuestFloat(0.5));
  entity->velocity->y = GuestFloat(1.9);
  Fly(0x0200);
  // 1.9 + 0.5 = 2.4 is held at 2.
  EXPECT_EQ(entity->velocity->y, GuestFloat(2.0));
  Fly(0x0100);
  EXPECT_EQ(Body()->angles->x, GuestFloat(1.0));  // 2 less a step of 1
  EXPECT_EQ(entity->velocity->y, GuestFloat(1.5));
  Body()->angles->x = GuestFloat(0.75);
  // Without a request the tilt goes back by 0.5 and the climb is damped by half, from 1.5 to 0.75.
  // The next frame finds 0.25 within the rest band and sets it to 0, which keeps the tilt from
  // swinging about zero.
  Fly(0);  // back by a step, then to rest inside the band
  EXPECT_EQ(Body()->angles->x, GuestFloat(0.25));
  EXPECT_EQ(entity->velocity->y, GuestFloat(0.75));
  Fly(0);
  EXPECT_EQ(Body()->angles->x, GuestFloat(0.0));
  // The aim follows the object's pitch and the yaw.
  EXPECT_EQ(entity->aim_pitch, GuestFloat(-0.0));
  EXPECT_EQ(entity->aim_direction->w, GuestFloat(1.0));
}

}  // namespace
}  // namespace lifted
