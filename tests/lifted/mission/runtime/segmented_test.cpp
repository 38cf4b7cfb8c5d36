// A mission's segmented object over a made-up chain: its start and end frames, the riders, the
// spawns with their draws, and its held sound.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/effects/mini/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Switching an object off sets both bits and switching it on clears both.
constexpr u16 kOff = 0x0003;
constexpr u16 kOther = 0x0100;  // a flag that the switches leave alone

// Builds the chain as object 0 of pool 1, with eight parts as its segments and the riders behind
// it in the same pool. The stubs turn placements, spawns and sounds into plain numbers, so a test
// only adjusts a few globals, picks a frame with RunAt and reads the records.
struct SegmentedObject : GameTest {
  SegmentedObject() {
    ObjectPools[1] = pool;
    chain->parts = parts;
    for (i32 s = 0; s < 8; ++s) {
      // Each node matrix is an identity moved by (100 s, 0, s), so a resulting position names its
      // segment: offset (5, 10, 0) on segment 2 lands at (205, 10, 2).
      for (i32 i = 0; i < 4; ++i) parts[s]->node_matrix->rows[i]->lanes[i] = 1.0f;
      parts[s]->node_matrix->rows[3]->Set(GuestFloat(100.0 * s), 0.0f, GuestFloat(s), 1.0f);
      parts[s]->angles->Set(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // Rider of list l on segment k + 1: object 1 + 7 l + k; the replacements 29 to 32.
    for (i32 l = 0; l < 4; ++l) {
      // Rows of the table are eight entries apart but only seven are filled, hence a stride of 8
      // here against 7 in the object numbers.
      for (i32 k = 0; k < 7; ++k) SegmentObjectTable->riders[l * 8 + k] = 1 + 7 * l + k;
    }
    for (i32 z = 0; z < 4; ++z) SegmentObjectTable->replacements[z] = 29 + z;
    // Everything starts switched off, so a cleared kOff shows that the routine itself switched the
    // object on, and kOther shows that it touched no further bit.
    for (i32 n = 1; n < 33; ++n) pool[n]->flags = kOff | kOther;
    for (i32 j = 0; j < 8; ++j) SegmentSpawnOffsets[j]->Set(GuestFloat(j), 10.0f, 0.0f, 1.0f);
    // The first set of limits applies at frame 3610 and the second at the swap frame 8040; their
    // different periods make the two visible in the wrapped angles.
    SegmentAngleUpper1 = 2.5f;
    SegmentAnglePeriod1 = 4.0f;
    SegmentAngleLower1 = -2.5f;
    SegmentSpawnLimit1 = 600.0f;
    SegmentAngleUpper2 = 0.5f;
    SegmentAnglePeriod2 = 1.0f;
    SegmentAngleLower2 = -0.5f;
    SegmentSpawnLimit2 = 600.0f;
    MissionSounds->held_slot = kNoHeldSound;

    animations = &Stub(AdvanceAnimationAndPose);
    starts = &Stub(SetAnimation);
    // Subtracting the array starts turns the pointers into an object number and a segment number.
    Stub(PlaceObjectAtNode, [this](Ptr<ObjectRecord> object, Ptr<ModelPart> part) {
      placed.emplace_back(object - pool, part - parts);
    });
    // Per segment: 1000, 500, 0 and 500 again after the scaling.
    Stub(RandomNext, [this] {
      // The cycle is as long as one segment's four draws, so each segment sees the same values as
      // long as a run makes 28 draws.
      static constexpr i32 kDraws[] = {0, 1 << 29, 1 << 30, 1 << 29};
      return kDraws[draws++ % 4];
    });
    Stub(SpawnTask, [this](i32 kind, i32 a1, i32 a2, i32 position, i32 rotation, i32 scale,
                           i32 colour, i32 side, i32 ninth, i32 tenth) {
      EXPECT_EQ(kind, 360);
      // The OR is zero only if each of these arguments is zero.
      EXPECT_EQ(a1 | a2 | scale | colour | side | ninth | tenth, 0);
      // Position and rotation arrive as guest addresses. Their floats are copied during the call,
      // so later writes to the same vectors cannot change the record.
      spawns.emplace_back(HostFloats(Ptr<Vec4>(static_cast<u32>(position))),
                          HostFloats(Ptr<Vec4>(static_cast<u32>(rotation))));
      return Ptr<TaskRecord>();
    });
    held = &Stub(PlaySoundEffectAtHeld, [this](i32, i32, Ptr<Vec4> at, F32) {
      sound_position = HostFloats(at);
      // Read at the time of the call, so a test can change the answer between frames.
      return given_slot;
    });
    stops = &Stub(StopSoundSlot);
  }

  void RunAt(u32 frame) {
    BattleFrameCounter = frame;
    UpdateSegmentedObject();
  }
  u16 FlagsOf(i32 n) { return pool[n]->flags; }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(40);
  const Ptr<ObjectRecord> chain = pool;
  const Ptr<ModelPart> parts = New<ModelPart>(8);
  const Calls<Ptr<ModelRecord>>* animations = nullptr;
  const Calls<Ptr<ModelRecord>, i32>* starts = nullptr;
  const Calls<i32, i32, Ptr<Vec4>, F32>* held = nullptr;
  const Calls<i32, i32>* stops = nullptr;
  std::vector<std::pair<i32, i32>> placed;
  std::vector<std::pair<std::vector<float>, std::vector<float>>> spawns;
  std::vector<float> sound_position;
  i32 draws = 0;
  i32 given_slot = 7;
};

TEST_F(SegmentedObject, BeforeItsStartFrameNothingHappens) {
  RunAt(3599);
  EXPECT_THAT(stub_calls(), IsEmpty());
  EXPECT_EQ(MissionSounds->held_slot, kNoHeldSound);
  EXPECT_EQ(FlagsOf(1), kOff | kOther);
}

TEST_F(SegmentedObject, AtItsStartFrameThreeListsOfRidersComeOnAndTheAnimationStarts) {
  RunAt(3600);

  for (i32 n = 1; n < 29; ++n) {
    SCOPED_TRACE(n);
    // Objects 8 to 14 are the second list, which stays off at the start.
    EXPECT_EQ(FlagsOf(n), n >= 8 && n < 15 ? kOff | kOther : kOther);
  }
  EXPECT_THAT(*starts, ElementsAre(std::tuple(Ptr<ModelRecord>(chain), 0)));
  EXPECT_EQ(animations->size(), 1u);
  // Every rider on its segment, list by list.
  std::vector<std::pair<i32, i32>> expected;
  // The segment is the outer loop: objects 1, 8, 15 and 22 go on segment 1 before any rider of
  // segment 2. The second list is placed too, although it is off.
  for (i32 k = 0; k < 7; ++k) {
    for (i32 l = 0; l < 4; ++l) expected.emplace_back(1 + 7 * l + k, k + 1);
  }
  EXPECT_THAT(placed, ElementsAreArray(expected));
  EXPECT_EQ(draws, 28);
}

TEST_F(SegmentedObject, EveryTenthFrameTheDrawsBetweenThresholdAndLimitSpawnAtTheSegments) {
  RunAt(3610);

  // Two of each segment's four draws fall between 390 and 600: offsets 1 and 3 on the first
  // segment, 5 and 7 on the others; the angles are summed and wrapped once each way.
  ASSERT_EQ(spawns.size(), 14u);
  EXPECT_THAT(spawns[0].first, ElementsAre(101, 10, 1, 1));
  EXPECT_THAT(spawns[1].first, ElementsAre(103, 10, 1, 1));
  EXPECT_THAT(spawns[2].first, ElementsAre(205, 10, 2, 1));
  EXPECT_THAT(spawns[13].first, ElementsAre(707, 10, 7, 1));
  std::vector<float> sums;
  // Two spawns share a segment, so every second one is enough. Each part adds an angle of 1: the
  // third sum, 3, exceeds the upper limit 2.5 and loses the period 4, giving -1.
  for (size_t i = 0; i < spawns.size(); i += 2) sums.push_back(spawns[i].second[0]);
  EXPECT_THAT(sums, ElementsAre(1, 2, -1, 0, 1, 2, -1));
  EXPECT_THAT(spawns[0].second, ElementsAre(1, 0, 0, 1));
  EXPECT_EQ(animations->size(), 1u);
  EXPECT_THAT(*starts, IsEmpty());

  // Out of the tenth frames nothing spawns, yet all the draws are made.
  spawns.clear();
  // The second 28 draws keep the random sequence advancing equally whether or not the frame may
  // spawn.
  RunAt(3611);
  EXPECT_THAT(spawns, IsEmpty());
  EXPECT_EQ(draws, 56);

  // A draw at the limit does not spawn.
  SegmentSpawnLimit1 = 500.0f;
  // The passing draws scale to exactly 500, so this limit shows that the upper bound is exclusive.
  RunAt(3620);
  EXPECT_THAT(spawns, IsEmpty());
}

TEST_F(SegmentedObject, AtItsSwapFrameTheEndRidersGiveWayToReplacements) {
  // Objects 1 and 7 are the first list's riders on segments 1 and 7. An end with hit points left
  // gets 29 or 30, which inherits them; an end at zero gets 31 or 32, which keeps its own.
  pool[1]->hit_points = 250;  // the first end still stands
  pool[7]->hit_points = 0;
  pool[29]->hit_points = 5;
  pool[32]->hit_points = 9;
  for (i32 n = 1; n < 29; ++n) pool[n]->flags = kOther;

  RunAt(8040);

  for (const i32 n : {1, 8, 7, 14, 30, 31}) EXPECT_EQ(FlagsOf(n), kOther | kOff) << n;
  EXPECT_EQ(FlagsOf(2), kOther);
  EXPECT_EQ(FlagsOf(29), kOther);
  EXPECT_EQ(FlagsOf(32), kOther);
  EXPECT_EQ(pool[29]->hit_points, 250);
  EXPECT_EQ(pool[32]->hit_points, 9);
  EXPECT_EQ(animations->size(), 1u);
  // The ends no longer ride; all four replacements are placed on the end segments.
  EXPECT_EQ(placed.size(), 28u);
  EXPECT_THAT(std::vector(placed.begin(), placed.begin() + 4),
              ElementsAre(std::pair(15, 1), std::pair(22, 1), std::pair(2, 2), std::pair(9, 2)));
  EXPECT_THAT(std::vector(placed.end() - 4, placed.end()),
              ElementsAre(std::pair(29, 1), std::pair(30, 7), std::pair(31, 1), std::pair(32, 7)));
  // A threshold of 350 and angles wrapped within half a turn of the period.
  ASSERT_EQ(spawns.size(), 14u);
  // The first sum, 1, is above the upper limit 0.5, and taking off the period 1 leaves 0.
  EXPECT_THAT(spawns[0].second, ElementsAre(0, 0, 0, 1));

  // The ends trade roles, so the other pair, 30 and 31, must now come on.
  pool[1]->hit_points = 0;
  pool[7]->hit_points = 3;
  for (i32 n = 29; n < 33; ++n) pool[n]->flags = kOff;
  RunAt(8040);
  EXPECT_EQ(FlagsOf(31), 0);
  EXPECT_EQ(FlagsOf(30), 0);
  EXPECT_EQ(pool[30]->hit_points, 3);
  EXPECT_EQ(FlagsOf(29), kOff);
}

TEST_F(SegmentedObject, TheHeldSoundPlaysAtTheMiddleSegmentUntilTheMissionIsDecided) {
  given_slot = 80;  // no slot: asked for again in the next frame
  RunAt(3601);
  EXPECT_EQ(MissionSounds->held_slot, kNoHeldSound);
  // This is the translation of segment 4, since 100 * 4 = 400.
  EXPECT_THAT(sound_position, ElementsAre(400, 0, 4, 1));

  given_slot = 7;
  RunAt(3602);
  EXPECT_EQ(MissionSounds->held_slot, 7);
  RunAt(3603);
  // The failed request of frame 3601 and the successful one of 3602 make two; frame 3603 already
  // holds slot 7 and asks for nothing.
  EXPECT_EQ(held->size(), 2u);
  EXPECT_EQ(HostFloat(std::get<3>((*held)[0])), 2000.0f);
  EXPECT_EQ(std::get<0>((*held)[0]), 0xC02);
  EXPECT_EQ(std::get<1>((*held)[0]), 0x3C007F);

  GameModeFlags->mission_outcome = 1;
  RunAt(3604);
  EXPECT_THAT(*stops, ElementsAre(std::tuple(7, 0)));
  EXPECT_EQ(MissionSounds->held_slot, kNoHeldSound);
  // With the slot given up, a later frame of the decided mission neither stops it again nor starts
  // a new sound.
  RunAt(3605);
  EXPECT_EQ(stops->size(), 1u);
  EXPECT_EQ(held->size(), 2u);
}

TEST_F(SegmentedObject, HidingTheListsSwitchesOffTheChainAndTheListedObjects) {
  MissionSounds->held_slot = 4;
  chain->flags = 0x0100;
  for (i32 n = 0; n < 40; ++n) pool[n]->flags = kOther;
  for (i32 k = 0; k < 7; ++k) {
    HiddenObjectListA[k] = static_cast<i8>(1 + k);
    HiddenObjectListB[k] = static_cast<i8>(10 + k);
    HiddenObjectListC[k] = static_cast<i8>(20 + k);
  }
  HiddenObjectListD[0] = 30;
  HiddenObjectListD[1] = 31;

  HideMissionObjectLists();

  // The chain gets one bit more than the listed objects, 0x7 instead of 0x3.
  EXPECT_EQ(FlagsOf(0), kOther | 0x7);
  for (i32 n = 1; n < 40; ++n) {
    // The gaps between the lists, such as 8, 9 and 17 to 19, prove that unlisted objects keep
    // their flags.
    const bool listed =
        (n >= 1 && n <= 7) || (n >= 10 && n <= 16) || (n >= 20 && n <= 26) || n == 30 || n == 31;
    EXPECT_EQ(FlagsOf(n), listed ? kOther | kOff : kOther) << n;
  }
  EXPECT_EQ(MissionSounds->held_slot, kNoHeldSound);
}

}  // namespace
}  // namespace lifted
