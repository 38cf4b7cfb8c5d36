// Sharing HP between objects of one kind, marking the listed objects of pool 1, and picking the
// objects far from player 0.

#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Plants small object pools in guest memory, runs one routine and compares the fields it leaves
// behind. PoolObjects builds pool 1 with a mission header and five info records, so a test can set
// kind, HP, flags and the object count that bounds the HP pass. FarObjects builds pool 2 around
// player 0 and follows a choice through three places: the measured distances, the current pick of
// a group and that group's six-byte history. A pick of 0 asks for a new choice, while a nonzero
// one is kept.
class PoolObjects : public GameTest {
 protected:
  PoolObjects() {
    ObjectPools[1] = pool;
    WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
    WorkPool.Load()->mission = mission;
    for (i32 k = 0; k < 5; ++k) Kind(k)->id = k;
  }

  void Give(i32 i, i32 kind, i32 hp, u16 flags = 0) {
    pool[i]->info = Kind(kind);
    pool[i]->hit_points = hp;
    pool[i]->flags = flags;
  }

  // Info records lie 0x80 bytes apart, so kind 4 starts at 0x200 and fills the end of the
  // 0x280-byte block. A kind above 4 would point past it.
  Ptr<ObjectInfoRecord> Kind(i32 kind) const { return kinds.As<ObjectInfoRecord>(0x80 * kind); }

  std::vector<i32> Hp(i32 count) {
    std::vector<i32> hp;
    for (i32 i = 0; i < count; ++i) hp.push_back(pool[i]->hit_points);
    return hp;
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(40);
  const Ptr<MissionHeader> mission = NewBytes(0x100).As<MissionHeader>();
  const Ptr<ObjectInfoRecord> kinds = NewBytes(0x80 * 5).As<ObjectInfoRecord>();
};

// Kind 4 takes its value from object 2, because the -1 in object 0 is passed over and also stays
// as it is; objects 3 and 7 become 50. Object 5 takes 30 from object 1 in the same way, and object
// 6 has no partner and keeps 11.
TEST_F(PoolObjects, TheFirstHpOfEachSharedKindGoesToTheLaterOnes) {
  Give(0, 4, -1);  // does not fix the value
  Give(1, 2, 30);
  Give(2, 4, 50);
  Give(3, 4, 7);
  Give(4, 4, 8, ObjectRecord::kFinished);  // neither gives nor takes
  Give(5, 2, 9);
  Give(6, 3, 11);
  Give(7, 4, 12);
  Give(8, 4, 13);  // beyond the count
  mission->object_counts[1] = 8;
  SyncObjectHp();
  EXPECT_THAT(Hp(9), ElementsAre(-1, 30, 50, 50, 8, 30, 11, 50, 13));

  // With a count of 0 the pass reaches no object, so the 1 in object 3 survives although object 2
  // still holds 50 for the same kind.
  mission->object_counts[1] = 0;
  pool[3]->hit_points = 1;
  SyncObjectHp();
  EXPECT_EQ(pool[3]->hit_points, 1);
}

// Object 1 stands in two lists and in the second single byte, and starts with bit 4 set. It ends
// at 0x0107, so marks are ORed in; adding 3 twice would carry into other bits. Object 30 gets bit
// 1 alone, and object 0 gets 7 although no list names it.
TEST_F(PoolObjects, TheListedObjectsGetTheUnionOfTheirBits) {
  const i8 a[7] = {1, 2, 3, 4, 5, 6, 7};
  const i8 b[7] = {8, 9, 10, 11, 12, 13, 1};
  const i8 c[7] = {14, 15, 16, 17, 18, 19, 20};
  for (i32 i = 0; i < 7; ++i) {
    Ptr<i8>(0x4D9578)[i] = a[i];
    Ptr<i8>(0x4D9588)[i] = b[i];
    Ptr<i8>(0x4D9590)[i] = c[i];
  }
  Ptr<i8>(0x4D9598)[0] = 30;
  Ptr<i8>(0x4D9599)[0] = 1;
  for (i32 i = 0; i < 40; ++i) pool[i]->flags = 0x0100;
  pool[1]->flags = 0x0104;
  MarkListedObjects();
  EXPECT_EQ(MissionSounds->held_slot, 999);
  EXPECT_EQ(pool[0]->flags, 0x0107);
  EXPECT_EQ(pool[1]->flags, 0x0107);
  EXPECT_EQ(pool[30]->flags, 0x0101);
  for (i32 i = 2; i <= 20; ++i) EXPECT_EQ(pool[i]->flags, 0x0103) << i;
  for (i32 i = 21; i < 40; ++i) {
    if (i != 30) EXPECT_EQ(pool[i]->flags, 0x0100) << i;
  }
}

class FarObjects : public GameTest {
 protected:
  FarObjects() {
    ObjectPools[2] = objects;
    PlantFloats(PlayerRecords[0]->position, {100, 5, 200, 1});
    for (i32 j = 0; j < 27; ++j) Place(j, 0);
  }

  // At `distance` from player 0 along x.
  void Place(i32 j, double distance) {
    // The player stands at y 5 and the objects at y 0, yet the tests expect exact distances such
    // as 300 and 20, so height takes no part in the measure.
    PlantFloats(objects[j]->position, {100 + distance, 0, 200, 1});
  }

  static std::vector<i8> History(i32 group) {
    std::vector<i8> bytes;
    for (i32 k = 0; k < 6; ++k) bytes.push_back(EffectScratch->pick_histories[group][k]);
    return bytes;
  }
  static void SetHistory(i32 group, const std::vector<i8>& bytes) {
    for (i32 k = 0; k < 6; ++k) EffectScratch->pick_histories[group][k] = bytes[k];
  }

  const Ptr<ObjectRecord> objects = New<ObjectRecord>(27);
};

// Group 0 covers objects 15 to 20 and group 1 objects 21 to 26, so place 2 of the first distances
// belongs to object 17. A new pick shifts the history left by one and enters at its end.
TEST_F(FarObjects, AfterTheResetEachGroupTakesItsFarthestAndThenKeepsIt) {
  const auto& draws = Stub(RandomNext);
  ResetEffectBlocks();
  Place(17, 300);
  Place(18, 300);  // a tie keeps the lower
  Place(26, 20);
  PickDistantObjects();
  EXPECT_EQ(DistantPicks[0], 17);
  EXPECT_EQ(DistantPicks[1], 26);
  EXPECT_THAT(History(0), ElementsAre(0, 0, 0, 0, 0, 17));
  EXPECT_THAT(History(1), ElementsAre(0, 0, 0, 0, 0, 26));
  EXPECT_THAT(HostFloats(EffectState->distances[1], 6), ElementsAre(0, 0, 0, 0, 0, 20));

  // Both picked: only group A's distances are measured again.
  Place(15, 40);
  // Object 21 is now farther than 26, but the first stored distance of group 1 stays 0 and its
  // pick stays 26.
  Place(21, 40);
  PickDistantObjects();
  EXPECT_THAT(HostFloats(EffectState->distances[0], 6), ElementsAre(40, 0, 300, 300, 0, 0));
  EXPECT_THAT(HostFloats(EffectState->distances[1], 6), ElementsAre(0, 0, 0, 0, 0, 20));
  EXPECT_THAT(History(0), ElementsAre(0, 0, 0, 0, 0, 17));
  EXPECT_EQ(DistantPicks[0], 17);
  EXPECT_THAT(draws, IsEmpty());
}

// Object 19 is farthest at 800 but already stands in the history, so a draw decides, and 19 itself
// may still win it. The low half of the random number steers the choice: 0x7FFF gives 19, 0x8000
// gives 18 and 0xFFFF gives 16.
TEST_F(FarObjects, AFarthestPickedBeforeGivesWayToADrawAmongTheFarOnes) {
  struct Case {
    i32 random;
    i32 pick;
  };
  // Candidates 16 (exactly 450), 18 and 19; 17 is short of 450 and 20 is the latest pick.
  const Case cases[] = {{0x12345678, 19}, {0x7FFF8000, 18}, {0x0000FFFF, 16}, {0x7FFF7FFF, 19}};
  Place(15, 10);
  Place(16, 450);
  Place(17, 449.99);
  Place(18, 600);
  Place(19, 800);
  Place(20, 460);
  // A nonzero pick keeps group 1 from choosing, so the one draw counted below belongs to group 0.
  DistantPicks[1] = 21;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    const auto& draws = Stub(RandomNext, [&] { return c.random; });
    // The history and the pick are put back for each case; a pick left over from the case before
    // would be kept without a draw.
    SetHistory(0, {1, 2, 19, 4, 5, 20});
    DistantPicks[0] = 0;
    PickDistantObjects();
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_EQ(DistantPicks[0], c.pick);
    EXPECT_THAT(History(0), ElementsAre(2, 19, 4, 5, 20, c.pick));
  }
}

TEST_F(FarObjects, WithOneFarCandidateTheFarthestIsTakenAgainWithoutADraw) {
  const auto& draws = Stub(RandomNext);
  Place(22, 500);
  Place(25, 900);
  DistantPicks[0] = 15;
  SetHistory(1, {25, 0, 0, 0, 0, 22});  // 22, the latest, is no candidate
  PickDistantObjects();
  EXPECT_THAT(draws, IsEmpty());
  EXPECT_EQ(DistantPicks[1], 25);
  EXPECT_THAT(History(1), ElementsAre(0, 0, 0, 0, 22, 25));
  EXPECT_EQ(DistantPicks[0], 15);
}

}  // namespace
}  // namespace lifted
