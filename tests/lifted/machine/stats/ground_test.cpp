// The probes, the ground normal, the body's tilt, the cushion and the root-motion walk.

#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::IsEmpty;
using testing::Pointwise;

// Runs the ground routines of one machine over planted numbers and compares the stored floats,
// event bits and calls with values worked out by hand. The fixture gives player 0 a new object and
// 32 parts with identity matrices, and the tests write the tuning numbers straight to fixed guest
// addresses. Neighbouring routines are stubbed, so a test can choose what a probe meets or how far
// an animation steps, and can read the recorded arguments afterwards. Matrices, tuning and stubs
// must be in place before the routine under test is called, since it reads them during the call.
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class Ground : public GameTest {
 protected:
  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<ObjectRecord> object = New<ObjectRecord>();
  Ptr<ModelPart> parts = New<ModelPart>(32);

  void SetUp() override {
    GameTest::SetUp();
    machine->object = object;
    machine->parts = parts;
    // With identity matrices in the global and in the parts, a point on a part keeps its
    // coordinates until a test plants a translation or an axis.
    PlantFloats(IdentityMatrix, {std::begin(kIdentity), std::end(kIdentity)});
    for (i32 i = 0; i < 32; ++i) {
      PlantFloats(parts[i]->node_matrix, {std::begin(kIdentity), std::end(kIdentity)});
    }
    // Offsets are in bytes: 16 for a row and 4 for a column. Result and matrix must be different
    // blocks, because in place the upper half would be overwritten before it was read.
    Stub(TransposeMatrix, [](Ptr<Matrix4> result, Ptr<Matrix4> matrix) {
      for (i32 r = 0; r < 4; ++r) {
        for (i32 c = 0; c < 4; ++c) {
          result.As<F32>(16 * r + 4 * c)[0] = matrix.As<F32>(16 * c + 4 * r)[0];
        }
      }
    });
  }
};

// The foot is the part's translation plus the planted point: (10,20,30) + (1,2,3) = (11,22,33).
// Taking off the height 4 gives the probed y of 18. Without a hit the contact keeps x and z and
// takes the floor 99 as its y; with a hit it keeps the y of 7 that the probe wrote.
TEST_F(Ground, AFootProbeHangsBelowTheFootAndFallsBackToTheFloor) {
  PlantFloats(parts[21]->node_matrix->translation, {10, 20, 30, 1});
  PlantFloats(&machine->points_on_part_21[2], {1, 2, 3, 1});
  machine->height = GuestFloat(4);
  PlantFloats(Ptr<void>(0x4D71C8), {0.75});  // the radius
  PlantFloats(Ptr<void>(0x4D94B0), {99});    // the floor
  bool met = false;
  std::vector<std::vector<float>> shapes;
  const auto& probes = Stub(CollideWithAreaObjects,
                            [&](Ptr<ObjectRecord>, Ptr<Vec4> at, Ptr<Vec4> result, F32, F32) {
                              // The coordinates are copied during the call, since the recorded
                              // argument is a pointer and shows only what the block holds later.
                              shapes.push_back(HostFloats(at));
                              MoveQuad(result, at);
                              if (met) result->y = GuestFloat(7);
                              return met ? object : Ptr<ObjectRecord>(nullptr);
                            });
  const Ptr<Vec4> contact = New<Vec4>();
  EXPECT_EQ(HostFloat(ProbeFootGround(contact, machine, 2)), 99.0f);
  EXPECT_THAT(HostFloats(contact), ElementsAre(11, 99, 33, 1));
  met = true;
  EXPECT_EQ(HostFloat(ProbeFootGround(contact, machine, 2)), 7.0f);
  EXPECT_THAT(HostFloats(contact), ElementsAre(11, 7, 33, 1));
  EXPECT_THAT(shapes, testing::Each(ElementsAre(11, 18, 33, 1)));  // 4 below the foot
  EXPECT_THAT(probes, testing::Each(FieldsAre(object, testing::_, contact, GuestFloat(14),
                                              GuestFloat(0.75))));
}

TEST_F(Ground, TheNormalLeavesOutTheHighestContactAndCapsTheOthers) {
  PlantFloats(Ptr<void>(0x4D71D0), {0.5, 2});  // the margin and the cap
  machine->position->y = GuestFloat(0);
  const Ptr<Vec4> contacts = New<Vec4>(4);
  const Ptr<Vec4> normal = New<Vec4>();
  // Contact 2 is highest (y 4.9); the plane is that of 0, 3 and 1.
  PlantFloats(contacts, {0, 0, 0, 1, 1, 0, 0, 1, 5, 4.9, 5, 1, 0, 0.3, 1, 1});
  // The three remaining contacts are walked in the order 0, 3, 1, which decides the sign of the
  // normal. The cross product (0, -1, 0.3) is then divided by its length, the root of 1.09, about
  // 1.044.
  EXPECT_EQ(GroundNormalFromContacts(normal, machine, contacts), 1);
  // L0 (0,0,0), L1 (0,0.3,1), L2 (1,0,0): v x u = (0, -1, 0.3), with u = L1 - L0, v = L2 - L1.
  EXPECT_THAT(HostFloats(normal),
              Pointwise(FloatNear(1e-5), std::vector<double>{0, -0.9578263, 0.2873478, 0}));

  // Within the margin the earlier contact stays the highest; the heights are capped at 2.
  PlantFloats(contacts, {0, 3, 0, 1, 1, 3.4, 0, 1, 0, 0, 1, 1, 1, -9, 1, 1});
  // Leaving out 0, the heights 3.4, 0 and -9 above -9 become 2, 2 and 0: (1,2,0), (0,2,1), (1,0,1).
  GroundNormalFromContacts(normal, machine, contacts);
  // With u = (-1,0,1) and v = (1,-2,0), v x u is (-2,-1,-2), whose length is 3.
  EXPECT_THAT(HostFloats(normal),
              Pointwise(FloatNear(1e-5), std::vector<double>{-2.0 / 3, -1.0 / 3, -2.0 / 3, 0}));

  // Exactly 5 above the machine: nothing is fitted.
  PlantFloats(contacts, {0, 5, 0, 1});
  // The sevens show that a refused fit returns 0 and leaves the caller's normal as it was.
  PlantFloats(normal, {7, 7, 7, 7});
  EXPECT_EQ(GroundNormalFromContacts(normal, machine, contacts), 0);
  EXPECT_THAT(HostFloats(normal), ElementsAre(7, 7, 7, 7));
}

TEST_F(Ground, TheBodyTiltsTowardTheGroundAndKeepsItsHeading) {
  Stub(CollideWithAreaObjects);  // nothing met: the floor under every foot
  const auto& trees = Stub(UpdateNodeTree);
  machine->position->y = GuestFloat(0);
  PlantFloats(Ptr<void>(0x4D71D8), {1});  // the up vector goes all the way
  PlantFloats(Ptr<void>(0x4D71D0), {0.5, 100});
  // The points lie next to each other, so one call fills all four corners of a unit square. At
  // equal heights contact 0 stays the highest and is left out. Corners 1, 2 and 3 give u = (0,0,1)
  // and v = (-1,0,0), hence v x u = (0,1,0).
  PlantFloats(&machine->points_on_part_21[0], {0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 1});
  // The rows of 9 and 8 are junk that must be rebuilt: up becomes (0,1,0), and up x forward gives
  // (1,0,0) for the first row.
  PlantFloats(parts[22]->node_matrix, {9, 9, 9, 9, 8, 8, 8, 8, 0, 0, 1, 0, 4, 5, 6, 1});
  machine->height = GuestFloat(0);
  FitBodyToGround(machine);
  // Level ground: the plane's normal is +y in this winding; part 22 keeps its forward axis and
  // its translation.
  EXPECT_THAT(HostFloats(machine->up_vector),
              Pointwise(FloatNear(1e-6), std::vector<double>{0, 1, 0, 0}));
  EXPECT_THAT(HostFloats(parts[22]->node_matrix, 16),
              Pointwise(FloatNear(1e-6),
                        std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}));
  // The tree is updated once, from part 23 on, with part 22's new matrix as the parent, so the
  // tilt reaches the parts that follow.
  EXPECT_THAT(trees, ElementsAre(FieldsAre(&parts[23], Ptr<Matrix4>(parts[22]->node_matrix))));
}

TEST_F(Ground, TheCushionHoldsTheSinkingSpeedNearTheGround) {
  // Two different machines show whose tuning is read: the amplitude comes from the current
  // machine's spec, the hard-landing threshold from the spec of the machine being moved.
  CurrentMachine = PlayerRecords[1];
  PlayerRecords[1]->spec->fall_speed = GuestFloat(2);  // the amplitude
  machine->spec->fall_acceleration = GuestFloat(1);    // the hard-landing threshold
  PlantFloats(Ptr<void>(0x4D720C), {5, 1, 3});         // margin, sine scale, fast speed
  // A sine that returns its argument makes the cushion linear: 25 above the ground is half of 50,
  // so the allowed sinking speed is 2 * 0.5 = 1.
  Stub(FloatSine, [](F32 x) { return x; });
  struct Case {
    u16 state;
    double ground, y, sinking, speed;
    i32 result;
    float new_sinking;
    u16 events;
    u8 kind;
  };
  for (const Case c : {Case{2, 10, 0, 9, 0, 14, 9, 0, 0},          // landing: nothing
                       Case{0, 60.5, 10, 9, 0, 14, 9, 0, 0},       // more than 50 above
                       Case{0, 10, 10, 0.3, 4, 1, 0, 0x2000, 1},   // at the ground, fast
                       Case{0, 10, 10, 1.5, 0, 2, 1, 0x2, 2},      // hard: 1.5 - 0 > 1
                       Case{0, 35, 10, 1, 1, 0, 1, 0x2000, 0}}) {  // cushion 2 * 0.5 = 1
    machine->state = c.state;
    machine->support_y = GuestFloat(c.ground);
    // ground_y is put far away, so the distances in the cases can come only from support_y. Larger
    // y is lower: support 60.5 under y 10 is 50.5 away, just beyond reach.
    machine->ground_y = GuestFloat(1000);
    machine->position->y = GuestFloat(c.y);
    machine->velocity->y = GuestFloat(c.sinking);
    machine->velocity->x = GuestFloat(c.speed);
    machine->action_events = 0;
    machine->action_event_kind = 0;
    EXPECT_EQ(ApplyGroundCushion(machine), c.result) << c.ground << " " << c.sinking;
    EXPECT_EQ(HostFloat(machine->velocity->y), c.new_sinking) << c.ground << " " << c.sinking;
    EXPECT_EQ(machine->action_events, c.events) << c.ground << " " << c.sinking;
    EXPECT_EQ(machine->action_event_kind, c.kind) << c.ground << " " << c.sinking;
  }
  // The class-3 frame routine is the cushion.
  machine->state = 0;
  // The same sinking speed of 0.3 at zero distance as in the third case, so the frame routine must
  // also bring it to 0.
  machine->velocity->y = GuestFloat(0.3);
  machine->position->y = GuestFloat(10);
  machine->support_y = GuestFloat(10);
  CushionFrameStep(machine);
  EXPECT_EQ(HostFloat(machine->velocity->y), 0.0f);
}

TEST_F(Ground, OnlyTheInnerKeysOfTheLastPartsTrackAreFootsteps) {
  const auto& sounds = Stub(PlayMachineSoundFwd);
  machine->last_part = 3;
  // The part's channel picks entry 2 of the track table, and the part's own index then picks track
  // 3 in it.
  parts[3]->channel_animation = 2;
  const Ptr<AnimationState> state = New<AnimationState>();
  object->animation = state;
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(4);
  state->track_table[2] = tracks;
  const Ptr<AnimationKey> keys = New<AnimationKey>(5);
  tracks[3]->keys = keys;
  tracks[3]->key_count = 5;
  for (i32 i = 0; i < 5; ++i) keys[i]->frame = static_cast<u16>(10 * i);
  // Key 1 differs from the other keys in x, and it yields 0x80 where key 2, with x 0, yields
  // 0x100.
  keys[1]->position->x = GuestFloat(1);
  std::vector<std::pair<i32, u16>> results;
  for (const u16 frame : {0, 10, 20, 40}) {
    parts[3]->channel_frame = frame;
    // Clearing the bits before each call keeps the results apart. motion_events is not cleared, so
    // the 0x10 checked below covers the whole loop.
    machine->action_events = 0;
    results.emplace_back(FootstepKeyCheck(machine, 9, 8, GuestFloat(7)), machine->action_events);
  }
  EXPECT_THAT(results, ElementsAre(std::pair(0, 0), std::pair(1, 0x80), std::pair(1, 0x100),
                                   std::pair(0, 0)));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(machine, 9, 8, GuestFloat(7)),
                                  FieldsAre(machine, 9, 8, GuestFloat(7))));
  EXPECT_EQ(machine->motion_events, 0x10);
  // With two keys left, key 1 at frame 10 is the last one and no longer counts as a footstep.
  tracks[3]->key_count = 2;
  parts[3]->channel_frame = 10;
  EXPECT_EQ(FootstepKeyCheck(machine, 9, 8, GuestFloat(7)), 0);
}

TEST_F(Ground, TheRootMotionWalkMovesByTheAnimationsStep) {
  CurrentMachine = machine;
  const Ptr<i16> lengths = New<i16>(4);
  lengths[0] = 10;
  lengths[2] = 14;
  machine->spec->animation_parameters = lengths;
  // Direction 5 selects animation 44 from this table. The integer 3 planted below reaches the
  // footstep check as a float.
  Ptr<i32>(0x448740)[5] = 44;
  Ptr<i32>(0x49A100)[0] = 90;
  Ptr<i32>(0x49A130)[0] = 3;
  // The y of 9 must not count: the push is the root of 3 * 3 + 4 * 4, which is 5.
  Stub(AnimationStepDelta,
       [](Ptr<ModelRecord>, Ptr<Vec4> step) { PlantFloats(step, {3, 9, 4, 1}); });
  const auto& pushes = Stub(AddHorizontalVelocityLimited);
  const auto& plays = Stub(PlayAnimationInPhase);
  const auto& footsteps = Stub(FootstepKeyCheck);
  Stub(ApplyTurnInput);
  RootMotionWalkStep(machine, 5);
  EXPECT_THAT(plays, ElementsAre(FieldsAre(Ptr<ModelRecord>(object), 44, 20, 1)));
  EXPECT_THAT(pushes, ElementsAre(FieldsAre(machine, testing::_, GuestFloat(5))));  // 3-4-5
  EXPECT_THAT(footsteps, ElementsAre(FieldsAre(machine, 1, 90, GuestFloat(3))));
  EXPECT_EQ(machine->motion_events, 1);
  // Part 22 takes its length from entry 2 of the list, parts 3 and 0 from entry 0.
  EXPECT_EQ(parts[22]->blend_length, 14);
  EXPECT_EQ(parts[3]->blend_length, 10);
  EXPECT_EQ(parts[0]->blend_length, 10);
}

TEST_F(Ground, TheFrameRoutineOfClassZeroGuardsItsEvent) {
  PlantFloats(Ptr<void>(0x4D71F4), {180, 360, -180, 360, 1, 4});
  Ptr<F64>(0x4C9E70)[0] = GuestDouble(10);
  machine->rotation->y = GuestFloat(20);  // a turn of 20, no move
  // The turn of 20 exceeds the threshold of 10, so state 0 posts 0x1000. States 1 and 3 post
  // nothing. In state 2 an event bit 0x80 that is already up holds the event back, while 0x40 does
  // not and is kept beside it.
  for (const auto& [state, events, expected] : std::vector<std::tuple<u16, u16, u16>>{
           {0, 0, 0x1000}, {1, 0, 0}, {3, 0, 0}, {2, 0x80, 0x80}, {2, 0x40, 0x1040}}) {
    machine->state = state;
    machine->action_events = events;
    MoveTurnFrameStep(machine);
    EXPECT_EQ(machine->action_events, expected) << state << " " << events;
  }
}

}  // namespace
}  // namespace lifted
