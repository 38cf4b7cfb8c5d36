// The carrier and the segment chain: the riders on their nodes, the markers, the emission draws
// with the tasks they make, and the held sound at node 4.

#include "lifted/effects/mini/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/hud/markers/records.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/model.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::IsEmpty;

// Draws and the values they make: 1000 - 1000 * draw / 2^30.
constexpr i32 kValue1000 = 0;
// 0x20000000 is half of 2^30, so the value is 1000 - 500 = 500, which lies inside the emitting
// range of both set pieces.
constexpr i32 kValue500 = 0x20000000;
// Three quarters of 2^30 give 250, too low to emit for the carrier and for the chain.
constexpr i32 kValue250 = 0x30000000;
// Just under 2^31, this gives a value close to -1000 and so no emission. The random stub falls
// back on it when a test prepares no draws.
constexpr i32 kValueLowest = 0x7FFFFFFF;

class SetPiece : public GameTest {
 protected:
  SetPiece() {
    ObjectPools[1] = pool;
    pool->parts = parts;
    for (i32 n = 0; n < 8; ++n) {
      // Node n sits at (100n, 10n, -n), so a position in a result tells which node it came from.
      PlantFloats(parts[n]->node_matrix->translation, {100.0 * n, 10.0 * n, -1.0 * n, 1});
      // The w of 9 here and the w of 5 in the points below must not reach a task, whose vectors
      // are expected to end in 1.
      PlantFloats(parts[n]->angles, {0.5, 1, -0.25, 9});
    }
    for (i32 k = 0; k < 8; ++k) PlantFloats(Ptr<Vec4>(0x4CA060) + k, {k + 0.5, 0, 0, 5});
    MissionSounds->held_slot = 3;  // held: no sound calls unless a test wants them
    Stub(MenuCopyWords, [](Ptr<u32> to, Ptr<u32> from, i32 count) {
      for (i32 k = 0; k < count; ++k) to[k] = from[k];
    });
    Stub(ClearWords, [](Ptr<void> first, u32 count) {
      // The count is in 32-bit words, not in bytes.
      for (u32 k = 0; k < count; ++k) first.As<u32>()[k] = 0;
    });
    Stub(VectorAdd, [](Ptr<Vec4> sum, Ptr<Vec4> a, Ptr<Vec4> b) {
      sum->x = a->x + b->x;
      sum->y = a->y + b->y;
      sum->z = a->z + b->z;
      sum->w = a->w + b->w;
    });
    // Only the translation counts here: the point is moved by it.
    Stub(MatrixApply, [](Ptr<Vec4> result, Ptr<Matrix4> matrix, Ptr<Vec4> v) {
      result->x = matrix->translation->x + v->x;
      result->y = matrix->translation->y + v->y;
      result->z = matrix->translation->z + v->z;
      result->w = v->w;
    });
    Stub(RandomNext, [this] {
      ++drawn;
      // The prepared draws repeat in a cycle. Four of them therefore give each node the same four
      // values, since a node makes four tries.
      return draws.empty() ? kValueLowest : draws.at((drawn - 1) % draws.size());
    });
    Stub(SpawnTask,
         [this](i32 kind, i32 a1, i32 a2, i32 at, i32 rotation, i32, i32, i32, i32, i32) {
           EXPECT_EQ(std::tuple(kind, a1, a2), std::tuple(360, 0, 0));
           // Position and rotation arrive as plain addresses. Their contents are copied during the
           // call, so later writes to the same vectors cannot change what was recorded.
           tasks.push_back(HostFloats(Ptr<Vec4>(u32(at))));
           task_rotations.push_back(HostFloats(Ptr<Vec4>(u32(rotation))));
           return Ptr<TaskRecord>();
         });
  }

  Ptr<ModelPart> Node(i32 n) const { return parts + n; }
  Ptr<ObjectRecord> Object(i32 n) const { return pool + n; }

  // Fills one rider table with seven consecutive object numbers, one for each of the nodes 1 to 7.
  void PlantTable(u32 at, i32 first) {
    for (i32 i = 0; i < 7; ++i) Plant(Ptr<void>(at + 4 * i), Bytes(u32(first + i)));
  }
  static std::vector<u8> Bytes(u32 word) {
    return {u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24)};
  }
  void FlagAll(u16 flags) {
    for (i32 k = 0; k < 40; ++k) pool[k]->flags = flags;
  }
  std::vector<u16> Flags(i32 first, i32 count) {
    std::vector<u16> flags;
    for (i32 k = first; k < first + count; ++k) flags.push_back(pool[k]->flags);
    return flags;
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(40);
  const Ptr<ModelPart> parts = New<ModelPart>(8);
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<std::vector<float>> tasks, task_rotations;
  // These stubs are set up by member initialisers, before the constructor body and before a
  // derived fixture, so the calls of a test are recorded from its start.
  const Calls<Ptr<ObjectRecord>, Ptr<ModelPart>>& placed = Stub(PlaceObjectAtNode);
  const Calls<Ptr<ModelRecord>>& poses = Stub(AdvanceAnimationAndPose);
  const Calls<Ptr<ModelRecord>, i32>& animations = Stub(SetAnimation);
  const Calls<i32, i32, Ptr<Vec4>, F32>& plays = Stub(PlaySoundEffectAtHeld);
  const Calls<i32, i32>& stops = Stub(StopSoundSlot);
};

class Carrier : public SetPiece {
 protected:
  Carrier() {
    // Table t starts at rider 1 + 7t, so the rider of node n in that table is object 7t + n; node
    // 2 in table 1 has object 9.
    for (i32 t = 0; t < 4; ++t) PlantTable(0x44BFE0 + 0x20 * t, 1 + 7 * t);  // riders 1 to 28
    // Two offsets of four floats: the first goes to the marker of node 1, the second to the
    // markers of the nodes after it.
    PlantFloats(Ptr<void>(0x4CA1E0), {1, 2, 3, 4, 5, 6, 7, 8});              // the marker offsets
    // turn, upper, lower, emission limit, world marker range
    PlantFloats(Ptr<void>(0x4D76CC), {4, 2, -2, 1001, 77});
  }
};

TEST_F(Carrier, BeforeFrame300NothingHappens) {
  BattleFrameCounter = 299;
  UpdateCarrier();
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ(MapMarkerCount, 0);
}

TEST_F(Carrier, TheSetUpHidesTheListedObjectsAndTheCarrierAndStartsItsAnimation) {
  // The set-up reads its own four tables, which lie 0x80 bytes before those of the update. They
  // get the same riders here.
  for (i32 t = 0; t < 4; ++t) PlantTable(0x44BF60 + 0x20 * t, 1 + 7 * t);
  FlagAll(0x0100);
  MissionSounds->held_slot = 5;
  PrepareCarrier();
  EXPECT_EQ(MissionSounds->held_slot, 999);
  EXPECT_EQ(pool->flags, 0x0107);
  // Hiding sets the bits 0x0003 on a rider, while the carrier itself gets 0x0007. The 0x0100 that
  // was there stays in both cases.
  EXPECT_THAT(Flags(1, 7), Each(0x0103));
  EXPECT_THAT(Flags(8, 7), Each(0x0100));  // the second table is not read
  EXPECT_THAT(Flags(15, 14), Each(0x0103));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(pool, 0)));
  EXPECT_THAT(poses, ElementsAre(FieldsAre(pool)));
  EXPECT_THAT(StubCallNames(), ElementsAre("SetAnimation", "AdvanceAnimationAndPose"));
}

// Revealing clears the bits 0x0003 and leaves the others, so 0x0103 becomes 0x0100 and 0x0107
// becomes 0x0104. The riders of the second table stay hidden but are placed on their nodes like
// the rest, which makes 4 * 7 = 28 placements.
TEST_F(Carrier, Frame300RevealsTheRidersPlacesThemAndMarksEachNode) {
  BattleFrameCounter = 300;
  FlagAll(0x0103);
  pool[3]->flags = 0x0107;  // node 3's first rider is out of play
  UpdateCarrier();
  EXPECT_THAT(Flags(1, 2), Each(0x0100));
  EXPECT_EQ(pool[3]->flags, 0x0104);
  EXPECT_THAT(Flags(8, 7), Each(0x0103));  // the second table stays hidden
  EXPECT_THAT(Flags(15, 14), Each(0x0100));
  EXPECT_THAT(poses, IsEmpty());
  ASSERT_EQ(placed.size(), 28u);
  for (i32 n = 1; n <= 7; ++n) {
    for (i32 t = 0; t < 4; ++t) {
      // The order runs node by node and through the four tables within a node, so placement 5 is
      // node 2 with table 1.
      EXPECT_THAT(placed[4 * (n - 1) + t], FieldsAre(Object(1 + 7 * t + n - 1), Node(n)));
    }
  }
  EXPECT_EQ(MapMarkerCount, 7);
  EXPECT_EQ(WorldMarkerCount, 7);
  for (i32 i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Ptr<MapMarker> map = &MapMarkerTable[i];
    const Ptr<WorldMarker> world = &WorldMarkerTable[i];
    // A marker stands at its node plus the offset: node 1 gives (101, 12, 2) and node 2 gives
    // (205, 26, 5).
    const double dx = i == 0 ? 1 : 5, dy = i == 0 ? 2 : 6, dz = i == 0 ? 3 : 7;
    const std::vector<float> at = {float(100 * (i + 1) + dx), float(10 * (i + 1) + dy),
                                   float(-(i + 1) + dz), 1};
    EXPECT_EQ(HostFloats(map->position), at);
    EXPECT_EQ(HostFloats(world->position), at);
    // Index 2 is node 3, whose first rider kept bit 4. Its markers still take their place in both
    // tables and count towards the 7, but are not shown.
    const i8 shown = i == 2 ? 0 : 1;
    EXPECT_EQ(std::tuple(map->kind.Load(), map->shown.Load(), map->always_shown.Load()),
              std::tuple(1, shown, 1));
    EXPECT_EQ(std::tuple(world->kind.Load(), world->visible.Load(), world->always_shown.Load()),
              std::tuple(1, shown, 1));
    EXPECT_EQ(world->range, GuestFloat(77));
  }
  EXPECT_EQ(drawn, 28u);
  EXPECT_THAT(tasks, IsEmpty());  // every draw was the lowest value
}

// Of the four values, 1000 lies under the limit of 1001 and 500 above 350, while 250 and the
// lowest fall short. Two tasks from each of the seven nodes make 14. The number of the try picks
// the point, so node 1 uses points 0 and 1 and node 2 uses 4 and 5.
TEST_F(Carrier, EveryTenthFrameADrawBetween350AndTheLimitEmitsAtTheNodesPoints) {
  draws = {kValue1000, kValue500, kValue250, kValueLowest};  // in each node's four tries
  BattleFrameCounter = 310;
  UpdateCarrier();
  EXPECT_EQ(drawn, 28u);
  ASSERT_EQ(tasks.size(), 14u);
  EXPECT_THAT(tasks[0], ElementsAre(100.5, 10, -1, 1));  // node 1, points 0 and 1
  EXPECT_THAT(tasks[1], ElementsAre(101.5, 10, -1, 1));
  EXPECT_THAT(tasks[2], ElementsAre(204.5, 20, -2, 1));  // node 2, points 4 and 5
  EXPECT_THAT(tasks[3], ElementsAre(205.5, 20, -2, 1));
  // The angles summed node by node, each brought back by one turn of 4 past 2 or below -2.
  EXPECT_THAT(task_rotations[0], ElementsAre(0.5, 1, -0.25, 1));
  // Each node adds (0.5, 1, -0.25) to the sum before it. At node 3 the y sum of 3 passes 2 and
  // loses 4, giving -1, and node 4 goes on from there to 0.
  EXPECT_THAT(task_rotations[2], ElementsAre(1, 2, -0.5, 1));
  EXPECT_THAT(task_rotations[4], ElementsAre(1.5, -1, -0.75, 1));  // 3 loses a turn
  EXPECT_THAT(task_rotations[6], ElementsAre(2, 0, -1, 1));        // 2 is not past the bound
  EXPECT_THAT(task_rotations[8], ElementsAre(-1.5, 1, -1.25, 1));
  EXPECT_THAT(poses, ElementsAre(FieldsAre(pool)));

  tasks.clear();
  drawn = 0;
  BattleFrameCounter = 311;
  UpdateCarrier();
  // The draws are made on a frame that emits nothing too, so the random sequence moves on by 28
  // whatever the frame number.
  EXPECT_EQ(drawn, 28u);
  EXPECT_THAT(tasks, IsEmpty());
}

TEST_F(Carrier, TheHeldSoundAtNode4IsStartedUntilGivenAndStoppedOnceTheMissionIsDecided) {
  struct Case {
    i32 slot;
    i8 outcome;
    i32 given;
    i32 played, stopped, after;
  };
  // A slot of 999 means that no sound is held. The start is accepted up to slot 79; an answer of
  // 80 leaves 999 in place, so a later frame can try again. A nonzero outcome prevents a start
  // and, if a sound is held, stops it and puts 999 back.
  const Case cases[] = {
      {999, 0, 79, 1, 0, 79}, {999, 0, 80, 1, 0, 999}, {5, 0, 0, 0, 0, 5},
      {999, 1, 0, 0, 0, 999}, {5, 2, 0, 0, 1, 999},
  };
  BattleFrameCounter = 301;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot * 10 + c.outcome);
    const auto& plays =
        Stub(PlaySoundEffectAtHeld, [&](i32, i32, Ptr<Vec4>, F32) { return c.given; });
    MissionSounds->held_slot = c.slot;
    GameModeFlags->mission_outcome = c.outcome;
    // Drops the calls of the case before, so the counts below belong to a single update.
    ForgetStubCalls();
    UpdateCarrier();
    EXPECT_EQ(plays.size(), size_t(c.played));
    if (c.played) {
      EXPECT_THAT(plays[0], FieldsAre(0xC02, 0x3C007F, Ptr<Vec4>(0x1C38420), GuestFloat(2000)));
    }
    EXPECT_EQ(stops.size(), size_t(c.stopped));
    if (c.stopped) EXPECT_THAT(stops.back(), FieldsAre(c.slot, 0));
    EXPECT_EQ(MissionSounds->held_slot, c.after);
    // The sound position is node 4's translation, and it is written even in the cases that neither
    // start nor stop a sound.
    EXPECT_EQ(HostFloats(Ptr<Vec4>(0x1C38420)), (std::vector<float>{400, 40, -4, 1}));
  }
}

// The chain has the same four rider tables as the carrier, at its own addresses, and two further
// riders, 29 and 30, for its ends. Its constants also stand in another order, with the upper bound
// before the period.
class SegmentChain : public SetPiece {
 protected:
  SegmentChain() {
    for (i32 t = 0; t < 4; ++t) PlantTable(0x44C060 + 0x20 * t, 1 + 7 * t);  // riders 1 to 28
    Plant(Ptr<void>(0x44C0E0), Bytes(29));
    Plant(Ptr<void>(0x44C0E4), Bytes(30));
    PlantFloats(Ptr<void>(0x4D7710), {2, 4, -2, 1001});  // upper, period, lower, limit
  }
  const Calls<Ptr<ModelRecord>>& advances = Stub(AdvanceAnimation);
};

// The long run advances the animation 2600 times in one update and leaves out the pose. The riders
// of the second table and the two end riders are still hidden afterwards.
TEST_F(SegmentChain, Frame0ShowsTheRidersAndRunsTheAnimation2600FramesWithoutPosing) {
  FlagAll(0x0103);
  // A single prepared draw answers all 28 tries with 1000, so each of them emits and task 4 is the
  // first one of node 2.
  draws = {kValue1000};
  BattleFrameCounter = 0;
  UpdateSegmentChain();
  EXPECT_THAT(Flags(1, 7), Each(0x0100));
  EXPECT_THAT(Flags(8, 7), Each(0x0103));
  EXPECT_THAT(Flags(15, 14), Each(0x0100));
  EXPECT_THAT(Flags(29, 2), Each(0x0103));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(pool, 0)));
  EXPECT_EQ(advances.size(), 2600u);
  EXPECT_THAT(poses, IsEmpty());
  EXPECT_EQ(drawn, 28u);
  EXPECT_EQ(tasks.size(), 28u);  // 0 is a multiple of 12
  EXPECT_THAT(tasks[4], ElementsAre(204.5, 20, -2, 1));
}

// Hiding at frame 1650 touches objects 29 and 30 and none of the other 28. Both are still placed,
// after the node loop, at the first and last nodes of the chain.
TEST_F(SegmentChain, Frame1650HidesTheEndRidersAndEveryTwelfthFrameEmits) {
  FlagAll(0x0100);
  draws = {kValue1000, kValue500, kValue250, kValueLowest};
  BattleFrameCounter = 1650;
  UpdateSegmentChain();
  EXPECT_THAT(Flags(1, 28), Each(0x0100));
  EXPECT_THAT(Flags(29, 2), Each(0x0103));
  EXPECT_THAT(poses, ElementsAre(FieldsAre(pool)));
  EXPECT_EQ(drawn, 28u);
  EXPECT_THAT(tasks, IsEmpty());  // 1650 leaves 6 over 12
  ASSERT_EQ(placed.size(), 30u);
  EXPECT_THAT(placed[5], FieldsAre(Object(1 + 7 + 1), Node(2)));
  EXPECT_THAT(placed[28], FieldsAre(Object(29), Node(1)));
  EXPECT_THAT(placed[29], FieldsAre(Object(30), Node(7)));

  // 1656 is 138 * 12, the first emitting frame after 1650.
  BattleFrameCounter = 1656;
  UpdateSegmentChain();
  EXPECT_EQ(tasks.size(), 14u);  // 390 < 500 and 1000 < 1001, not 250
  EXPECT_THAT(task_rotations[4], ElementsAre(1.5, -1, -0.75, 1));
  EXPECT_EQ(HostFloats(Ptr<Vec4>(0x1C38430)), (std::vector<float>{400, 40, -4, 1}));
  EXPECT_THAT(plays, IsEmpty());
}

// The first update finds 999 and stores the slot it is given, 12. Once the mission is decided, the
// second update stops that same slot and sets 999 again. The carrier's tests use the same field,
// so one held sound serves either set piece.
TEST_F(SegmentChain, KeepsItsHeldSoundAtNode4InTheSharedSlot) {
  BattleFrameCounter = 5;
  MissionSounds->held_slot = 999;
  const auto& plays = Stub(PlaySoundEffectAtHeld, [](i32, i32, Ptr<Vec4>, F32) { return 12; });
  UpdateSegmentChain();
  EXPECT_THAT(plays,
              ElementsAre(FieldsAre(0xC02, 0x3C007F, Ptr<Vec4>(0x1C38430), GuestFloat(2000))));
  EXPECT_EQ(MissionSounds->held_slot, 12);
  GameModeFlags->mission_outcome = 1;
  UpdateSegmentChain();
  EXPECT_THAT(stops, ElementsAre(FieldsAre(12, 0)));
  EXPECT_EQ(MissionSounds->held_slot, 999);
}

}  // namespace
}  // namespace lifted
