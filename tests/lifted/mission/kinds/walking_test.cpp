// The walking machine's update over a made-up machine: the frame's bookkeeping, the steps of its
// states, the boost gauge and the entry of a changed state, the movements and the end's turn.
#include "kinds_fixture.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/tables.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using testing::_;
using testing::HasSubstr;

using EntryRoutine = Fn<void(Ptr<ObjectRecord>, u32, u32, u32)>;

// Bits 32 and 33 belong to more_flag_bits. The frame moves the first into the second and clears
// it, so a step must set it again to go on counting as moving.
constexpr u64 kMovingNow = u64{1} << 32;
constexpr u64 kMovedBefore = u64{1} << 33;
// The two contact bits and the lift bit belong to flag_bits, the other flag word.
constexpr u64 kLanded = u64{1} << 56;
constexpr u64 kLandedHard = u64{1} << 57;
constexpr u64 kHoverLift = u64{1} << 54;

// The steps of the first table, by the state that leads to each in this made-up machine.
constexpr u32 kWalk = 0x18AAC4;
// The update reads a code address for the state from a table and compares it with the cases it
// knows. Several states share a step: 0, 1, 3 and 6 have the walk, 10 to 13 the aiming weapon, 9
// and 19 the plain countdown, and 4 and 27 a motion that ends in state 0.
constexpr u32 kStateSteps[28] = {kWalk,    kWalk,    0x18B0E8, kWalk,    0x18B0E0, 0x18B100,
                                 kWalk,    0x18B108, 0x18B150, 0x18B2F4, 0x18B308, 0x18B308,
                                 0x18B308, 0x18B308, 0x18B420, 0x18B4A0, 0x18B4E4, 0x18B194,
                                 0x18B220, 0x18B2F4, 0x18B6D8, 0x18B6F0, 0x18B718, 0x18B73C,
                                 0x18B7B4, 0x18B82C, 0x18B844, 0x18B0E0};
// The entry blocks of the second table, for the states 0 to 22; the rest choose by the class.
constexpr u32 kEntryBlocks[23] = {0x18B92C, 0x18B9AC, 0x18BA28, 0x18BA50, 0x18BA68, 0x18BA74,
                                  0x18BA80, 0x18BAC8, 0x18BAD4, 0x18BAE0, 0x18BAF8, 0x18BB04,
                                  0x18BB34, 0x18BB40, 0x18BB4C, 0x18BB58, 0x18BB64, 0x18BB70,
                                  0x18BB7C, 0x18BB88, 0x18BBA4, 0x18BBC8, 0x18BBD4};
// Planted as the movement of all states, so a test replaces just the entry it is about.
constexpr u32 kCoast = 0x18C378;

// Runs UpdateWalkingMachine over planted tables with its callees stubbed. One frame goes through
// the aim, the state's step, the join with the gauge and the entry of a changed state, the
// movement, and the end step. Tests set the state and the requests, call Update and read back the
// fields and recorded calls.
struct Walking : KindsFixture {
  Walking() {
    for (u32 n = 0; n < 28; ++n) {
      WalkingStateCases[n] = kStateSteps[n];
      // States 23 to 27 get the first block as a stand-by, because the list above ends at 22.
      WalkingEntryCases[n] = n < 23 ? kEntryBlocks[n] : kEntryBlocks[0];
      WalkingMoveCases[n] = kCoast;
    }
    // Each entry names itself in its first argument.
    for (u32 n = 0; n < 54; ++n) Tag(&DirectionStateEntries[n], 100 * (n / 9) + n % 9);
    // The tags of the three entry tables do not overlap: up to 508 for the direction table, from
    // 1000 for the single entries and from 2000 for the turns. A tag therefore names both table
    // and row; 405 is row 4, direction 5.
    for (u32 n = 0; n < 16; ++n) Tag(&SingleStateEntries[n], 1000 + n);
    for (u32 n = 0; n < 10; ++n) Tag(&TurnStateEntries[n], 2000 + n);
    // The first three floats are passed to StepEntityAim, and 0.5 is the factor that brings the
    // pitch back in the held aim.
    PlantFloats(&WalkPitchStep, {0.1, 0.2, 0.3, 0.5, 4096});
    // 0.25 and 1 go to the bank routine. Then come the tilt step of 0.125 for sinking with its
    // limit 0.5, the step of 0.25 for rising with its limit -0.5, and the window of 0.125 around
    // level.
    PlantFloats(&HoverBankStep, {0.25, 1, 0.125, 0.5, 0.25, -0.5, 0.125, -0.125});
    // The last float, 0.75, is the decay of the yaw rate in a frame without a turn; the ones
    // before it wrap angles and hold the 90 degrees between the object's angle and the entity's
    // yaw.
    PlantFloats(&WalkYawUpper, {180, 360, -180, 360, 90, 360, 0.75});
    spawn->turn_acceleration = GuestFloat(2.0);
    spawn->turn_rate_limit = GuestFloat(5.0);
    // The gauge's capacity is eight times the units.
    spawn->reserve_units = 10;  // a gauge of 80
    entity->move_direction = 8;
    entity->flag_bits = kLanded;  // on the ground
    entity->unk8C = 8;            // the boost's cost
    entity->reserve = 80;

    aims = &Stub(StepEntityAim);
    // The results of this stub and of the motion's end are read from members at call time, so a
    // test can let a burst or a motion finish between two frames.
    shots = &Stub(FireEntityWeapon, [this](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
                                           Ptr<Vec4>, i32) { return burst_over; });
    // The returned 9 stands for the sound slot, which the long burst has to remember.
    sounds = &Stub(PlaySoundSpec, [](Ptr<SoundSpec>, Ptr<Vec4>, u32, F32) { return 9; });
    ends = &Stub(IsFirstChannelFinished, [this](Ptr<ModelRecord>) { return motion_over; });
    effects = &Stub(SpawnEntityEffect);
    entries = &Stub(kEntry);
    accelerations = &Stub(AccelerateEntity);
    moves = &Stub(MoveObjectWithCollision);
    steps = &Stub(StepMissionEntity);
    StubAllBut(UpdateWalkingMachine);
  }
  // All entries share one routine, so a single recording shows which entry ran. The 7 and 9 are
  // the same throughout and just show that the second and third arguments are passed on.
  void Tag(Ptr<StateEntry> entry, u32 tag) {
    entry->first = tag;
    entry->second = 7;
    entry->third = 9;
    entry->routine = kEntry.pc;
  }
  // The requests are written before each frame, so a default call means a frame in which nothing
  // is held.
  void Update(u16 requests = 0) {
    entity->requests = requests;
    UpdateWalkingMachine(entity, object);
  }
  // The tag of the last entry run, or -1 for none since the last look.
  i64 EntryRun() {
    // Comparing with the count at the last look keeps an old entry from being reported again. If
    // several ran since then, only the last is returned.
    if (entries->size() == entries_seen) return -1;
    entries_seen = entries->size();
    return std::get<1>(entries->back());
  }
  // Counts over the whole test, not since the last call, by the address of the sound's field in
  // the spawn parameters.
  u32 SoundsAt(Ptr<u16> spec) const {
    return static_cast<u32>(std::ranges::count_if(
        *sounds, [&](const auto& call) { return std::get<0>(call).address == spec.address; }));
  }

  // Initialised before the constructor body runs, which needs it for tagging the entries and for
  // the stub.
  const EntryRoutine kEntry{0x190F00};
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<ObjectRecord> object = Object(0);
  const Ptr<SpawnParameters> spawn = Spawn(0);
  i32 burst_over = 0;
  i32 motion_over = 0;
  size_t entries_seen = 0;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, F32, F32, F32>* aims = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, i32>* shots =
      nullptr;
  const Calls<Ptr<SoundSpec>, Ptr<Vec4>, u32, F32>* sounds = nullptr;
  const Calls<Ptr<ModelRecord>>* ends = nullptr;
  const Calls<Ptr<EntityRecord>, i32, i32, Ptr<Vec4>, Ptr<ObjectRecord>, Ptr<void>>* effects =
      nullptr;
  const Calls<Ptr<ObjectRecord>, u32, u32, u32>* entries = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, i32, F32, F32, F32>* accelerations =
      nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<Vec4>>* moves = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* steps = nullptr;
};

// ---- the frame ------------------------------------------------------------------------------

TEST_F(Walking, AStateBeyondTheTablesStillKeepsThePositionRollsTheMovingBitsAndEnds) {
  PlantFloats(object->position, {1, 2, 3, 1});
  // 28 is the first index past the tables, and -1 must not be taken as an index before them.
  for (const i8 state : {28, 100, -1}) {
    entity->more_flag_bits = kMovingNow | (u64{1} << 36);  // the state's byte lies in this word
    entity->action_mode = state;
    // One frame without a turn decays this to 4 * 0.75 = 3.
    entity->yaw_rate = GuestFloat(4.0);
    entity->reserve = 70;
    Update();
    // The mask leaves out the three bytes from bit 40 up, where the state and the direction are
    // kept. Of the rest, bit 32 has moved to 33 and bit 36 is untouched.
    EXPECT_EQ(entity->more_flag_bits & ~(u64{0xFFFFFF} << 40), kMovedBefore | (u64{1} << 36));
    EXPECT_EQ(entity->reserve, 75);                // the join runs
    EXPECT_EQ(entity->yaw_rate, GuestFloat(3.0));  // and the end step: decayed, no turn
    EXPECT_EQ(entity->action_mode, state);
  }
  EXPECT_THAT(HostFloats(entity->previous_position), ElementsAre(1, 2, 3, 1));
  EXPECT_TRUE(entries->empty());
  EXPECT_TRUE(moves->empty());
  EXPECT_THAT(*aims, ElementsAre(FieldsAre(entity, object, GuestFloat(0.1), GuestFloat(0.2),
                                           GuestFloat(0.3)),
                                 _, _));
  EXPECT_THAT(*steps, ElementsAre(FieldsAre(entity, object), _, _));
}

TEST_F(Walking, TheStagesRunInTheirOrderAimStateEntryMovementAndTheEntitysStep) {
  // This movement calls AccelerateEntity, so the movement stage shows up in the list of calls.
  WalkingMoveCases[0] = 0x18BCB0;
  Update(0x8010);
  std::vector<std::string> names;
  for (const StubCall& call : stub_calls()) {
    // The entry routine is an address planted by the fixture, so it is recognised by that address.
    names.push_back(call.pc == kEntry.pc ? "entry" : call.name);
  }
  // Nothing else is called, and nothing is drawn from the random sequence.
  EXPECT_THAT(names, ElementsAre("StepEntityAim", "FireEntityWeapon", "entry", "AccelerateEntity",
                                 "MoveObjectWithCollision", "StepMissionEntity"));
}

TEST_F(Walking, InTheHeldAimStateThePitchComesBackAndTheDirectionFollowsTheSineTable) {
  WalkingStateCases[16] = kCoast + 0x100000;  // a tail call out: this test only looks at the aim
  Stub(Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>)>(kCoast + 0x100000));
  entity->action_mode = 16;
  // 10 * 0.5 = 5, which selects entry 5 of the sine table, and the yaw of 100.5 is cut to entry
  // 100. Cosines lie 1024 entries further on.
  entity->aim_pitch = GuestFloat(10.0);
  entity->pitch_rate = GuestFloat(0.7);
  entity->yaw = GuestFloat(100.5);
  SineTable[5] = GuestFloat(2.0);
  SineTable[5 + 1024] = GuestFloat(3.0);
  SineTable[100] = GuestFloat(0.5);
  SineTable[100 + 1024] = GuestFloat(0.25);
  Update(0x0300);
  EXPECT_EQ(entity->aim_pitch, GuestFloat(5.0));
  EXPECT_EQ(entity->pitch_rate, GuestFloat(0.7));
  // x is the cosine of the pitch times the sine of the yaw, 3 * 0.5; y is the pitch's sine with
  // its sign turned; z is 3 * 0.25.
  EXPECT_THAT(HostFloats(entity->aim_direction), ElementsAre(1.5f, -2.0f, 0.75f, 1.0f));
  // The pitch requests 0x0300 have no effect here, because this state does not call StepEntityAim
  // at all.
  EXPECT_TRUE(aims->empty());
}

// The weapon goes up by one and from 3 back to 0. It changes when 0x1000 was not among the
// previous requests and no burst is counting down, so holding the request does not run through the
// weapons.
TEST_F(Walking, ANewWeaponRequestCyclesTheWeaponOnceAndNotDuringAVolley) {
  // A state past the tables, so no step, entry or movement gets in the way.
  entity->action_mode = 30;
  struct Case {
    i8 weapon;
    u16 previous;
    u16 volley;
    i8 after;
    u16 previous_after;
  };
  for (const Case c : {Case{3, 0, 0, 0, 3}, Case{1, 0, 0, 2, 1}, Case{-2, 0, 0, -1, 0xFFFE},
                       Case{1, 0x1000, 0, 1, 0x1000}, Case{1, 0, 4, 1, 0}}) {
    entity->weapon = c.weapon;
    entity->previous_requests = c.previous;
    entity->burst_countdown = c.volley;
    Update(0x1000);
    EXPECT_EQ(entity->weapon, c.after) << int{c.weapon};
    // When the weapon changes, the old number is left in previous_requests; -2 becomes 0xFFFE as a
    // 16-bit value.
    EXPECT_EQ(entity->previous_requests, c.previous_after) << int{c.weapon};
  }
}

// A table word is compared with the known cases of its own table. An unknown word inside the
// routine stops the run with a message, while an address outside it is called with entity and
// object and ends the frame.
TEST_F(Walking, WordsThatAreNoCaseStopTheRunAndWordsOutsideAreTailCalls) {
  WalkingStateCases[0] = 0x18AAC8;  // inside the walk, but no entry of it
  EXPECT_THAT(StopTextOf([&] { Update(); }), HasSubstr("no known case"));
  WalkingStateCases[0] = kWalk;
  WalkingEntryCases[6] = 0x18B930;
  // 0x0080 at a standstill leads to state 6, and that change is what makes the update read entry
  // word 6.
  EXPECT_THAT(StopTextOf([&] { Update(0x0080); }), HasSubstr("no known case"));
  entity->action_mode = 0;
  WalkingMoveCases[0] = 0x18BC30;
  EXPECT_THAT(StopTextOf([&] { Update(); }), HasSubstr("no known case"));
  const auto& outside = Stub(Fn<void(Ptr<EntityRecord>, Ptr<ObjectRecord>)>(0x190F40));
  WalkingMoveCases[0] = 0x190F40;
  // Noted before the tail call, because the fixture's earlier frames may already have been
  // counted.
  const size_t steps_before = steps->size();
  Update();
  EXPECT_THAT(outside, ElementsAre(FieldsAre(entity, object)));
  EXPECT_EQ(steps->size(), steps_before);  // it left the routine
}

// ---- walking --------------------------------------------------------------------------------

TEST_F(Walking, TurningFromAStandstillTurnsOnTheSpotAndTheTurnReachesTheYawRate) {
  // From rest the rate becomes -2, the turn acceleration, and is applied to the object's angle in
  // the same frame.
  Update(0x00A0);  // both turns: the smaller wins
  EXPECT_EQ(entity->action_mode, 6);
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-2.0));
  EXPECT_EQ(EntryRun(), 1003);  // state 6 here chooses by the fall, without a direction
  Update(0x0030);               // walking while turning: back to 0
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(entity->move_direction, 0);
  // Still the -2 of the first frame: the opposite turn brought the rate to -2 + 2 = 0, so this
  // frame added nothing.
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-2.0));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(0.0));
  EXPECT_EQ(EntryRun(), 0);
  Update(0x0030);  // a turn while walking in 0 stays in 0
  EXPECT_EQ(entity->action_mode, 0);
  entity->action_mode = 6;
  Update(0);  // no turn at all leaves the turn on the spot
  EXPECT_EQ(entity->action_mode, 0);
  // The frame before raised the rate to 2, and without a turn it decays to 2 * 0.75 = 1.5.
  EXPECT_EQ(entity->yaw_rate, GuestFloat(1.5));
}

// The walk calls FireEntityWeapon in each frame, with 0x8000 or 0 as the last argument; whether a
// shot is due is left to that routine. The moving bit needs both a direction and a class that sets
// it: class 0 does not, class 4 does.
TEST_F(Walking, TheWalkFiresInEveryPassAndMarksItselfMovingInTheClassesThatStep) {
  Update(0x0410);  // ahead and to the first side
  EXPECT_EQ(entity->move_direction, 1);
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, 0u);
  spawn->entity_class = 4;
  entity->locked_target = Object(1);
  Update(0x8400);
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, kMovingNow);
  Update(0);  // no direction: not moving
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, 0u);
  EXPECT_THAT(*shots, ElementsAre(FieldsAre(entity, object, nullptr,
                                            Ptr<Vec4>(entity->target_displacement), 0),
                                  FieldsAre(_, _, Object(1), _, 0x8000), FieldsAre(_, _, _, _, 0)));
}

// Kind 2 goes from state 0 to 10 but not from 1. Kinds 6 and 9 need a locked target and go to 20,
// and kind 11 goes to 25 without one. A running cooldown holds back kinds 9, 10 and 11, and kind 3
// has no state of its own.
TEST_F(Walking, FiringStartsTheStateOfTheWeaponsKind) {
  struct Case {
    u8 kind;
    i8 state;
    bool aimed_at;
    u16 cooldown;
    i8 after;
  };
  const Case cases[] = {
      {2, 0, false, 0, 10}, {2, 1, false, 0, 1}, {6, 0, true, 0, 20},   {9, 1, true, 0, 20},
      {6, 0, false, 0, 0},  {9, 0, true, 3, 0},  {11, 6, false, 0, 25}, {11, 0, false, 1, 0},
      {10, 0, false, 2, 0}, {3, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    entity->action_mode = c.state;
    entity->weapon = 2;
    spawn->weapons[2]->kind = c.kind;
    entity->locked_target = c.aimed_at ? Object(1) : Ptr<ObjectRecord>(nullptr);
    entity->weapon_cooldown = c.cooldown;
    // Without this, state 1 would have no held boost to keep the dash alive in its rows.
    entity->dash_countdown = 5;  // a dash goes on without a boost
    Update(0x8000);
    EXPECT_EQ(entity->action_mode, c.after) << int{c.kind} << " from " << int{c.state};
  }
  // An index read as unsigned from 5 starts nothing.
  for (const i8 weapon : {5, -1}) {
    // As unsigned, -1 is a very large index, so one comparison turns away both ends.
    entity->action_mode = 0;
    entity->weapon = weapon;
    // If a bad index fell back to the first weapon, this kind would start state 10 and the check
    // would fail.
    spawn->weapons[0]->kind = 2;
    Update(0x8000);
    EXPECT_EQ(entity->action_mode, 0);
  }
  EXPECT_TRUE(effects->empty());
}

// Kind 10 is the one whose start has effects of its own: a sound whose slot is remembered, an
// effect, and a wind-up of facing_armour frames. Bit 35 is set as well and stays until the burst
// is over.
TEST_F(Walking, TheLongBurstStartsWithItsEffectSoundAndWindUp) {
  entity->weapon = 1;
  spawn->weapons[1]->kind = 10;
  // Part of this value reaches the effect: the third argument below is 7, not 0x37.
  spawn->weapons[1]->muzzle = 0x37;
  spawn->facing_armour = 12;
  Update(0x8000);
  EXPECT_EQ(entity->action_mode, 23);
  EXPECT_EQ(entity->action_countdown, 12);
  EXPECT_EQ(entity->more_flag_bits & (u64{1} << 35), u64{1} << 35);
  EXPECT_THAT(*effects, ElementsAre(FieldsAre(entity, 0x10B, 7, nullptr, nullptr, nullptr)));
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(Ptr<u16>(&spawn->held_sound).As<SoundSpec>(),
                                             Ptr<Vec4>(object->position), 1u, GuestFloat(1.0))));
  // The slot number returned by PlaySoundSpec is kept, because the sound has to be stopped when
  // the wind-up ends.
  EXPECT_EQ(entity->second_sound, 9);
}

// Unlike the weapon change, this request is not compared with the frame before: two frames that
// hold it make two calls.
TEST_F(Walking, TheSpecialMoveIsAskedForInEveryFrameOfItsRequest) {
  const auto& specials = Stub(StartEntityActionMode);
  Update(0x2000);
  Update(0x2000);
  Update(0);
  EXPECT_THAT(specials, ElementsAre(FieldsAre(entity, object, spawn), _));
}

// A boost costs 8, so 20 becomes 12 and 5 becomes 0 instead of -3. The jump from a standstill
// leaves 20 as it is. No row shows a refill, because 0x4000 is held in all of them.
TEST_F(Walking, ABoostFromWalkingDashesOrLiftsAndFromAStandstillJumps) {
  struct Case {
    u8 movement;
    u16 requests;
    i16 gauge;
    double launch;
    double climb;
    i8 after;
    i16 gauge_after;
  };
  const Case cases[] = {
      {0, 0x4010, 20, 0, 0, 1, 12},  // walking: a dash in the classes 0 and 3
      {3, 0x4010, 5, 0, 0, 1, 0},    // the spend never leaves the gauge below 0
      {1, 0x4010, 20, 0, 0, 3, 12},  // other classes lift
      {0, 0x4010, 0, 0, 0, 0, 0},    // an empty gauge does nothing
      {0, 0x4000, 20, 1, 0, 2, 20},  // at a standstill a launch speed jumps, for nothing
      {0, 0x4000, 20, 0, 1, 3, 12},  // or the climb lifts
      {0, 0x4000, 0, 0, 1, 0, 0},
      {0, 0x4020, 20, 1, 1, 6, 20},  // turning at a standstill: no boost
      {5, 0x4000, 0, 0, 0, 14, 0},   // the jumping class jumps whatever the gauge
  };
  for (const Case& c : cases) {
    entity->action_mode = 0;
    // Direction 8 means standing still. It is set again for each row, since a row with 0x0010
    // leaves the machine walking.
    entity->move_direction = 8;
    spawn->entity_class = c.movement;
    entity->reserve = c.gauge;
    spawn->launch_speed = GuestFloat(c.launch);
    spawn->climb_acceleration = GuestFloat(c.climb);
    Update(c.requests);
    EXPECT_EQ(entity->action_mode, c.after) << int{c.movement} << " " << c.requests;
    EXPECT_EQ(entity->reserve, c.gauge_after) << int{c.movement} << " " << c.requests;
  }
  EXPECT_EQ(SoundsAt(&spawn->drive_sound), 1u);  // the jump's
}

TEST_F(Walking, ADashRunsOnWhileHeldAndThirteenFramesAfterItIsLetGo) {
  entity->action_mode = 1;
  entity->move_direction = 2;
  Update(0x4400);  // held: the gauge is spent
  // One frame of the held dash costs 8: 80 - 8 = 72.
  EXPECT_EQ(entity->reserve, 72);
  EXPECT_EQ(entity->action_mode, 1);
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, kMovingNow);
  Update(0x0400);  // let go: the countdown starts with the direction held
  EXPECT_EQ(entity->dash_countdown, 13);
  EXPECT_EQ(entity->held_direction, 2);
  // Eleven frames take the countdown from 13 to 2; the state has to stay 1 until it is used up.
  for (i32 frame = 0; frame < 11; ++frame) Update(0x0400);
  EXPECT_EQ(entity->dash_countdown, 2);
  EXPECT_EQ(entity->action_mode, 1);
  Update(0x0400);
  Update(0x0400);
  EXPECT_EQ(entity->action_mode, 5);
  // A boost during the countdown lifts when it can climb.
  entity->action_mode = 1;
  entity->dash_countdown = 4;
  // The lift needs a climb acceleration, which the part above left at 0, so the same boost could
  // not have lifted there.
  spawn->climb_acceleration = GuestFloat(1.0);
  Update(0x4400);
  EXPECT_EQ(entity->action_mode, 3);
  EXPECT_EQ(entity->dash_countdown, 0);
  // Held with the gauge spent, or without a direction: the dash ends.
  entity->action_mode = 1;
  entity->move_direction = 6;
  // Less than the cost of 8, so this frame's spend empties the gauge.
  entity->reserve = 3;
  Update(0x4000);
  EXPECT_EQ(entity->action_mode, 5);
  // The request carries no direction, so the 6 comes from the direction of the frame before.
  EXPECT_EQ(entity->held_direction, 6);
}

TEST_F(Walking, InTheAirTheContactEndsTheStateAndABoostLiftsUpToTheLimit) {
  struct Landing {
    u64 contact;
    u8 movement;
    i8 after;
  };
  // Exactly one contact bit lands the machine: the plain one in state 0, the hard one in state 4,
  // or in state 0 for class 3. With both set it stays in the air.
  for (const Landing c : {Landing{kLanded, 1, 0}, Landing{kLandedHard, 1, 4},
                          Landing{kLandedHard, 3, 0}, Landing{kLanded | kLandedHard, 1, 3}}) {
    entity->action_mode = 3;
    entity->flag_bits = c.contact;
    spawn->entity_class = c.movement;
    Update();
    EXPECT_EQ(entity->action_mode, c.after) << c.contact << " " << int{c.movement};
  }
  EXPECT_EQ(SoundsAt(&spawn->start_sound), 1u);  // the hard landing's
  entity->flag_bits = 0;
  entity->action_mode = 3;
  spawn->entity_class = 1;
  spawn->climb_acceleration = GuestFloat(1.0);
  spawn->climb_speed_limit = GuestFloat(2.5);
  entity->vertical_pull = GuestFloat(0.5);
  entity->velocity->y = GuestFloat(-0.5);
  Update(0x4000);
  // Up is negative: -0.5 less the climb of 1 and less the pull of 0.5 is -2. The next frame would
  // reach -3.5 and is held at -2.5.
  EXPECT_EQ(entity->velocity->y, GuestFloat(-2.0));
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, kMovingNow);
  Update(0x4000);  // capped after the lift
  EXPECT_EQ(entity->velocity->y, GuestFloat(-2.5));
  // Two lifted frames at 8 each: 80 - 16 = 64.
  EXPECT_EQ(entity->reserve, 64);
  // Without gauge the boost is ignored, so the speed keeps its value and the moving bit is not
  // set.
  entity->reserve = 0;  // an empty gauge neither lifts nor moves
  Update(0x4000);
  EXPECT_EQ(entity->velocity->y, GuestFloat(-2.5));
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, 0u);
  EXPECT_EQ(entity->action_mode, 3);
}

// The steps of 0, 1 and 6 check for the ground and go over to state 3.
TEST_F(Walking, OffTheGroundEveryStateOfTheWalkFallsButTheAirborneAndTheJump) {
  entity->flag_bits = 0;
  for (const i8 state : {0, 1, 6}) {
    entity->action_mode = state;
    Update();
    EXPECT_EQ(entity->action_mode, 3) << int{state};
  }
  // State 14 normally has a step of its own; giving it the walk shows that the walk itself leaves
  // this state alone off the ground.
  WalkingStateCases[14] = kWalk;
  entity->action_mode = 14;
  Update();
  EXPECT_EQ(entity->action_mode, 14);
  EXPECT_EQ(entity->reserve, 80);
}

// ---- motions that play to their end ----------------------------------------------------------

TEST_F(Walking, MotionsEndInTheirNextStates) {
  // The step from 14 to 16 locks part 1, so the object needs at least two parts.
  object->parts = New<ModelPart>(2);
  struct Case {
    i8 state;
    i8 after;
  };
  // Each state is run twice, first with the motion still playing and then with it over. The first
  // frame must leave the state alone, which shows that the motion's end and nothing else causes
  // the change.
  for (const Case c : {Case{2, 3}, Case{4, 0}, Case{5, 0}, Case{7, 17}, Case{8, 3}, Case{14, 16},
                       Case{15, 0}, Case{20, 21}, Case{22, 0}, Case{25, 26}, Case{27, 0}}) {
    entity->action_mode = c.state;
    motion_over = 0;
    Update();
    EXPECT_EQ(entity->action_mode, c.state);
    motion_over = 1;
    Update();
    EXPECT_EQ(entity->action_mode, c.after) << int{c.state};
  }
}

// The launch needs a held boost, a count above 5 and no launch so far. The sound belongs to the
// frame that reaches 5.
TEST_F(Walking, TheSpecialMoveCountsDownWithItsSoundAndLaunchesOnceWhileBoosted) {
  const auto& launches = Stub(SpawnAimedEntityEffects, [](Ptr<EntityRecord>, Ptr<ObjectRecord>,
                                                          Ptr<EffectList>) { return 1; });
  const auto& common = Stub(PlayObjectSoundB);
  spawn->weapons[4]->aim = 0xE1;  // aim mode 1
  // The low byte, 0x20, is the frame count; the rest of the value must not get into it.
  spawn->weapons[4]->cooldown = 0x0120;
  entity->action_mode = 7;
  entity->action_countdown = 8;
  Update(0x4000);  // 7: launches
  Update(0x4000);  // 6: launched already
  // Forgets the launch, so that the frame at 4 is held back by its count and not by the mark.
  entity->weapon_flags = 0;
  Update(0x0000);  // 5: the sound, never a launch
  Update(0x4000);  // 4
  EXPECT_THAT(launches,
              ElementsAre(FieldsAre(entity, object,
                                    Ptr<WeaponEntry>(spawn->weapons + 3).As<EffectList>())));
  EXPECT_THAT(common, ElementsAre(FieldsAre(entity, object)));
  EXPECT_EQ(entity->action_countdown, 4);
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, kMovingNow);
  motion_over = 1;  // the end: no count in that frame, and the next count from the frame count
  Update(0x4000);
  EXPECT_EQ(entity->action_mode, 17);
  // The next state's count is the frame count plus 15: 32 + 15 = 47.
  EXPECT_EQ(entity->action_countdown, 0x20 + 15);
  EXPECT_EQ(entity->more_flag_bits & kMovingNow, kMovingNow);
  // A countdown at 0 while the motion runs stays there.
  motion_over = 0;
  entity->action_mode = 18;
  // Counting on from 0 would wrap the value round, so the step has to leave a finished count
  // alone.
  entity->action_countdown = 0;
  Update(0x4000);
  EXPECT_EQ(entity->action_countdown, 0);
  // The rise after a motion only sounds at 5, and never launches.
  entity->action_mode = 8;
  entity->action_countdown = 8;
  for (i32 frame = 0; frame < 4; ++frame) Update(0x4000);
  EXPECT_EQ(entity->action_countdown, 4);
  EXPECT_EQ(launches.size(), 1u);
  // One sound from the move above and one from this rise, each at 5.
  EXPECT_EQ(common.size(), 2u);
  motion_over = 1;
  Update();
  EXPECT_EQ(entity->action_mode, 3);
  EXPECT_EQ(entity->action_countdown, 15);
}

// The count goes down before it is compared. From 7 the first frame leaves 6, which is enough but
// has no request; the second leaves 5, which is not above the weapon's 5.
TEST_F(Walking, TheFollowUpIsTakenWhileMoreThanItsFrameCountIsLeft) {
  const Ptr<WeaponEntry> special = spawn->weapons + 4;
  special->weapon = 0x44;
  special->cooldown = 5;
  special->kind = 7;
  entity->action_mode = 17;
  entity->action_countdown = 7;
  // Set so that the follow-up can be seen to clear it, which gives the new move a fresh start.
  entity->weapon_flags = 0x40;
  Update(0);  // 6 left: the request is not there
  EXPECT_EQ(entity->action_mode, 17);
  Update(0x2000);  // 5 left: not above the frame count
  EXPECT_EQ(entity->action_mode, 17);
  entity->action_countdown = 7;
  // Again 6 left, now with the request, so the follow-up starts state 18 with a count of 15.
  Update(0x2000);
  EXPECT_EQ(entity->action_mode, 18);
  EXPECT_EQ(entity->action_countdown, 15);
  EXPECT_EQ(entity->weapon_flags, 0);
  EXPECT_THAT(*effects,
              ElementsAre(FieldsAre(entity, 0x44, 14, nullptr, nullptr, Ptr<void>(special->data))));
  special->kind = 3;  // not a kind with a follow-up
  entity->action_mode = 17;
  entity->action_countdown = 9;
  Update(0x2000);
  EXPECT_EQ(entity->action_mode, 17);
  // The end is checked before the follow-up, so a late request cannot hold the state.
  entity->action_countdown = 0;  // at 0 the state ends whatever is asked
  Update(0x2000);
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(effects->size(), 1u);
}

// ---- firing ---------------------------------------------------------------------------------

TEST_F(Walking, ACountdownStateStaysItsCountAndEndsInTheFrameAfter) {
  // A count of 3 gives three frames in the state and a change in the fourth, since the step tests
  // for 0 before it counts.
  entity->action_mode = 9;
  entity->action_countdown = 3;
  for (const u8 left : {2, 1, 0}) {
    Update();
    EXPECT_EQ(entity->action_countdown, left);
    EXPECT_EQ(entity->action_mode, 9);
  }
  Update();
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ(entity->action_countdown, 0);
}

// States 10 to 13 are one cycle: raised in 10, held in 11, recoiling in 13 after a shot, lowered
// in 12. They share one step, so this test walks through all four in turn.
TEST_F(Walking, TheAimingWeaponIsRaisedHeldFiredAndLowered) {
  entity->weapon = 0;
  spawn->weapons[0]->kind = 2;
  const Ptr<ModelPart> parts = New<ModelPart>(2);
  object->parts = parts;
  entity->action_mode = 10;
  Update(0x8080);
  EXPECT_EQ(entity->action_mode, 10);
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-2.0));  // it turns in the stance
  // Stays 1 from here on, so state 11 is seen to hold by its own rules and not because a motion is
  // still running.
  motion_over = 1;
  Update(0x8000);
  EXPECT_EQ(entity->action_mode, 11);
  Update(0x80A0);  // only turns and fire: held
  EXPECT_EQ(entity->action_mode, 11);
  // Bit 34 tells the state that a shot was fired. FireEntityWeapon is a stub here, so the test has
  // to set it and later clear it.
  entity->more_flag_bits = entity->more_flag_bits | (u64{1} << 34);  // a shot
  Update();
  EXPECT_EQ(entity->action_mode, 13);
  // The recoil lasts until the first part's blend has reached its length: 4 of 5 stays in state
  // 13, 5 of 5 goes back to 11.
  parts->blend_step = 4;
  parts->blend_length = 5;
  Update();
  EXPECT_EQ(entity->action_mode, 13);
  parts->blend_step = 5;
  Update();
  EXPECT_EQ(entity->action_mode, 11);
  entity->more_flag_bits = entity->more_flag_bits & ~(u64{1} << 34);
  Update(0x0800);  // moving lowers it
  EXPECT_EQ(entity->action_mode, 12);
  Update();
  EXPECT_EQ(entity->action_mode, 0);
  // Another kind lowers it at once.
  spawn->weapons[0]->kind = 6;
  entity->action_mode = 11;
  Update();
  EXPECT_EQ(entity->action_mode, 12);
  for (const auto& shot : *shots) EXPECT_EQ(std::get<0>(shot), entity);
  EXPECT_EQ(std::get<4>((*shots)[0]), 0x8000);
}

// In these states the fire argument is 1 although nothing is requested, and the state changes when
// FireEntityWeapon returns a value other than 0.
TEST_F(Walking, BurstsEndTheirStatesWhenTheForcedFireEndsThem) {
  struct Case {
    i8 state;
    i8 after;
  };
  for (const Case c : {Case{21, 22}, Case{24, 0}, Case{26, 27}}) {
    // Set afresh for each state, so the check after the loop speaks for the last one, state 26.
    entity->more_flag_bits = u64{1} << 35;
    entity->action_mode = c.state;
    burst_over = 0;
    Update();
    EXPECT_EQ(entity->action_mode, c.state);
    burst_over = 1;
    Update();
    EXPECT_EQ(entity->action_mode, c.after);
    EXPECT_EQ(std::get<4>(shots->back()), 1);
  }
  EXPECT_EQ(entity->more_flag_bits & (u64{1} << 35),
            u64{1} << 35);  // only the long burst clears it
  // burst_over is still 1, so state 24 ends in this one frame and clears bit 35; the turn is
  // carried out all the same.
  entity->action_mode = 24;
  Update(0x0020);
  EXPECT_EQ(entity->more_flag_bits & (u64{1} << 35), 0u);
  EXPECT_EQ(entity->yaw_rate, GuestFloat(2.0));
}

// When the count of state 23 is used up, the sound in second_sound is stopped and the field set to
// 80, which stands for no slot.
TEST_F(Walking, TheLongBurstsWindUpStopsItsSoundAndTheRecoveryChangesSides) {
  const auto& stops = Stub(StopSoundSlot);
  const auto& counters = Stub(ClearEffectSpawnCounter);
  entity->action_mode = 23;
  entity->action_countdown = 1;
  entity->second_sound = 12;
  Update();
  EXPECT_EQ(entity->action_mode, 23);
  Update();
  EXPECT_EQ(entity->action_mode, 24);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(12, 0)));
  EXPECT_EQ(entity->second_sound, 80);
  // The count is already 0 and the slot already 80, so this frame goes straight to state 24 with
  // nothing to stop.
  entity->action_mode = 23;
  Update();  // no slot: nothing to stop
  EXPECT_EQ(stops.size(), 1u);
  // The spawn counter is cleared at both ends of the wind-up, with a sound to stop or without.
  EXPECT_EQ(counters.size(), 2u);
  entity->action_mode = 22;
  entity->weapon_flags = 0x03;
  motion_over = 1;
  Update();
  // Only bit 0x02 changes from 3 to 1; bit 0x01 has to survive the change of sides.
  EXPECT_EQ(entity->weapon_flags, 0x01);
  EXPECT_EQ(entity->action_mode, 0);
}

// ---- hover ----------------------------------------------------------------------------------

TEST_F(Walking, TheHoverBeginsWithItsEffectsAndEndsUndoingIt) {
  // The id depends on the entry asked for, so 40 + 11 = 51 shows that it was entry 11.
  const auto& ids =
      Stub(SpawnEntityEffectId, [](Ptr<EntityRecord>, i32, i32 entry) { return 40 + entry; });
  object->parts = New<ModelPart>(2);
  motion_over = 1;
  spawn->second_effect = 6;
  // The first slot is taken, so the new id has to go to the next one and leave this 3 in place.
  entity->more_effects[0] = 3;
  entity->action_mode = 14;
  Update();
  EXPECT_EQ(entity->action_mode, 16);
  EXPECT_EQ((object->parts.Load() + 1)->animation_locked, 1);
  EXPECT_EQ(entity->flag_bits & kHoverLift, kHoverLift);
  EXPECT_THAT(ids, ElementsAre(FieldsAre(entity, 6, 11)));
  EXPECT_EQ(entity->more_effects[0], 3);
  EXPECT_EQ(entity->more_effects[1], 51);
  // With no second effect the hover starts just the same but spawns nothing, although the first
  // slot is now free.
  spawn->second_effect = 0;
  entity->more_effects[0] = 0;
  entity->action_mode = 14;
  Update();
  EXPECT_EQ(entity->action_mode, 16);
  EXPECT_EQ(ids.size(), 1u);
  // motion_over is still 1, so this ending state finishes in one frame and takes back the lock on
  // part 1 and the lift bit.
  entity->action_mode = 15;
  Update();
  EXPECT_EQ(entity->action_mode, 0);
  EXPECT_EQ((object->parts.Load() + 1)->animation_locked, 0);
  EXPECT_EQ(entity->flag_bits & kHoverLift, 0u);
}

// The tilt moves by 0.125 for sinking and by 0.25 for rising and is held within 0.5; the speed
// moves by the climb of 1 and is held within 2. In the third row the ground adds a push of 0.5:
// -0.25 - 1 - 0.5 = -1.75. Without a request the speed is halved and the tilt returns to level.
TEST_F(Walking, TheHoverTiltsPartOneAndDrivesTheVerticalSpeed) {
  // The bank's result is used as the turn, so a constant -1 makes the yaw rate build up over the
  // rows.
  const auto& banks = Stub(BankPartByTurnRequest, [](Ptr<EntityRecord>, Ptr<ObjectRecord>, i32, F32,
                                                     F32) { return GuestFloat(-1.0); });
  object->parts = New<ModelPart>(2);
  const Ptr<F32> tilt = &(object->parts.Load() + 1)->angles->x;
  spawn->climb_acceleration = GuestFloat(1.0);
  spawn->climb_speed_limit = GuestFloat(2.0);
  spawn->step_height = GuestFloat(0.5);
  spawn->drive_damping = GuestFloat(0.5);
  entity->flag_bits = 0;
  struct Case {
    u16 requests;
    u64 contact;
    double tilt;
    double speed;
    double tilt_after;
    double speed_after;
  };
  const Case cases[] = {
      {0x0300, 0, 0.25, 1.5, 0.375, 2.0},  // sinking wins; both limits
      {0x0200, 0, 0.5, 0.0, 0.5, 1.0},
      {0x0100, kLanded, 0.0, -0.25, -0.25, -1.75},  // both pushes come before the cap
      {0x0100, kLanded, -0.375, -1.0, -0.5, -2.0},
      {0x0000, 0, 0.25, 2.0, 0.125, 1.0},  // back toward level by steps
      {0x0000, 0, -0.25, 2.0, -0.125, 1.0},
      {0x0000, 0, 0.125, 2.0, 0.0, 1.0},  // at the step itself: inside the window
      {0x0000, 0, -0.125, 2.0, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    entity->action_mode = 16;
    entity->flag_bits = c.contact;
    *tilt = GuestFloat(c.tilt);
    // The speed is planted for each row, so the rows do not build on one another; the yaw rate is
    // not, and adds up.
    entity->velocity->y = GuestFloat(c.speed);
    Update(c.requests);
    EXPECT_EQ(*tilt, GuestFloat(c.tilt_after)) << c.requests << " " << c.tilt;
    EXPECT_EQ(entity->velocity->y, GuestFloat(c.speed_after)) << c.requests << " " << c.speed;
    EXPECT_EQ(entity->move_direction, 0);
    EXPECT_EQ(entity->more_flag_bits & kMovingNow, kMovingNow);
    EXPECT_EQ(entity->action_mode, 16);
  }
  EXPECT_THAT(banks.back(), FieldsAre(entity, object, 1, GuestFloat(0.25), GuestFloat(1.0)));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(-5.0));  // the bank's turn, frame by frame to the limit
}

// Ending the hover goes through the effect slots. Slot 0 holds 5, so effect record 5 is ended and
// the slot cleared; the -1 in slot 1 is no effect and is left as it is.
TEST_F(Walking, ABoostEndsTheHoverWithItsSoundAndEndsItsEffects) {
  const auto& ends_made = Stub(InitEffectStateOnce);
  object->parts = New<ModelPart>(2);
  entity->action_mode = 16;
  entity->more_effects[0] = 5;
  entity->more_effects[1] = -1;
  Update(0x4000);
  EXPECT_EQ(entity->action_mode, 15);
  EXPECT_THAT(ends_made, ElementsAre(FieldsAre(Ptr<void>(&EffectRecordsByTag[5]))));
  EXPECT_EQ(entity->more_effects[0], 0);
  EXPECT_EQ(entity->more_effects[1], -1);
  EXPECT_EQ(SoundsAt(&spawn->held_sound), 1u);
  EXPECT_EQ(entity->move_direction, 0);  // the control still runs in that frame
}

// ---- the join -------------------------------------------------------------------------------

TEST_F(Walking, TheGaugeRefillsByFiveUpToItsCapacityWhileTheBoostIsLetGo) {
  // 77 + 5 = 82 is held at the capacity of 80, but a gauge already at 90 is not cut down. With no
  // capacity, -2 + 5 = 3 is held at 0. While the boost is held the gauge stays at 30.
  struct Case {
    i16 capacity_units;
    i16 gauge;
    u16 requests;
    i16 after;
  };
  for (const Case c : {Case{10, 77, 0, 80}, Case{10, 70, 0, 75}, Case{10, 80, 0, 80},
                       Case{10, 90, 0, 90}, Case{0, -2, 0, 0}, Case{10, 30, 0x4000, 30}}) {
    entity->action_mode = 30;
    spawn->reserve_units = c.capacity_units;
    entity->reserve = c.gauge;
    Update(c.requests);
    EXPECT_EQ(entity->reserve, c.after) << c.capacity_units << " " << c.gauge;
  }
}

TEST_F(Walking, AChangeRunsTheEntryOfItsOwnTableAndTheAirborneStateEveryFrame) {
  // A wrong address in the neighbouring table, which would stop the run if this routine read it.
  StateChangeCases[0] = 0x18E284;  // the runner's table is not this one's
  Update(0x0040);                  // only the direction changed
  EXPECT_EQ(EntryRun(), 4);
  EXPECT_THAT(entries->back(), FieldsAre(object, 4u, 7u, 9u));
  Update(0x0040);
  EXPECT_EQ(EntryRun(), -1);
  // The walk would leave state 3 on the ground, while this step keeps it as long as the count of
  // 10 runs.
  WalkingStateCases[3] = 0x18B2F4;  // a state 3 that only counts
  entity->action_countdown = 10;
  entity->action_mode = 3;
  entity->held_direction = 5;
  Update(0x0040);
  Update(0x0040);
  EXPECT_EQ(entries->size(), 3u);
  // Row 4 of the direction table with the held direction 5, although the request asks for
  // direction 4.
  EXPECT_EQ(EntryRun(), 405);
  // The turn entry uses the frame's turn: none without it.
  WalkingEntryCases[0] = 0x18B9AC;
  // Now state 0 uses the block that picks its entry by the turn.
  entity->action_mode = 0;
  Update(0x0010);
  EXPECT_EQ(EntryRun(), -1);
  Update(0x0420);
  EXPECT_EQ(EntryRun(), 2000);
  // No routine, no call; a changed state beyond the table, no call.
  TurnStateEntries[1]->routine = 0;
  Update(0x0880);
  EXPECT_EQ(EntryRun(), -1);
  // The special move changes the state in the middle of the frame to one past the tables. Both the
  // entry and the movement have to check the new state before they use it as an index.
  Stub(StartEntityActionMode,
       [](Ptr<EntityRecord> e, Ptr<ObjectRecord>, Ptr<SpawnParameters>) { e->action_mode = 40; });
  const size_t moved = moves->size();
  Update(0x2000);
  EXPECT_EQ(entity->action_mode, 40);
  EXPECT_EQ(EntryRun(), -1);
  EXPECT_EQ(moves->size(), moved);  // no movement beyond the table either
  EXPECT_EQ(std::get<0>(entries->front()), object);
}

// ---- movements ------------------------------------------------------------------------------

TEST_F(Walking, TheMovementByClassUsesRootMotionOrOneOfTheSpeedPairs) {
  const auto& roots = Stub(MoveObjectByAnimationWithCollision);
  const auto& keys = Stub(PlayAnimationKeySound);
  WalkingMoveCases[0] = 0x18BC2C;
  // Two pairs of acceleration and limit in a row: 1 and 2, then 3 and 4. The numbers in the
  // recorded calls tell which pair was used.
  PlantFloats(&spawn->speed_acceleration, {1, 2, 3, 4});
  spawn->drive_damping = GuestFloat(0.5);
  entity->flag_bits = kLanded;
  // 255 stands for a class far past the known ones, which must end up with the others and not
  // outside a table.
  for (const u8 movement : {0, 3, 5, 1, 2, 4, 6, 255}) {
    spawn->entity_class = movement;
    Update(0x0010);
  }
  entity->more_flag_bits = entity->more_flag_bits | (u64{1} << 36);
  spawn->entity_class = 0;
  Update(0x0010);
  EXPECT_THAT(roots, ElementsAre(FieldsAre(entity, _, GuestFloat(1.0)), _));
  EXPECT_THAT(keys, ElementsAre(FieldsAre(Ptr<ModelRecord>(object),
                                          Ptr<u16>(&spawn->drive_sound).As<SoundSpec>())));
  // Nine frames in all: two moved by root motion and seven through AccelerateEntity, of which two
  // used the second pair and five the first.
  ASSERT_EQ(accelerations->size(), 7u);
  EXPECT_THAT((*accelerations)[0],
              FieldsAre(entity, object, 0, 0, GuestFloat(3.0), GuestFloat(4.0), GuestFloat(0.5)));
  EXPECT_THAT((*accelerations)[1], FieldsAre(_, _, _, _, GuestFloat(3.0), GuestFloat(4.0), _));
  for (size_t i = 2; i < 7; ++i) {
    EXPECT_THAT((*accelerations)[i], FieldsAre(_, _, _, _, GuestFloat(1.0), GuestFloat(2.0), _));
  }
  EXPECT_EQ(moves->size(), 7u);
}

// The first movement scales by the spawn's damping of 0.5, the second by the planted 0.25: x goes
// 4, 2, 0.5 and z goes -8, -4, -1. The y of 1 is kept, since the fall is not damped here.
TEST_F(Walking, TheDampedMovementsScaleTheHorizontalVelocityBeforeTheMove) {
  PlantFloats(&WalkBrakeDamping, {0.25});
  spawn->drive_damping = GuestFloat(0.5);
  WalkingMoveCases[0] = 0x18BCC0;
  PlantFloats(entity->velocity, {4, 1, -8, 0});
  Update();
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(2, 1, -4, 0));
  WalkingMoveCases[0] = 0x18BCFC;
  Update();
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(0.5, 1, -1, 0));
  WalkingMoveCases[0] = 0x18C398;
  Update();
  EXPECT_THAT(*moves, ElementsAre(FieldsAre(entity, object, Ptr<Vec4>(entity->velocity)), _, _));
  // Of the three movements just one goes through AccelerateEntity as well.
  EXPECT_EQ(accelerations->size(), 1u);
}

// The state's step may change the state before the movement runs. The take-off therefore uses the
// state from the start of the frame, or a jump that ends at once would not leave the ground.
TEST_F(Walking, TheTakeOffGoesByTheStateTheFrameBeganIn) {
  for (u32 n = 0; n < 28; ++n) WalkingMoveCases[n] = 0x18BD38;
  spawn->step_height = GuestFloat(1.0);
  spawn->launch_speed = GuestFloat(4.0);
  spawn->climb_acceleration = GuestFloat(2.0);
  entity->vertical_pull = GuestFloat(0.5);
  PlantFloats(object->position, {0, 10, 0, 1});
  WalkingStateCases[2] = 0x18B2F4;  // the jump's own step ends it at once in state 0
  entity->action_mode = 2;
  Update();
  EXPECT_EQ(entity->action_mode, 0);
  // The object is raised by the step height of 1 and the pull of 0.5: 10 - 1.5 = 8.5, since up is
  // negative.
  EXPECT_EQ(object->position->y, GuestFloat(8.5));
  EXPECT_EQ(entity->velocity->y, GuestFloat(-4.0));
  EXPECT_EQ(SoundsAt(&spawn->held_sound), 1u);
  struct Case {
    i8 state;
    u64 contact;
    double launch;
    double climb;
    double speed_after;
  };
  // State 1 takes the launch speed first and the climb if there is none; state 0 goes by the climb
  // alone. The climb gives -(climb + 1), so 2 makes -3 and -2 makes 1. With neither, or without
  // contact, the planted 9 stays.
  const Case cases[] = {
      {1, kLanded, 4, 2, -4},     {1, kLanded, 0, 2, -3}, {1, kLanded, 0, 0, 9}, {1, 0, 4, 2, 9},
      {0, kLandedHard, 4, 2, -3}, {0, kLanded, 0, -2, 1}, {0, kLanded, 0, 0, 9}, {0, 0, 4, 2, 9},
  };
  for (const Case& c : cases) {
    entity->action_mode = c.state;
    // The walk would go over to falling in the rows without contact, so a step that keeps the
    // state is put in its place.
    WalkingStateCases[c.state] = 0x18B0E0;  // a step that keeps the state
    entity->flag_bits = c.contact;
    spawn->launch_speed = GuestFloat(c.launch);
    spawn->climb_acceleration = GuestFloat(c.climb);
    entity->velocity->y = GuestFloat(9.0);
    Update();
    EXPECT_EQ(entity->velocity->y, GuestFloat(c.speed_after)) << int{c.state} << " " << c.launch;
  }
  EXPECT_TRUE(accelerations->empty());
  entity->action_mode = 5;
  Update();
  EXPECT_EQ(accelerations->size(), 1u);
}

// Adds a search, a heading and a target to Walking, for the movements that turn toward what they
// find. Object(1) lies 3 across, 4 ahead and at the same height, and the heading to it is whatever
// the test sets.
struct Facing : Walking {
  Facing() {
    searches = &Stub(FindBestObjectByScore,
                     [this](Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>,
                            Ptr<ObjectRecord>, u32, F32, F32, F32) { return found; });
    // The centre is the object's own position, so planted positions are the numbers the routine
    // works with.
    Stub(GetObjectCenter, [](Ptr<Vec4> p, Ptr<ObjectRecord> o) { MoveQuad(p, o->position); });
    headings = &Stub(FloatArcTangent2, [this](F32, F32) { return GuestFloat(heading); });
    pushes = &Stub(PushEntityAlongObjectAxis);
    PlantFloats(&FacingAngleScale, {0.5, 180, 360, -180, 360, 0.25});
    PlantFloats(&ChaseClimbStep, {1, 3, -2, 180, 360, -180, 360});
    spawn->weapon_envelopes[4]->range = 300;
    // The limits are scaled by the planted 0.5 before the search: 4 becomes 2 and -6 becomes -3.
    spawn->weapon_envelopes[4]->pitch_limit = 4;
    spawn->weapon_envelopes[4]->yaw_limit = -6;
    spawn->options = 0x0004;
    object->unk8E = 0x0F;
    PlantFloats(object->position, {0, 5, 0, 1});
    PlantFloats(Object(1)->position, {3, 5, 4, 1});
    entity->yaw = GuestFloat(30.0);
    // 90 less than the entity's yaw of 30, so both have to move by the same amount in a turn.
    Object(0)->angles->y = GuestFloat(-60.0);  // the entity's yaw is 30 with the offset
  }
  Ptr<ObjectRecord> found = nullptr;
  double heading = 50;
  const Calls<Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
              u32, F32, F32, F32>* searches = nullptr;
  const Calls<F32, F32>* headings = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, F32, F32>* pushes = nullptr;
};

TEST_F(Facing, ItTurnsHalfWayTowardWhatItFindsInTheSpecialWindow) {
  WalkingMoveCases[0] = 0x18BE70;
  entity->chosen_target = Object(2);
  // With the count at 0 the machine stands: x and z are cleared, y is kept, and there is no push
  // along its axis.
  entity->action_countdown = 0;
  PlantFloats(entity->velocity, {4, 1, 4, 0});
  found = Object(1);
  Update();
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(0, 1, 0, 0));
  EXPECT_TRUE(pushes->empty());
  EXPECT_THAT(*searches,
              ElementsAre(FieldsAre(_, _, object, 0x2007u, nullptr, Object(2), 0u,
                                    GuestFloat(300.0), GuestFloat(2.0), GuestFloat(-3.0))));
  EXPECT_THAT(*headings, ElementsAre(FieldsAre(GuestFloat(3.0), GuestFloat(4.0))));
  EXPECT_EQ(entity->locked_target, Object(1));
  // Half the gap of 20 is the rate, applied in the same frame, then decayed.
  EXPECT_EQ(Object(0)->angles->y, GuestFloat(-50.0));
  EXPECT_EQ(entity->yaw, GuestFloat(40.0));
  EXPECT_EQ(entity->yaw_rate, GuestFloat(7.5));
  // With a countdown it pushes along its axis; finding nothing keeps the rate.
  entity->action_countdown = 2;
  found = nullptr;
  entity->yaw_rate = GuestFloat(4.0);
  Update();
  EXPECT_THAT(*pushes, ElementsAre(FieldsAre(entity, object, GuestFloat(3.0), GuestFloat(3.0))));
  EXPECT_EQ(entity->locked_target, nullptr);
  EXPECT_EQ(entity->previous_locked_target, Object(1));
  // With nothing found the rate of 4 is used as it was and decays to 3, and no new heading is
  // worked out.
  EXPECT_EQ(entity->yaw_rate, GuestFloat(3.0));
  EXPECT_EQ(headings->size(), 1u);
}

// The vertical speed moves by 1 when the difference is positive and by 0.5 when it is negative. It
// is held at 3 or at the difference itself if that is smaller, so 1.5 + 1 becomes 2, and at -2 on
// the other side. At 0.5 either way it is left alone.
TEST_F(Facing, TheChaseAcceleratesAheadAndClimbsTowardItsTarget) {
  WalkingMoveCases[0] = 0x18C0AC;
  spawn->drive_acceleration = GuestFloat(1.0);
  spawn->drive_speed_limit = GuestFloat(6.0);
  spawn->drive_damping = GuestFloat(0.5);
  found = Object(1);
  struct Case {
    double height;  // of the target above the machine
    double speed;
    double speed_after;
  };
  const Case cases[] = {
      {5, 2.5, 3}, {5, 0, 1},    {2, 0.5, 1.5}, {2, 1.5, 2},  // capped at the height
      {0.5, 7, 7}, {-0.5, 7, 7}, {-1, 0, -0.5}, {-1, -1.75, -2},
  };
  for (const Case& c : cases) {
    Object(1)->position->y = GuestFloat(5.0 + c.height);
    // Planted for each row, so the rows are independent; the locked target is carried over on
    // purpose and counted at the end.
    entity->velocity->y = GuestFloat(c.speed);
    Update(0x0400);
    EXPECT_EQ(entity->velocity->y, GuestFloat(c.speed_after)) << c.height << " " << c.speed;
  }
  EXPECT_THAT(accelerations->front(),
              FieldsAre(entity, object, 0, 0, GuestFloat(1.0), GuestFloat(6.0), GuestFloat(0.5)));
  // One for each of the seven rows.
  EXPECT_EQ(entity->locked_frames, 7);  // the same object found again and again
  found = nullptr;
  // Noted here so that the frame without a target can be shown to add no call.
  const size_t before = accelerations->size();
  Update();
  EXPECT_EQ(accelerations->size(), before);  // nothing to chase: no movement
}

}  // namespace
}  // namespace lifted
