// What the machine's motion leaves on the ground: the step that starts it all, the effects under
// the contact points and the feet, and the part-motion records and periodic task.

#include <algorithm>
#include <cmath>

#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/weapons/records.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/task.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// One spawn of SpawnEffectAt, with the placement as it stood at the call.
struct Spawn {
  // Filled in this order by the braced list in the SpawnEffectAt stub, so a new or moved field has
  // to be matched there.
  i32 id, owner;
  // These are copies in host memory. A pointer to the placement would not do, since a caller can
  // fill the same placement again for its next effect.
  std::vector<float> position, rotation, scale;
};

// Shared ground for all the tests here: one machine with its body and frame model, a table of 12
// ground types, and two stubs that answer from this fixture. A derived fixture or a test fills in
// just the ground rows it needs; an effect id of 0 in a row means no effect.
class GroundEffects : public GameTest {
 protected:
  GroundEffects() {
    machine->object = body;
    // The two bytes differ on purpose. The effects are expected to have owner 2, the low byte, so
    // using the whole value or the high byte would fail the tests.
    machine->player = 0x0102;
    machine->frame_model = NewBytes(0x1680).As<MachineFrameModel>();
    CurrentMachine = machine;
    // Types 0 to 11 have an entry and anything else gives null. The tests use 12, the first value
    // past the end, for ground that has no entry.
    Stub(GetGroundTypeEntry, [this](i32 type) {
      return type >= 0 && type < 12 ? ground + type : Ptr<GroundTypeEntry>(nullptr);
    });
    Stub(SpawnEffectAt, [this](i32 id, i32 kind, i32 owner, Ptr<void> placement) {
      EXPECT_EQ(kind, 0);
      const Ptr<EffectPlacement> at = placement.As<EffectPlacement>();
      spawns.push_back(
          {id, owner, HostFloats(at->position), HostFloats(at->rotation), HostFloats(at->scale)});
      // Callers get null, as if no effect had been made, so the code under test has to manage
      // without a result.
      return Ptr<void>(nullptr);
    });
  }

  // Contact point i at (x, y, z) in the world: its node matrix is a translation.
  void PlaceContact(i32 i, double x, double y, double z) {
    // The contact points are pose elements 7 onwards, so points 0 to 3 are elements 7 to 10.
    const Ptr<PoseElement> point = &machine->pose_elements[7 + i];
    const Ptr<Matrix4> node = New<Matrix4>();
    // The matrix holds x - 1 and the frame's own translation below holds the missing 1. The point
    // comes out at x only if the code puts the frame's translation through the node matrix;
    // reading the matrix alone would be off by 1.
    PlantFloats(node, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x - 1, y, z, 1});
    point->node_matrix = node;
    PlantFloats(point->frame->translation, {1, 0, 0, 1});
  }

  std::vector<i32> SpawnedIds() const {
    std::vector<i32> ids;
    for (const Spawn& spawn : spawns) ids.push_back(spawn.id);
    return ids;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<ObjectRecord> body = New<ObjectRecord>();
  // The effects tables are indexed by row and then by column: column 0 is the effect's id, column
  // 1 its period with one player and column 2 its period with two.
  const Ptr<GroundTypeEntry> ground = New<GroundTypeEntry>(12);
  std::vector<Spawn> spawns;
};

TEST_F(GroundEffects, OnlyANewLandingMarkAboveTheThresholdStartsTheLandingEffects) {
  // The stub computes a real root, because the landing cases turn on the exact speed. StubAllBut
  // below leaves it in place.
  const auto& roots =
      Stub(FloatSquareRoot, [](F32 x) { return GuestFloat(std::sqrt(HostFloat(x))); });
  StubAllBut(UpdateGroundMotionEffects);
  PlantFloats(&LandingSpeedThreshold, {5});
  struct Case {
    double vx;
    u32 events, previous;
    bool lands;
  };
  // With a vertical speed of 4, a vx of 3 gives a speed of exactly 5, which is not above the
  // threshold, while 3.5 gives the root of 28.25, about 5.3, which is. The last two cases are fast
  // enough but have no new mark: bit 0x200 was already set the frame before, or is not set now.
  for (const Case c : {Case{3, 0x200, 0, false},
                       {3.5, 0x200, 0, true},
                       {9, 0x200, 0x200, false},
                       {9, 0x000, 0, false}}) {
    // This clears the list of names, so each count covers one case. The calls held in roots stay,
    // which is why both roots can be checked after the loop.
    ForgetStubCalls();
    PlantFloats(machine->velocity, {c.vx, 4, 0, 0});
    UpdateGroundMotionEffects(machine, c.events, c.previous);
    EXPECT_EQ(std::ranges::count(StubCallNames(), "SpawnLandingEffects"), c.lands) << c.vx;
  }
  // Two roots for four cases: the speed is worked out only once the mark is found to be new.
  EXPECT_THAT(roots,
              ElementsAre(FieldsAre(GuestFloat(16 + 9)), FieldsAre(GuestFloat(16 + 3.5 * 3.5))));
}

TEST_F(GroundEffects, TheStepRunsItsPartsInOrder) {
  const auto& sounds = Stub(PlayMachineSoundFwd);
  // The attachment arrives as an integer holding its address. The stub turns it back into a
  // pointer and checks the owner during the call, while the record still holds what was passed.
  const auto& effects = Stub(SpawnEffect, [this](i32, i32, i32, Ptr<void>, Ptr<Vec4>, Ptr<Vec4>,
                                                 Ptr<Vec4>, Ptr<Vec4>, i32 attachment) {
    EXPECT_EQ(Ptr<EffectAttachment>(static_cast<u32>(attachment))->owner, body);
    return Ptr<void>(nullptr);
  });
  StubAllBut(UpdateGroundMotionEffects);
  // With -1 even a speed of 0 is above the threshold, so the landing does not depend on what the
  // stubbed root returns.
  PlantFloats(&LandingSpeedThreshold, {-1});
  PlantFloats(&ContactHeadingMargin, {1});
  FirstContactVolume = 90;
  FirstContactRange = 300;
  machine->part_action_kind = 1;
  machine->status_timer_a = 1;
  machine->status_timer_b = 2;
  // The events 0x02A5 are 0x200 for the landing, 0x80 for the contact effects of row 5, 0x20 for
  // joint group 3, 0x04 for the heading effects and 0x01 for the first contact. Bit 0x0400 is set
  // only in the previous events, which brings in the periodic task.
  UpdateGroundMotionEffects(machine, 0x02A5, 0x0400);
  EXPECT_EQ(
      StubCallNames(),
      std::vector<std::string>(
          {"FloatSquareRoot", "SpawnLandingEffects", "ResetJointGroups", "PlayMachineSoundFwd",
           "UpdateJointGroups", "UpdateJointGroup4Pair", "UpdateJointGroup3",
           "SpawnContactEffectRow5", "SpawnContactHeadingEffect", "SpawnContactHeadingEffect",
           "UpdatePartMotionRecords", "SpawnPeriodicMachineTask", "SpawnEffect", "SpawnEffect"}));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(machine, 2, 90, GuestFloat(300))));
  // The two status timers set above are both running, and the step ends with these two effects,
  // 238 before 219.
  EXPECT_EQ(std::get<0>(effects[0]), 238);
  EXPECT_EQ(std::get<0>(effects[1]), 219);
}

TEST_F(GroundEffects, AContactAlreadyMadeNeitherResetsNorSounds) {
  StubAllBut(UpdateGroundMotionEffects);
  // First the contact is held, then it is let go. Only the change of bit 0x0001 from clear to set
  // may reset the joint groups and play the sound.
  UpdateGroundMotionEffects(machine, 0x0001, 0x0001);
  UpdateGroundMotionEffects(machine, 0x0000, 0x0001);
  EXPECT_EQ(std::ranges::count(StubCallNames(), "ResetJointGroups"), 0);
  EXPECT_EQ(std::ranges::count(StubCallNames(), "PlayMachineSoundFwd"), 0);
}

TEST_F(GroundEffects, TheFormOfGroupFourChoosesItsRoutineAndTheDriveIsItsBit) {
  const auto& pairs = Stub(UpdateJointGroup4Pair);
  const auto& quads = Stub(UpdateJointGroup4Quad);
  const auto& thirds = Stub(UpdateJointGroup3);
  StubAllBut(UpdateGroundMotionEffects);
  for (const u8 form : {0, 1, 2, 3, 4, 5, 6}) {
    machine->part_action_kind = form;
    // Every previous bit is set, so nothing counts as new and what varies between the calls is the
    // form. The routines get the masked bit itself, 0x40 for group 4 and 0x20 for group 3, not a 0
    // or 1.
    UpdateGroundMotionEffects(machine, 0xFFFF & ~0x0200u, 0xFFFF);
  }
  EXPECT_THAT(pairs, ElementsAre(FieldsAre(machine, 0x40u), FieldsAre(machine, 0x40u)));
  EXPECT_THAT(quads, ElementsAre(FieldsAre(machine, 0x40u)));
  // Group 3 runs for all seven forms, while group 4 has a routine for just three of them: two take
  // the pair and one the quad.
  EXPECT_EQ(thirds.size(), 7u);
  EXPECT_EQ(std::get<1>(thirds[0]), 0x20u);
}

TEST_F(GroundEffects, OnlyTheFirstContactPointEventCounts) {
  const auto& rows5 = Stub(SpawnContactEffectRow5);
  const auto& all = Stub(SpawnAllContactEffects);
  StubAllBut(UpdateGroundMotionEffects);
  // The bits are tried in the order 0x80, 0x100, 0x800, 0x1000, and the first one found ends the
  // search. So 0x0880 gives row 5 at point 0 and nothing for 0x800, and 0x1900 gives row 5 at
  // point 1. Passing the same events as previous shows that a held bit counts as well as a new
  // one.
  for (const u32 events : {0x0880u, 0x1900u, 0x1800u, 0x1000u, 0x0000u}) {
    UpdateGroundMotionEffects(machine, events, events);
  }
  EXPECT_THAT(rows5, ElementsAre(FieldsAre(machine, 0), FieldsAre(machine, 1)));
  EXPECT_THAT(all, ElementsAre(FieldsAre(machine, 3), FieldsAre(machine, 4)));
}

TEST_F(GroundEffects, HeadingEffectsNeedGroundWithoutTypeAndAMachineNearItsSupport) {
  const auto& headings = Stub(SpawnContactHeadingEffect);
  StubAllBut(UpdateGroundMotionEffects);
  PlantFloats(&ContactHeadingMargin, {2});
  machine->support_y = GuestFloat(10.0);
  struct Case {
    u8 type;
    double y;
    bool spawns;
  };
  // The support is at 10 and the margin is 2, so y has to be greater than 8: 8.5 passes and 8.0
  // itself does not. The third case is well within the margin, and only its ground type of 1 keeps
  // the effects away.
  for (const Case c : {Case{0, 8.5, true}, {0, 8.0, false}, {1, 9.0, false}}) {
    body->ground_type = c.type;
    PlantFloats(&machine->position->y, {c.y});
    UpdateGroundMotionEffects(machine, 0x0004, 0x0004);
  }
  // The one case that passes gives two effects, for the first two contact points.
  EXPECT_THAT(headings,
              ElementsAre(FieldsAre(machine, machine->pose_elements[7].As<PoseElement>()),
                          FieldsAre(machine, machine->pose_elements[8].As<PoseElement>())));
}

TEST_F(GroundEffects, TheTaskCountdownStopsAtZeroAndThePeriodicTaskFollowsTheLastFrame) {
  StubAllBut(UpdateGroundMotionEffects);
  std::vector<i16> countdowns;
  // The starts 1 and 0 cover both sides of the stop: 1 goes down to 0, and 0 stays there instead
  // of turning negative.
  for (const i16 start : {5, 1, 0}) {
    machine->task_countdown = start;
    UpdateGroundMotionEffects(machine, 0x0400, 0);
    countdowns.push_back(machine->task_countdown);
  }
  EXPECT_THAT(countdowns, ElementsAre(4, 0, 0));
  EXPECT_EQ(std::ranges::count(StubCallNames(), "SpawnPeriodicMachineTask"), 0);
  // The task is started when 0x0400 goes from set to clear. The loop above had the bit newly set
  // and started nothing.
  UpdateGroundMotionEffects(machine, 0, 0x0400);
  EXPECT_EQ(std::ranges::count(StubCallNames(), "SpawnPeriodicMachineTask"), 1);
}

TEST_F(GroundEffects, TheLayoutSaysHowManyContactPointsTakeAnEffect) {
  const auto& points = Stub(SpawnContactGroundEffect);
  for (const u8 layout : {3, 0, 1, 2}) {
    machine->spec->movement_class = layout;
    SpawnAllContactEffects(machine, 4);
  }
  SpawnContactEffectRow5(machine, 1);
  // Each run starting again at point 0 is one layout: runs of two, four and four points for four
  // layouts, so one layout gives no effect at all. The last call is SpawnContactEffectRow5, which
  // names its single point and always uses row 5.
  EXPECT_THAT(
      points,
      ElementsAre(FieldsAre(machine, 0, 4), FieldsAre(machine, 1, 4), FieldsAre(machine, 0, 4),
                  FieldsAre(machine, 1, 4), FieldsAre(machine, 2, 4), FieldsAre(machine, 3, 4),
                  FieldsAre(machine, 0, 4), FieldsAre(machine, 1, 4), FieldsAre(machine, 2, 4),
                  FieldsAre(machine, 3, 4), FieldsAre(machine, 1, 5)));
}

// The support and the terrain have different ids in the same row, so the id of a spawn tells which
// ground was chosen. Heights grow downwards: a smaller y is higher up. A period of 1 makes every
// point fire on every frame, which keeps the frame counter out of the tests that are about
// placement.
class ContactEffects : public GroundEffects {
 protected:
  ContactEffects() {
    ground[4]->effects[2][0] = 40;  // the support's
    ground[4]->effects[2][1] = 1;
    ground[4]->effects[2][2] = 1;
    ground[6]->effects[2][0] = 60;  // the terrain's
    ground[6]->effects[2][1] = 1;
    ground[6]->effects[2][2] = 1;
    body->ground_type = 4;
    body->contact_ground_type = 6;
    PlaceContact(1, 11, -3, 20);
    machine->height = GuestFloat(4.0);
    PlantFloats(&machine->position->y, {3});
    machine->support_y = GuestFloat(4.0);
    PlantFloats(machine->frame_model->projection_origin, {1, -4, 0, 1});  // 8 above the support
    machine->spec->movement_class = 1;
    PlantFloats(&ProjectionFactorFloor, {0.5});
  }
};

TEST_F(ContactEffects, ATerrainJustUnderTheSupportDrawsThePointInTowardTheReference) {
  // The terrain is used when it lies strictly between 1 and the support at 4. Here 2 qualifies, so
  // both the id and the height of the effect come from the terrain.
  machine->ground_y = GuestFloat(2.0);  // above y - height / 2 = 1
  SpawnContactGroundEffect(machine, 1, 2);
  // f = 1 - 0.5 * (4 - 2) / 8 = 0.875 of the way from the reference to the point.
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0].id, 60);
  EXPECT_EQ(spawns[0].owner, 2);
  // The reference is the projection origin at x 1 and z 0, which is 10 and 20 away from the point
  // at x 11 and z 20. Only x and z are scaled; y is the terrain's height.
  EXPECT_THAT(spawns[0].position, ElementsAre(1 + 0.875 * 10, 2, 0.875 * 20, 0));
  EXPECT_THAT(spawns[0].rotation, ElementsAre(0, 0, 0, 1));
}

TEST_F(ContactEffects, TheProjectionFactorHasAFloorAndIsOneWithoutAHeightOrALayout) {
  machine->ground_y = GuestFloat(2.0);
  // The factor would be 0.875 again, but the floor lifts it to 0.9, giving x = 1 + 0.9 * 10 = 10
  // and z = 0.9 * 20 = 18. As 0.9 has no exact float, that position is compared with a tolerance.
  PlantFloats(&ProjectionFactorFloor, {0.9});
  SpawnContactGroundEffect(machine, 1, 2);
  machine->spec->movement_class = 0;
  SpawnContactGroundEffect(machine, 1, 2);
  machine->spec->movement_class = 1;
  // The origin's height above the support is the divisor in the factor. At zero the point has to
  // stay where it is instead of being divided by 0.
  PlantFloats(machine->frame_model->projection_origin, {1, 4, 0, 1});  // level with the support
  SpawnContactGroundEffect(machine, 1, 2);
  ASSERT_EQ(spawns.size(), 3u);
  EXPECT_THAT(spawns[0].position, Pointwise(FloatNear(1e-5), {10.0f, 2.0f, 18.0f, 0.0f}));
  EXPECT_THAT(spawns[1].position, ElementsAre(11, 2, 20, 0));
  EXPECT_THAT(spawns[2].position, ElementsAre(11, 2, 20, 0));
}

TEST_F(ContactEffects, OtherwiseTheEffectSitsOnTheSupportWithTheSupportsType) {
  // Both ends are outside the range: 4 equals the support, and 1 equals y - height / 2 = 3 - 2. In
  // these cases x and z are not drawn in either.
  for (const double terrain : {4.0, 5.0, 1.0}) {  // level, below, or too far above
    machine->ground_y = GuestFloat(terrain);
    SpawnContactGroundEffect(machine, 1, 2);
  }
  ASSERT_EQ(spawns.size(), 3u);
  for (const Spawn& spawn : spawns) {
    EXPECT_EQ(spawn.id, 40);
    EXPECT_THAT(spawn.position, ElementsAre(11, 4, 20, 0));
  }
}

TEST_F(ContactEffects, EachPointFiresOnItsOwnFramesOfThePeriodForTheNumberOfPlayers) {
  machine->ground_y = GuestFloat(9.0);
  ground[4]->effects[3][0] = 43;
  ground[4]->effects[3][1] = 2;
  ground[4]->effects[3][2] = 3;
  for (i32 i = 0; i < 4; ++i) PlaceContact(i, i, 0, 0);
  std::vector<std::vector<float>> fired;
  for (const i8 two_players : {0, 1}) {
    GameModeFlags->two_players = two_players;
    for (const u32 frame : {6u, 7u}) {
      BattleFrameCounter = frame;
      spawns.clear();
      for (i32 i = 0; i < 4; ++i) SpawnContactGroundEffect(machine, i, 3);
      std::vector<float> xs;
      for (const Spawn& spawn : spawns) xs.push_back(spawn.position[0]);
      fired.push_back(xs);
    }
  }
  // Point i fires when i and the frame counter leave the same remainder by the period. With period
  // 2, frame 6 fires points 0 and 2, and frame 7 points 1 and 3. With period 3, frame 6 leaves 0
  // and fires 0 and 3, and frame 7 leaves 1 and fires only 1.
  EXPECT_EQ(fired, (std::vector<std::vector<float>>{{0, 2}, {1, 3}, {0, 3}, {1}}));
}

TEST_F(ContactEffects, ARowWithoutAPeriodOrAGroundBeyondTheTableSpawnsNothing) {
  machine->ground_y = GuestFloat(9.0);
  ground[4]->effects[0][0] = 41;  // period 0
  // The period is a divisor, so a period of 0 has to be caught before the remainder is taken. The
  // empty stop text means that the call ran to its end.
  EXPECT_EQ(StopTextOf([&] { SpawnContactGroundEffect(machine, 1, 0); }), "");
  body->ground_type = 12;
  SpawnContactGroundEffect(machine, 1, 2);
  EXPECT_THAT(spawns, IsEmpty());
}

// The previous position is the origin, so the position a test sets is also the distance moved. The
// arc tangent always gives 0.75, which lets the tests check its arguments and the resulting
// rotation separately.
class HeadingEffect : public GroundEffects {
 protected:
  HeadingEffect() {
    PlaceContact(0, 5, 6, 7);
    PlantFloats(&HeadingMinimumDisplacement, {4.5, 1.5});  // then the least velocity
    PlantFloats(machine->previous_position, {0, 0, 0, 1});
  }

  const Calls<F32, F32>& headings =
      Stub(FloatArcTangent2, [](F32, F32) { return GuestFloat(0.75); });
};

TEST_F(HeadingEffect, TheEffectFacesAgainstTheMovementOrElseTheVelocity) {
  PlantFloats(machine->position, {3, 9, 4, 1});  // moved 5 across
  SpawnContactHeadingEffect(machine, &machine->pose_elements[7]);
  // Across the ground this is a move of about 1.4, below the 4.5 needed, so the velocity of 2 is
  // used instead. The y of 9 would carry the distance over the limit if it were counted.
  PlantFloats(machine->position, {1, 9, 1, 1});
  PlantFloats(machine->velocity, {2, 0, 0, 0});
  SpawnContactHeadingEffect(machine, &machine->pose_elements[7]);
  // Both arguments are negated, x first and then z, which turns the effect to face backwards. The
  // -0.0 is the velocity's z of 0 after the same negation.
  EXPECT_THAT(headings, ElementsAre(FieldsAre(GuestFloat(-3), GuestFloat(-4)),
                                    FieldsAre(GuestFloat(-2), GuestFloat(-0.0))));
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ(spawns[0].id, 196);
  EXPECT_EQ(spawns[0].owner, 2);
  EXPECT_THAT(spawns[0].position, ElementsAre(5, 6, 7, 1));
  EXPECT_THAT(spawns[0].rotation, ElementsAre(0, 0.75, 0, 0));
}

TEST_F(HeadingEffect, AMachineAtRestHasNoHeadingEffect) {
  PlantFloats(machine->position, {1, 0, 1, 1});
  // The value 1.4 is below the least velocity of 1.5, but its square, 1.96, is not, so the speed
  // itself must be compared.
  PlantFloats(machine->velocity, {1.4, 0, 0, 0});
  SpawnContactHeadingEffect(machine, &machine->pose_elements[7]);
  EXPECT_THAT(spawns, IsEmpty());
  EXPECT_THAT(headings, IsEmpty());
}

TEST_F(GroundEffects, ALandingSpawnsTheTerrainsTwoEffectsAndItsSound) {
  const auto& sounds = Stub(PlayMachineSoundFwd);
  LandingVolume = 70;
  LandingRange = 250;
  body->contact_ground_type = 3;
  ground[3]->effects[2][0] = 12;  // row 6 has none: SpawnEffect passes over it
  PlantFloats(machine->position, {1, 2, 3, 1});
  machine->ground_y = GuestFloat(8.0);
  SpawnLandingEffects(machine);
  // The spawn is asked for twice, for row 2 and then for row 6, and the second goes out with id 0
  // without being checked first.
  EXPECT_EQ(SpawnedIds(), std::vector<i32>({12, 0}));
  // The effect takes x and z from the machine but y from the ground, 8 instead of 2.
  EXPECT_THAT(spawns[1].position, ElementsAre(1, 8, 3, 1));
  EXPECT_THAT(spawns[1].scale, ElementsAre(1, 1, 1, 1));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(machine, 3011, 70, GuestFloat(250))));
  // Ground without an entry leaves out the sound as well as the effects, so both counts stay as
  // they were.
  body->contact_ground_type = 12;
  SpawnLandingEffects(machine);
  EXPECT_EQ(spawns.size(), 2u);
  EXPECT_EQ(sounds.size(), 1u);
}

// The threshold of 0.5 applies to the scale a foot ends up with, so the scale passed in and the
// foot's height together decide whether the sound is played.
class Footfalls : public GroundEffects {
 protected:
  Footfalls() {
    ground[5]->effects[1][0] = 55;
    ground[5]->effects[1][1] = 1;
    ground[5]->effects[1][2] = 3;
    ground[5]->held_sound = 77;
    machine->spec->scaled_ratio = GuestFloat(1.0);  // 30 down from the surface
    PlantFloats(&FootfallSoundThreshold, {0.5});
    FootfallVolume = 100;
    FootfallRange = 400;
  }

  // Feet at these heights under a surface at 100.
  Ptr<Ptr<Matrix4>> Feet(const std::vector<double>& heights) {
    const Ptr<Ptr<Matrix4>> list = New<Ptr<Matrix4>>(8);
    for (size_t i = 0; i < heights.size(); ++i) {
      list[static_cast<i32>(i)] = New<Matrix4>();
      // Foot i stands at x = 10 * i, so the x of a spawn tells which foot made it.
      PlantFloats(list[static_cast<i32>(i)]->translation, {10.0 * i, 100 - heights[i], 5, 1});
    }
    return list;
  }

  const Calls<Ptr<MachineRecord>, i32, i32, i32, i32, F32>& loops = Stub(PlayMachineSoundSlot);
};

TEST_F(Footfalls, FeetInTheWindowSpawnScaledByTheirHeightAndTheLastOneSetsTheSound) {
  // The window runs from -1 to 30 with both ends included, so -1.0001 and 31 fall out. The scale
  // is 2 * (1 - height / 30), held at 2 for the foot at -1: 15 gives 1 and 30 gives 0.
  const Ptr<Ptr<Matrix4>> feet = Feet({0, -1, -1.0001, 15, 30, 31});
  SpawnFootfallEffects(machine, 5, 6, feet, 1, GuestFloat(2.0), GuestFloat(100.0));
  ASSERT_EQ(spawns.size(), 4u);
  EXPECT_EQ(SpawnedIds(), std::vector<i32>({55, 55, 55, 55}));
  std::vector<float> xs, scales;
  for (const Spawn& spawn : spawns) {
    xs.push_back(spawn.position[0]);
    scales.push_back(spawn.scale[0]);
    EXPECT_EQ(spawn.position[1], 100.0f);
    EXPECT_EQ(spawn.position[2], 5.0f);
  }
  EXPECT_THAT(xs, ElementsAre(0, 10, 30, 40));
  EXPECT_THAT(scales, ElementsAre(2, 2, 1, 0));
  // The last foot in the window gave 0: no sound.
  EXPECT_THAT(loops, IsEmpty());

  // Taking only the first four feet makes the one at 15 the last in the window. Its scale of 1 is
  // above the threshold, so the sound is played and bit 0x0008 is set in the motion events.
  SpawnFootfallEffects(machine, 5, 4, feet, 1, GuestFloat(2.0), GuestFloat(100.0));
  EXPECT_THAT(loops, ElementsAre(FieldsAre(machine, 6, 77, 100, 0, GuestFloat(400))));
  EXPECT_EQ(machine->motion_events, 0x0008);
}

TEST_F(Footfalls, TheFeetTakeTurnsOverThePeriodsFrames) {
  GameModeFlags->two_players = 1;  // period 3
  const Ptr<Ptr<Matrix4>> feet = Feet({0, 0, 0, 0});
  std::vector<std::vector<float>> fired;
  // Feet share out the frames as contact points do: 7 leaves 1 by the period of 3, so only foot 1
  // fires, and 9 leaves 0, so feet 0 and 3 do.
  for (const u32 frame : {7u, 9u}) {
    BattleFrameCounter = frame;
    spawns.clear();
    SpawnFootfallEffects(machine, 5, 4, feet, 1, GuestFloat(0.25), GuestFloat(100.0));
    std::vector<float> xs;
    for (const Spawn& spawn : spawns) xs.push_back(spawn.position[0]);
    fired.push_back(xs);
  }
  EXPECT_EQ(fired, (std::vector<std::vector<float>>{{10}, {0, 30}}));
  EXPECT_THAT(loops, IsEmpty());  // 0.25 is below the threshold
}

TEST_F(Footfalls, NoEffectNoWindowOrNoGroundEndsTheStepAtOnce) {
  const Ptr<Ptr<Matrix4>> feet = Feet({0});
  // The -7 is a marker. It must still be there at the end, which shows that none of the three
  // calls got as far as writing the shared placement.
  FootfallPlacement->position->y = GuestFloat(-7.0);
  // Row 2 of this ground has no effect id, the next call names a type past the table, and the last
  // has a window of negative size. The scale of 9 would be loud enough for the sound if any of
  // them went on.
  SpawnFootfallEffects(machine, 5, 1, feet, 2, GuestFloat(9.0), GuestFloat(100.0));
  SpawnFootfallEffects(machine, 12, 1, feet, 1, GuestFloat(9.0), GuestFloat(100.0));
  machine->spec->scaled_ratio = GuestFloat(-0.1);
  SpawnFootfallEffects(machine, 5, 1, feet, 1, GuestFloat(9.0), GuestFloat(100.0));
  EXPECT_THAT(spawns, IsEmpty());
  EXPECT_THAT(loops, IsEmpty());
  EXPECT_EQ(HostFloat(FootfallPlacement->position->y), -7.0f);
}

TEST_F(Footfalls, ARowWithoutAPeriodSpawnsNothingButStillSounds) {
  ground[5]->effects[1][1] = 0;
  const Ptr<Ptr<Matrix4>> feet = Feet({0});
  EXPECT_EQ(StopTextOf([&] {
              SpawnFootfallEffects(machine, 5, 1, feet, 1, GuestFloat(1.0), GuestFloat(100.0));
            }),
            "");
  EXPECT_THAT(spawns, IsEmpty());
  // The sound depends on the foot being in the window, not on an effect being spawned. A foot
  // whose turn it is not can therefore still sound.
  EXPECT_EQ(loops.size(), 1u);
}

TEST_F(GroundEffects, PartMotionFollowsTheModeAndTheEventBits) {
  const auto& singles = Stub(UpdateSingleMountedEffect);
  const auto& counted = Stub(UpdateEmittingMountedEffect);
  const Ptr<SingleMountedEffect> first = machine->mounted_units.As<SingleMountedEffect>();
  const Ptr<SingleMountedEffect> second = first + 1;
  // Modes 1 and 3 do nothing even with every event bit set.
  for (const u8 mode : {1, 3}) {
    machine->spec->special_action_kind = mode;
    UpdatePartMotionRecords(machine, 0xFFFF);
  }
  machine->spec->special_action_kind = 2;
  // In mode 2 the events are ignored: the first record gets 1 when guard_up is exactly 1, and 0
  // for the value 2.
  machine->guard_up = 1;
  UpdatePartMotionRecords(machine, 0);
  machine->guard_up = 2;
  UpdatePartMotionRecords(machine, 0);
  EXPECT_THAT(counted, ElementsAre(FieldsAre(first, 1), FieldsAre(first, 0)));
  EXPECT_THAT(singles, IsEmpty());

  machine->spec->special_action_kind = 0;
  UpdatePartMotionRecords(machine, 0x0018);
  // Without this flag only the first record is updated, by bit 0x08. With it the second record is
  // updated too, by bit 0x10, and the first record's counter comes into play.
  machine->spec->flags = 0x80000;
  first->counter = 1;
  for (const u32 events : {0x0018u, 0x0018u, 0x0008u}) UpdatePartMotionRecords(machine, events);
  // The first entry is the call without the flag, then come three pairs. With both bits set the
  // first record gets 1 while its counter is 1 and 0 once the counter is 0; with 0x08 alone it
  // gets the bit itself. The counter is not stopped at zero and ends at -2.
  EXPECT_THAT(singles,
              ElementsAre(FieldsAre(first, 0x08), FieldsAre(first, 1), FieldsAre(second, 0x10),
                          FieldsAre(first, 0), FieldsAre(second, 0x10), FieldsAre(first, 0x08),
                          FieldsAre(second, 0)));
  EXPECT_EQ(first->counter, -2);
}

TEST_F(GroundEffects, ThePeriodicTaskHangsOnTheFirstPartAndRestartsTheCountdown) {
  const Ptr<TaskRecord> task = New<TaskRecord>();
  Ptr<TaskRecord> given = nullptr;
  // The stub holds given by reference, so setting it later changes what the next call returns.
  const auto& tasks =
      Stub(SpawnTask, [&](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return given; });
  PeriodicTaskPeriod = 30;
  PeriodicTaskPeriodTwoPlayers = 45;
  machine->task_countdown = 1;
  SpawnPeriodicMachineTask(machine);
  EXPECT_THAT(tasks, IsEmpty());
  machine->task_countdown = 0;
  SpawnPeriodicMachineTask(machine);  // no slot free
  // A failed spawn leaves the countdown at 0, so the task is tried again on the next call instead
  // of after a whole period.
  EXPECT_EQ(machine->task_countdown, 0);
  given = task;
  task->attach_mode = 0x02;
  GameModeFlags->two_players = 1;
  SpawnPeriodicMachineTask(machine);
  EXPECT_EQ(machine->task_countdown, 45);
  EXPECT_EQ(task->attach_target.Load().address, 0x306F40u + 0x3B00);
  // Bit 0x40 is added and the 0x02 that was already in the mode is kept.
  EXPECT_EQ(task->attach_mode, 0x42);
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[1], std::make_tuple(49, 0, 0, 0, 0x447DC0, 0, 0, 0, 0, 0));
}

TEST_F(GroundEffects, BrakingRestartsTheIdleAnimationAndDampsByTheCurrentMachine) {
  const auto& animations = Stub(PlayAnimation);
  const auto& damps =
      Stub(DampHorizontalVelocity, [](Ptr<MachineRecord>, F32) { return GuestFloat(1.5); });
  const Ptr<MachineRecord> current = &PlayerRecords[1];
  // The current machine is deliberately not the one passed in. Only its damping is set to 0.25, so
  // the check on damps shows whose value is used, while the animation and the damped velocity
  // belong to the machine passed in.
  CurrentMachine = current;
  current->spec->damping = GuestFloat(0.25);
  EXPECT_EQ(HostFloat(BrakeWithIdleAnimation(machine)), 1.5f);
  EXPECT_THAT(animations, ElementsAre(FieldsAre(Ptr<ModelRecord>(body), 0, 120, 0)));
  EXPECT_THAT(damps, ElementsAre(FieldsAre(machine, GuestFloat(0.25))));
}

}  // namespace
}  // namespace lifted
