// The held sounds at the objects of pool 2 nearest player 0, the map markers of pool 2's objects,
// and the scenery emitters near player 0.

#include "lifted/effects/mini/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/hud/message_box/records.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Covers the three sounds held near player 0. StartNearObjectSounds starts them and keeps their
// slots, and UpdateNearObjectSoundPositions later rewrites the positions they were started with,
// from the objects of pool 2 nearest the player. Objects must lie below a height of -150 to be
// measured, so the fixture puts all 30 at 0 and each test lowers the ones it needs.
class NearSounds : public GameTest {
 protected:
  NearSounds() {
    ObjectPools[2] = pool;
    PlantFloats(Ptr<void>(0x4D7698), {5000, 300, -77, -88});  // far, range, spare, quiet
    for (i32 i = 0; i < 30; ++i) Place(i, 0, 0, 0);           // all above the height
    PlayerRecords[0]->position->x = 0.0f;
    // The player is at the height used for the measured objects, so a distance is simply the
    // offset in x or z.
    PlayerRecords[0]->position->y = -200.0f;
    PlayerRecords[0]->position->z = 0.0f;
    Stub(FloatSquareRoot);
  }

  void Place(i32 i, double x, double y, double z) {
    pool[i]->position->x = GuestFloat(x);
    pool[i]->position->y = GuestFloat(y);
    pool[i]->position->z = GuestFloat(z);
  }

  static std::vector<float> Sound(i32 k) { return HostFloats(&MissionSounds->near_positions[k]); }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(30);
};

TEST_F(NearSounds, TheStartPlacesThreeHeldSoundsAtTheFirstObjectsAndKeepsTheirSlots) {
  // Slots start at 10, so a stored slot can't be mistaken for the loop's own index.
  i32 next = 10;  // the slots given
  // The address passed is that of the stored position, not of the object, which lets later updates
  // move the place of the sound.
  const auto& plays = Stub(PlaySoundEffectAtHeld, [&](i32, i32, Ptr<Vec4>, F32) { return next++; });
  for (i32 k = 0; k < 3; ++k) Place(k, 1 + k, 2 + k, 3 + k);
  MissionSounds->near_positions[1]->w = 9.0f;
  StartNearObjectSounds();
  for (i32 k = 0; k < 3; ++k) {
    EXPECT_THAT(plays[k],
                FieldsAre(4018, 0x3C007F, &MissionSounds->near_positions[k], GuestFloat(2000)));
    EXPECT_EQ(MissionSounds->near_slots[k], 10 + k);
  }
  EXPECT_EQ(Sound(1), (std::vector<float>{2, 3, 4, 9}));  // the fourth word stays
}

// The objects that are left out would all win a place if they counted: 29 is 1 away, 7 is 10, 8 is
// 30, and 6 is about 103, nearer than object 2 at 250.
TEST_F(NearSounds, TheThreeNearestMeasuredObjectsWithinRangeAreHeardNearestFirst) {
  Place(2, 250, -200, 0);  // 250 away, measured last of the near ones
  Place(4, 100, -200, 0);
  Place(5, 0, -200, 100);  // ties with 4: the earlier keeps the better place
  Place(6, 90, -150, 0);   // exactly at the height: not measured
  Place(7, 10, -200, 0);
  pool[7]->flags = ObjectRecord::kNotDrawn;  // flagged: not measured
  Place(8, 30, -200, 0);
  pool[8]->flags = ObjectRecord::kFinished;
  Place(9, 300, -200, 0);  // exactly at the range: not taken
  Place(29, 1, -200, 0);   // beyond the 29 that are looked at
  UpdateNearObjectSoundPositions();
  EXPECT_EQ(Sound(0), (std::vector<float>{100, -200, 0, 0}));
  EXPECT_EQ(Sound(1), (std::vector<float>{0, -200, 100, 0}));
  EXPECT_EQ(Sound(2), (std::vector<float>{250, -200, 0, 0}));
}

// The height used for an empty place depends on the others: -77 when at least one object was
// taken, -88 when none was.
TEST_F(NearSounds, PlacesWithoutAnObjectTakeTheSpareOrTheQuietHeight) {
  Place(3, 50, -200, 0);
  Place(1, 400, -200, 0);  // measured, out of range
  UpdateNearObjectSoundPositions();
  EXPECT_EQ(Sound(0), (std::vector<float>{50, -200, 0, 0}));
  EXPECT_EQ(Sound(1), (std::vector<float>{0, -77, 0, 0}));
  EXPECT_EQ(Sound(2), (std::vector<float>{0, -77, 0, 0}));

  // At -149 both objects are just above the height, so nothing is measured at all.
  Place(3, 50, -149, 0);
  Place(1, 400, -149, 0);
  UpdateNearObjectSoundPositions();
  // The x of place 0 was 50 after the first update, so a place that loses its object has its x
  // rewritten too, not only its height.
  for (i32 k = 0; k < 3; ++k) EXPECT_EQ(Sound(k), (std::vector<float>{0, -88, 0, 0}));
}

// Each of the first three objects is nearer than those before it, so the places already filled
// have to shift: the object at 30 starts as the nearest and ends third.
TEST_F(NearSounds, ObjectsMetFarthestFirstEndNearestFirst) {
  Place(0, 30, -200, 0);
  Place(1, 20, -200, 0);
  Place(2, 10, -200, 0);
  Place(3, 40, -200, 0);  // a fourth, farther than all: dropped
  UpdateNearObjectSoundPositions();
  EXPECT_EQ(Sound(0)[0], 10);
  EXPECT_EQ(Sound(1)[0], 20);
  EXPECT_EQ(Sound(2)[0], 30);
}

using MapMarkers = GameTest;

// Objects 1 to 19 are looked at and two of them are finished, which leaves 17 entries without
// gaps. Object 20 is in play but lies past the end.
TEST_F(MapMarkers, ObjectsInPlayFillTheListFromTheStartAndTheRestAreHidden) {
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(21);
  ObjectPools[2] = pool;
  for (i32 k = 0; k < 21; ++k) {
    // A NaN and a denormal could change in float arithmetic, so equal bits show that the words
    // were copied as they are. The y holds the object's index, which lets the test read back where
    // each entry came from.
    pool[k]->position->x = F32::FromBits(0x7FC00001u + k);  // copied bit for bit
    pool[k]->position->y = ToFloat(k);
    pool[k]->position->z = F32::FromBits(0x00000001u + k);  // a denormal, too
    MapMarkerTable[k]->shown = 7;
    MapMarkerTable[k]->always_shown = 5;  // never written
  }
  pool[0]->flags = ObjectRecord::kFinished;  // never looked at
  pool[3]->flags = ObjectRecord::kFinished;
  // The finished bit must count even when another flag is set beside it.
  pool[7]->flags = ObjectRecord::kFinished | ObjectRecord::kNotDrawn;
  pool[20]->flags = 0;
  CollectObjectMapMarkers();
  EXPECT_EQ(MapMarkerCount, 17);
  std::vector<i32> objects;
  for (i32 e = 0; e < 17; ++e) {
    const Ptr<MapMarker> entry = &MapMarkerTable[e];
    const i32 k = Trunc(entry->position->y);
    objects.push_back(k);
    EXPECT_EQ(entry->position->x.Load().bits, 0x7FC00001u + k);
    EXPECT_EQ(entry->position->z.Load().bits, 0x00000001u + k);
    EXPECT_EQ(entry->position->w, GuestFloat(1));
    EXPECT_EQ(entry->kind, 1);
    EXPECT_EQ(entry->shown, 1);
    EXPECT_EQ(entry->always_shown, 5);
  }
  EXPECT_THAT(objects, ElementsAre(1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19));
  // The three entries left over up to 20 are hidden so that old markers don't linger; entry 20 is
  // outside the list and keeps its 7.
  for (i32 e = 17; e < 20; ++e) EXPECT_EQ(MapMarkerTable[e]->shown, 0);
  EXPECT_EQ(MapMarkerTable[20]->shown, 7);
}

// Draws and the jitters they make: 10 - draw * 10 / 2^30.
constexpr i32 kJitter10 = 0;
constexpr i32 kJitter5 = 0x20000000;
constexpr i32 kJitter0 = 0x40000000;
// 0x60000000 is one and a half times 2^30, so the jitter is 10 - 15 = -5.
constexpr i32 kJitterMinus5 = 0x60000000;

// Covers three sets of scenery emitters. A set's list has rows of six bytes, one row per group;
// each byte is the index of an object in pool 1, and its column, the place, picks the x and z
// offsets. A near object whose finished flag is set spawns a task, and a byte in EffectScratch
// remembers that its slot has already burst.
class ObjectEmitters : public GameTest {
 protected:
  ObjectEmitters() {
    ObjectPools[1] = pool;
    // A multiple of ten, so the updates emit unless a test changes the counter.
    BattleFrameCounter = 120;
    PlantFloats(Ptr<void>(0x4CA180), {0, 1, 3, 0, 0, 0});  // x offsets by place
    PlantFloats(Ptr<void>(0x4CA198), {0, 2, 4, 0, 0, 0});  // z offsets
    // The draws are used up in order and at() throws past the end, so a test that lists too few
    // fails, and comparing drawn with the expected count catches unused ones.
    Stub(RandomNext, [this] { return draws.at(drawn++); });
    Stub(MenuCopyWords, [](Ptr<u32> to, Ptr<u32> from, i32 count) {
      for (i32 k = 0; k < count; ++k) to[k] = from[k];
    });
    Stub(SpawnTaskKind13At, [this](Ptr<Vec4> at, Ptr<Vec4> rotation) {
      tasks.push_back(HostFloats(at));
      rotations.push_back(rotation.address);
      return Ptr<TaskRecord>();
    });
    Stub(SpawnEffect, [this](i32 id, i32 side, i32 owner, Ptr<void> damage, Ptr<Vec4> at,
                             Ptr<Vec4> rotation, Ptr<Vec4> scale, Ptr<Vec4> extra, i32 word) {
      // Checked inside the stub so that it holds for each spawn: effect 15, with all other
      // arguments but the position zero or null.
      EXPECT_EQ(std::vector<u32>({u32(id), u32(side), u32(owner), damage.address, rotation.address,
                                  scale.address, extra.address, u32(word)}),
                std::vector<u32>({15, 0, 0, 0, 0, 0, 0, 0}));
      effects.push_back(HostFloats(at));
      return Ptr<void>();
    });
    // A zero byte in a list means object 0, and the lists are mostly zeros. If this object
    // emitted, each of those places would spawn something and use up draws.
    pool[0]->flags = 0;  // listed everywhere else: near, but not emitting
  }

  void Emitting(i32 n, double x) {
    pool[n]->position->x = GuestFloat(x);
    // The tests expect a fourth word of 1 in what is spawned, so a 7 would show that it was copied
    // from the object.
    pool[n]->position->w = GuestFloat(7);
    pool[n]->flags = ObjectRecord::kFinished;
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(5);
  std::vector<i32> draws;
  size_t drawn = 0;
  std::vector<std::vector<float>> tasks, effects;
  std::vector<u32> rotations;
  const Calls<i32>& scrolls = Stub(ScrollWrapObjects);
};

TEST_F(ObjectEmitters, OnlyEveryTenthFrameEmitsWhileTheScrollingBandsRunInEveryFrame) {
  BattleFrameCounter = 121;
  // Object 0 is the one that the zero bytes name, so all three sets would have something to emit
  // if the frame allowed it.
  Emitting(0, 0);
  UpdateObjectEmittersA();
  UpdateObjectEmittersB();
  UpdateObjectEmittersC();
  EXPECT_THAT(StubCallNames(), ElementsAre("ScrollWrapObjects", "ScrollWrapObjects"));
  EXPECT_THAT(scrolls, ElementsAre(FieldsAre(44), FieldsAre(43)));
}

TEST_F(ObjectEmitters, ANearFlaggedObjectSpawnsATaskAndItsSharedSlotBurstsOnce) {
  Emitting(1, 100);
  Emitting(2, 1000);       // exactly at the distance: emits
  Emitting(3, 1000.0001);  // beyond it: not even a draw
  // The slot here is the group times the place, so 1 * 2 and 2 * 1 meet in slot 2, and object 2
  // gets its task but no burst.
  const u32 list = 0x4CA168;
  Plant(Ptr<void>(list + 6 * 1 + 2), std::vector<u8>{1});  // group 1, place 2: slot 2
  Plant(Ptr<void>(list + 6 * 2 + 1), std::vector<u8>{2});  // group 2, place 1: slot 2 too
  Plant(Ptr<void>(list + 6 * 3 + 5), std::vector<u8>{3});
  draws = {kJitter5, kJitter10};  // the task's x and z of object 1
  for (i32 n = 0; n < 3; ++n) {   // each burst: x, the sign, y, z
    draws.insert(draws.end(), {kJitter5, kJitterMinus5, kJitter5, kJitter10});
  }
  draws.insert(draws.end(), {kJitter10, kJitter10});  // object 2's task
  UpdateObjectEmittersA();
  EXPECT_EQ(drawn, draws.size());
  // Object 1 is at x = 100 in place 2, whose offsets are 3 and 4: 100 + 3 + 5 = 108 and 0 + 4 + 10
  // = 14. Object 2 in place 1 gives 1000 + 1 + 10 = 1011 and 2 + 10 = 12.
  EXPECT_THAT(tasks, ElementsAre(ElementsAre(108, -40, 14, 1), ElementsAre(1011, -40, 12, 1)));
  EXPECT_THAT(rotations, ElementsAre(0x44BDA0u, 0x44BDA0u));
  // Each burst goes on from the one before, starting at the task's position. The negative sign
  // draw turns the x and z jitters around, so x goes 108, 103, 98, 93 and z goes 14, 4, -6, -16,
  // while y rises by 5 each time from -40.
  EXPECT_THAT(effects, ElementsAre(ElementsAre(103, -35, 4, 1), ElementsAre(98, -30, -6, 1),
                                   ElementsAre(93, -25, -16, 1)));
  EXPECT_EQ(EffectScratch->bytes[2], 1);
  EXPECT_EQ(EffectScratch->bytes[0], 0);
  EXPECT_THAT(scrolls, IsEmpty());
}

TEST_F(ObjectEmitters, TheOtherSetsBurstOnceBelowTheTaskWithoutDrawing) {
  struct Case {
    void (*update)();
    u32 list;
    i32 group, place, slot, band;
    u32 rotation;
  };
  const Case cases[] = {
      {[] { UpdateObjectEmittersB(); }, 0x4CA1B0, 1, 2, 2, 44, 0x44BE70},
      {[] { UpdateObjectEmittersC(); }, 0x4D9570, 0, 2, 2, 43, 0x44BEF0},
      {[] { UpdateObjectEmittersB(); }, 0x4CA1B0, 0, 2, 0, 44, 0x44BE70},  // slot 0 of group 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.band << " " << c.group);
    Emitting(1, 100);
    Plant(Ptr<void>(c.list + 6 * c.group + c.place), std::vector<u8>{1});
    // The marks outlive an update, so they are cleared here; otherwise a slot used by an earlier
    // case could hold back this one's burst.
    for (i32 k = 0; k < 64; ++k) EffectScratch->bytes[k] = 0;
    draws = {kJitter5, kJitter10, kJitter0, kJitter0};  // two objects' tasks, no burst draws
    drawn = 0;
    tasks.clear();
    effects.clear();
    rotations.clear();
    c.update();
    c.update();  // the second frame's task comes without a burst
    EXPECT_EQ(drawn, 4u);
    EXPECT_THAT(tasks, ElementsAre(ElementsAre(108, -40, 14, 1), ElementsAre(103, -40, 4, 1)));
    // The single burst takes the x and z of the first task and lies 5 below it in y, at -45,
    // without any jitter of its own.
    EXPECT_THAT(effects, ElementsAre(ElementsAre(108, -45, 14, 1)));
    EXPECT_THAT(rotations, ElementsAre(c.rotation, c.rotation));
    EXPECT_EQ(EffectScratch->bytes[c.slot], 1);
    EXPECT_EQ(scrolls.back(), std::tuple(c.band));
    // Two of the cases share a list, and a byte left behind would make object 1 emit from two
    // places in the later one.
    Plant(Ptr<void>(c.list + 6 * c.group + c.place), std::vector<u8>{0});
  }
}

using Kind13Tasks = GameTest;

// The scale is written to the record that SpawnTask returns, so the case without a record must
// pass the null on and write nothing. Both vectors travel as guest addresses in integer arguments.
TEST_F(Kind13Tasks, TakeTheScaleThreeWhenOneIsSpawned) {
  const Ptr<TaskRecord> task = New<TaskRecord>();
  Ptr<TaskRecord> given = task;
  const auto& spawns =
      Stub(SpawnTask, [&](i32, i32, i32, i32, i32, i32, i32, i32, i32, i32) { return given; });
  const Ptr<Vec4> at = NewVector(1, 2, 3), rotation = NewVector(4, 5, 6);
  EXPECT_EQ(SpawnTaskKind13At(at, rotation), task);
  EXPECT_EQ(task->scale_factor, GuestFloat(3));
  given = Ptr<TaskRecord>();
  EXPECT_EQ(SpawnTaskKind13At(at, rotation), Ptr<TaskRecord>());
  EXPECT_THAT(
      spawns,
      ElementsAre(
          FieldsAre(13, 0x44BE10, 0, i32(at.address), i32(rotation.address), 0, 0, 0, 0, 0),
          FieldsAre(13, 0x44BE10, 0, i32(at.address), i32(rotation.address), 0, 0, 0, 0, 0)));
}

}  // namespace
}  // namespace lifted
