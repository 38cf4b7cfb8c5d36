// Object animation, properties and world markers from scripts.
#include "lifted/hud/markers/records.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/script/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks script commands that act on mission objects: playing, blending and fast-forwarding
// animations, hiding parts, setting properties, adding world markers and replacing model triples,
// and also the one that draws a random float. Most commands name their object by a pool and an
// index; the fixture points pools 0 and 1 at the same block, so pool + n is object n of either.
// Calls repeats a command until its opcode is 0 and returns the number of frames it took. The
// animation routines are stubbed, so the tests look at how often they are called and with what.
class ObjectCommands : public GameTest {
 public:
  ObjectCommands() {
    pool = NewBytes(384 * 4).As<ObjectRecord>();
    ObjectPools[1] = pool;
    ObjectPools[0] = pool;
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x80;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  // A result equal to the limit can mean that the command was cut off and did not end by itself.
  i32 Calls(Fn<void(Ptr<ScriptCommandSlot>)> command, Ptr<ScriptCommandSlot> slot, i32 limit = 20) {
    i32 calls = 0;
    while (slot->opcode != 0 && calls < limit) command(slot), ++calls;
    return calls;
  }
  Ptr<ObjectRecord> pool;
};

TEST_F(ObjectCommands, PlayingForFramesOrToTheEndAdvancesOncePerFrame) {
  const auto& advances = Stub(AdvanceAnimationAndPose);
  i32 frame = 0;
  // The count goes up each time a command asks. The play to the end takes 4 calls below, which
  // also shows that the two plays by frame count before it did not ask.
  Stub(IsAnimationDone, [&](Ptr<ModelRecord>) { return ++frame >= 4 ? 1 : 0; });
  EXPECT_EQ(Calls(ScriptCmdPlayObjectAnimationFrames, Slot({1, 1, 3})), 3);
  // A count of 0 still plays one frame.
  EXPECT_EQ(Calls(ScriptCmdPlayObjectAnimationFrames, Slot({1, 1, 0})), 1);
  EXPECT_EQ(Calls(ScriptCmdPlayObjectAnimationToEnd, Slot({1, 2})), 4);
  // Three, one and four frames make eight advances, one for each call.
  EXPECT_EQ(advances.size(), 8u);
  EXPECT_EQ(std::get<0>(advances[7]), Ptr<ModelRecord>(pool + 2));
}

TEST_F(ObjectCommands, FastForwardingRunsWithinOneCall) {
  i32 length = 0;
  // The animation's progress is the number of advances, so it is done after the seventh.
  const auto& advances = Stub(AdvanceAnimation, [&](Ptr<ModelRecord>) { ++length; });
  Stub(IsAnimationDone, [&](Ptr<ModelRecord>) { return length >= 7 ? 1 : 0; });
  const Ptr<ScriptCommandSlot> five = Slot({1, 0, 5});
  EXPECT_EQ(Calls(ScriptCmdFastForwardObjectAnimation, five), 1);
  EXPECT_EQ(advances.size(), 5u);
  // The command counts down in the operand itself, which is used up when it ends.
  EXPECT_EQ(five->operands[2]->value, 0u);
  length = 0;
  // A count of -1 means until the animation is done, here seven advances, still within a single
  // call.
  EXPECT_EQ(Calls(ScriptCmdFastForwardObjectAnimation, Slot({1, 0, u32(-1)})), 1);
  EXPECT_EQ(length, 7);
}

// The game would count a word down through its whole range.
TEST_F(ObjectCommands, FastForwardingByZeroOrBelowMinusOneAdvancesOnce) {
  const auto& advances = Stub(AdvanceAnimation);
  ScriptCmdFastForwardObjectAnimation(Slot({1, 0, 0}));
  ScriptCmdFastForwardObjectAnimation(Slot({1, 0, u32(-5)}));
  EXPECT_EQ(advances.size(), 2u);
}

TEST_F(ObjectCommands, SelectingBlendingAndHidingParts) {
  const auto& selects = Stub(SetAnimation);
  i32 blends = 0;
  // The blend reports its end on the second call, so the command has to take two frames.
  const auto& blending =
      Stub(BlendIntoAnimation, [&](Ptr<ModelRecord>, i32, F32) { return ++blends == 2 ? 1 : 0; });
  // The node number comes back as the part's index, so the third operand below picks the part
  // directly, also for the numbers 3 and -1.
  Stub(FindPartByNodeId, [](Ptr<ModelRecord>, i32 id) { return id; });
  ScriptCmdSetObjectAnimation(Slot({1, 1, 6}));
  EXPECT_THAT(selects, ElementsAre(FieldsAre(Ptr<ModelRecord>(pool + 1), 6)));
  // The animation number is cut to a byte: 260 becomes 4.
  EXPECT_EQ(Calls(ScriptCmdBlendObjectToAnimation, Slot({1, 1, 260, Bits(0.5)})), 2);
  EXPECT_THAT(blending[0], FieldsAre(Ptr<ModelRecord>(pool + 1), 4, GuestFloat(0.5)));

  const Ptr<ModelPart> parts = New<ModelPart>(5) + 1;  // with a clean part on either side
  pool->parts = parts;
  pool->part_count = 3;
  // The hidden flag is cut to a byte as well, so 0x101 is stored as 1.
  ScriptCmdSetObjectPartHidden(Slot({1, 0, 2, 0x101}));
  EXPECT_EQ(parts[2]->left_out, 1);
  // The game writes the byte of a part past the model's.
  ScriptCmdSetObjectPartHidden(Slot({1, 0, 3, 1}));
  ScriptCmdSetObjectPartHidden(Slot({1, 0, u32(-1), 1}));
  EXPECT_EQ(HostBytes(parts + 3, 256), std::vector<u8>(256));
  EXPECT_EQ(HostBytes(parts - 1, 256), std::vector<u8>(256));
}

TEST_F(ObjectCommands, WithoutAnObjectNothingIsAnimatedAndTheCommandsEnd) {
  // All routines but the listed ones are stubbed, so a call into the animation code would show up
  // in stub_calls.
  StubAllBut(ResolveObjectRef, ScriptCmdSetObjectAnimation, ScriptCmdPlayObjectAnimationFrames,
             ScriptCmdPlayObjectAnimationToEnd, ScriptCmdSetObjectPartHidden,
             ScriptCmdBlendObjectToAnimation, ScriptCmdFastForwardObjectAnimation);
  // Pool 9 names no object, yet the command still takes its two frames, which keeps the script's
  // timing.
  EXPECT_EQ(Calls(ScriptCmdPlayObjectAnimationFrames, Slot({9, 0, 2})), 2);
  for (const auto command : {ScriptCmdSetObjectAnimation, ScriptCmdPlayObjectAnimationToEnd,
                             ScriptCmdSetObjectPartHidden, ScriptCmdBlendObjectToAnimation,
                             ScriptCmdFastForwardObjectAnimation}) {
    // Even the commands that wait for an animation's end or a blend finish on the first call, as
    // there is nothing to wait for.
    EXPECT_EQ(Calls(command, Slot({9, 0, 1, 1})), 1);
  }
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(ObjectCommands, PropertiesOfTheNamedObject) {
  const auto& emitters = Stub(AttachEmitterToObject);
  const Ptr<MissionHeader> mission = NewBytes(0x71000).As<MissionHeader>();
  CurrentMission = mission;
  const Ptr<ObjectDrawRecord> model = New<ObjectDrawRecord>();
  pool[1]->draw_record = model;
  pool[1]->hit_points = 50;
  ScriptCmdAttachEmitterToObject(Slot({1, 1, 4, 9}));
  EXPECT_THAT(emitters, ElementsAre(FieldsAre(4, pool + 1, 9)));
  ScriptCmdSetModelColorRecord(Slot({1, 1, 3}));
  // The model gets a pointer into the mission's own light sets, not a copy, so it follows later
  // changes to the set.
  EXPECT_EQ(model->light_set.Load().address, mission.address + 0x70800);
  ScriptCmdSetModelColorRecord(Slot({1, 1, 32}));  // past the light sets: left as it was
  EXPECT_EQ(model->light_set.Load().address, mission.address + 0x70800);
  ScriptCmdSetObjectGroup(Slot({1, 1, 0x1234}));
  // The group is kept as a byte: 0x1234 leaves 0x34.
  EXPECT_EQ(pool[1]->area, 0x34);
  ScriptCmdZeroObjectHp(Slot({1, 1}));
  EXPECT_EQ(pool[1]->hit_points, 0);
}

TEST_F(ObjectCommands, WorldMarkersAreAppendedWithTheirObjectOrNone) {
  WorldMarkerCount = 2;
  // Pool 255 names no object, so the marker has a null object and stands at the position given.
  // Its kind is cut to a byte, 0x105 to 5.
  ScriptCmdAddWorldMarker(Slot({255, 0, Bits(1), Bits(2), Bits(3), 0x105, Bits(9)}));
  ScriptCmdAddWorldMarker(Slot({1, 3, 0, 0, 0, 2, 0}));
  EXPECT_EQ(WorldMarkerCount, 4);
  const Ptr<WorldMarker> first = &WorldMarkerTable[2];
  EXPECT_EQ(first->object, nullptr);
  EXPECT_EQ(first->kind, 5);
  // The command sets the visible byte itself; ScriptCmdAddMapMarker leaves the like byte of a map
  // marker as it was.
  EXPECT_EQ(first->visible, 1);
  EXPECT_EQ(HostFloats(&first->position), (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(HostFloat(first->range), 9.0f);
  EXPECT_EQ(WorldMarkerTable[3]->object, pool + 3);
}

// The game would write the 33rd marker over the map's object bits.
TEST_F(ObjectCommands, AFullWorldMarkerListTakesNoMore) {
  WorldMarkerCount = 32;
  const Ptr<ScriptCommandSlot> slot = Slot({255, 0, Bits(1), Bits(2), Bits(3), 1, 0});
  ScriptCmdAddWorldMarker(slot);
  // The command ends whether or not the marker was added, so the script cannot tell from this that
  // the list was full.
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(WorldMarkerCount, 32);
  EXPECT_EQ(HostBytes(&WorldMarkerTable[32], 32), std::vector<u8>(32));
}

TEST_F(ObjectCommands, ARandomFloatLiesBelowItsBoundAndDrawsOnce) {
  i32 draw = 0;
  // A draw is scaled by 2 to the 31st: 0x40000000 is half of that and gives 50 for a bound of 100.
  // The largest draw, 0x7FFFFFFF, must not be rounded up to the bound.
  const std::vector<i32> draws = {0x40000000, 0x7FFFFFFF, 12345};
  const auto& randoms = Stub(RandomNext, [&] { return draws[size_t(draw++)]; });
  std::vector<float> values;
  Stub(ScriptStoreFloat, [&](Ptr<ScriptValue>, F32 value) { values.push_back(HostFloat(value)); });
  ScriptCmdRandomFloat(Slot({Bits(100)}));
  ScriptCmdRandomFloat(Slot({Bits(100)}));
  // A bound of 0 still uses up a draw, so the random sequence moves on alike for every bound
  // tested.
  ScriptCmdRandomFloat(Slot({Bits(0)}));
  EXPECT_EQ(randoms.size(), 3u);
  EXPECT_EQ(values[0], 50.0f);
  EXPECT_LT(values[1], 100.0f);
  EXPECT_GT(values[1], 99.99f);
  EXPECT_EQ(values[2], 0.0f);
}

// The game would read a model from past the first pool.
TEST_F(ObjectCommands, ModelTriplesAreReplacedOnlyForObjectsOfTheFirstPool) {
  const auto& replaces = Stub(ReplaceObjectEntryTriples);
  const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
  CurrentMission = mission;
  // With two objects in the first pool, index 1 is accepted and index 2 is the first one refused.
  mission->object_counts[0] = 2;
  // This command takes an index without a pool. The value 65535 must arrive whole, neither cut to
  // a byte nor turned into -1.
  ScriptCmdReplaceModelTriples(Slot({1, 1, 2, 3, 4, 5, 65535}));
  ScriptCmdReplaceModelTriples(Slot({2, 1, 2, 3, 4, 5, 6}));
  EXPECT_THAT(replaces, ElementsAre(FieldsAre(pool + 1, 1, 2, 3, 4, 5, 65535)));
}

}  // namespace
}  // namespace lifted
