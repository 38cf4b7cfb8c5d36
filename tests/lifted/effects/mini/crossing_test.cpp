// Crossing objects: the launch every 1200 frames with its draws in order, the steps, the count of
// those destroyed on the way, and the retirement past either end.

#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives UpdateCrossingObjects and InitCrossingObjects over 25 slots, with scripted random numbers
// and stubbed launchers. Slot k is pool record 74 + k with its partner 100 + k, and its state is 0
// when idle or 1 or 2 for the direction. An update moves both records, counts a destroyed object
// once per crossing, and frees the slot once it is past the end. Launches happen on multiples of
// 1200 frames, so the movement test stays on frame 1.
class Crossing : public GameTest {
 protected:
  Crossing() {
    ObjectPools[1] = pool;
    // The z step per frame for directions 1 and 2.
    PlantFloats(Ptr<void>(0x4D76C4), {10, -10});
    // Hit points given back on retirement, again by direction: 500 for state 1 and 700 for state
    // 2.
    EffectWords->reset_hp[0] = 500;
    EffectWords->reset_hp[1] = 700;
    for (i32 k = 0; k < 25; ++k) {
      pool[74 + k]->info = info.As<ObjectInfoRecord>(0x80 * k);
      info.As<ObjectInfoRecord>(0x80 * k)->successor =
          static_cast<u16>(0xC000 | (100 + k));  // the kind bits play no part
    }
    // at() throws when a routine draws more numbers than the test scripted, so an extra draw
    // cannot pass unnoticed.
    Stub(RandomNext, [this] { return randoms.at(draws++); });
    Stub(MoveObjectLocal, [](Ptr<ObjectRecord> object, Ptr<Vec4> step) {
      object->position->z = object->position->z + step->z;
      return 0;
    });
    for (const auto& launcher : {LaunchCrossingGroup1, LaunchCrossingGroup2, LaunchCrossingGroup3,
                                 LaunchCrossingGroup4, LaunchCrossingGroup5}) {
      Stub(launcher);
    }
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(130);
  const Ptr<ObjectInfoRecord> info = NewBytes(0x80 * 25).As<ObjectInfoRecord>();
  std::vector<i32> randoms;
  size_t draws = 0;
};

TEST_F(Crossing, EveryTwelveHundredthFrameLaunchesADrawnGroupForEachDirection) {
  struct Case {
    u32 frame;
    std::vector<i32> randoms;
    std::vector<std::string> calls;
  };
  // The low 16 bits of a draw choose the group: 0xFFFF gives 1, then from 0xCCCC up gives 2, from
  // 0x9999 up 3, from 0x6666 up 4, and the rest 5. The cases sit on both sides of these limits,
  // and 0x70000000 shows that the high bits do not count.
  const Case cases[] = {
      {0, {0x7FFFFFFF, 0x1234CCCC}, {"LaunchCrossingGroup1", "LaunchCrossingGroup2"}},
      {1200, {0xFFFE, 0xCCCB}, {"LaunchCrossingGroup2", "LaunchCrossingGroup3"}},
      {2400, {0x9999, 0x9998}, {"LaunchCrossingGroup3", "LaunchCrossingGroup4"}},
      {3600, {0x6666, 0x6665}, {"LaunchCrossingGroup4", "LaunchCrossingGroup5"}},
      {4800, {0x70000000, 0}, {"LaunchCrossingGroup5", "LaunchCrossingGroup5"}},
      {1199, {}, {}},
      {1201, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    BattleFrameCounter = c.frame;
    randoms = c.randoms;
    draws = 0;
    ForgetStubCalls();
    UpdateCrossingObjects();
    EXPECT_EQ(draws, c.randoms.size());
    std::vector<std::string> expected;
    // Each number is drawn right before its own launch, not both up front, which fixes the order
    // in which the random sequence is used.
    for (const std::string& call : c.calls) {
      expected.push_back("RandomNext");
      expected.push_back(call);
    }
    EXPECT_EQ(StubCallNames(), expected);
  }
  // Stubbed again to get at the arguments: the first launch is given direction 1 and the second
  // direction 2.
  const auto& ones = Stub(LaunchCrossingGroup1);
  const auto& twos = Stub(LaunchCrossingGroup2);
  BattleFrameCounter = 0;
  randoms = {0xFFFF, 0xFFFE};
  draws = 0;
  UpdateCrossingObjects();
  EXPECT_THAT(ones, ElementsAre(std::tuple<i32>(1)));
  EXPECT_THAT(twos, ElementsAre(std::tuple<i32>(2)));
}

TEST_F(Crossing, AnObjectStepsWithItsPartnerAndRetiresOnlyPastTheEnd) {
  BattleFrameCounter = 1;
  EffectScratch->crossing_states[0] = 1;
  pool[74]->position->z = 470.0f;
  pool[74]->hit_points = 3;
  pool[74]->flags = 0x0107;
  pool[100]->flags = 0x0204;
  EffectScratch->crossing_states[1] = 2;
  pool[75]->position->z = -400.0f;
  // No hit points left means destroyed, which adds to the count while the object is still
  // crossing.
  pool[75]->hit_points = 0;
  pool[75]->flags = 0x0100;
  pool[101]->flags = 0x0004;
  EffectScratch->crossing_states[2] = 3;  // neither direction: left alone
  pool[76]->position->z = 900.0f;
  CrossingDestroyedCount = 255;

  UpdateCrossingObjects();
  EXPECT_EQ(pool[74]->position->z, F32(480.0f));  // on the end: not yet past it
  EXPECT_EQ(pool[100]->position->z, F32(10.0f));
  EXPECT_EQ(EffectScratch->crossing_states[0], 1);
  EXPECT_EQ(pool[76]->position->z, F32(900.0f));
  EXPECT_EQ(CrossingDestroyedCount, 0);  // 255 + 1
  EXPECT_EQ(EffectScratch->crossing_counted[1], 1);

  // Nine updates with the one above. The first object passes 480 on the second, at 490, and then
  // stands still because its slot is idle.
  for (i32 frame = 0; frame < 8; ++frame) UpdateCrossingObjects();
  // The counted mark set on the first update keeps the same wreck from being added again on the
  // later ones.
  EXPECT_EQ(CrossingDestroyedCount, 0);  // once in a crossing
  EXPECT_EQ(EffectScratch->crossing_states[0], 0);
  // The object had the finished bit, 4, so its low three bits are cleared and its partner's 4
  // becomes 3. The high byte is kept in both.
  EXPECT_EQ(pool[74]->flags, 0x0100);
  EXPECT_EQ(pool[100]->flags, 0x0203);
  EXPECT_EQ(pool[74]->hit_points, 500);
  EXPECT_EQ(pool[74]->position->z, F32(490.0f));
  // -400 - 9 * 10: past -480 on the ninth step; without the finished bit only the HP is reset.
  EXPECT_EQ(EffectScratch->crossing_states[1], 0);
  // Cleared on retirement, so that the slot's next crossing can be counted anew.
  EXPECT_EQ(EffectScratch->crossing_counted[1], 0);
  EXPECT_EQ(pool[75]->position->z, F32(-490.0f));
  EXPECT_EQ(pool[75]->hit_points, 700);
  EXPECT_EQ(pool[75]->flags, 0x0100);
  EXPECT_EQ(pool[101]->flags, 0x0004);
}

TEST_F(Crossing, TheSetUpClearsTheSlotsAndTakesTheResetHpOfEachKind) {
  const Ptr<ObjectInfoRecord> kinds = NewBytes(0x80 * 5).As<ObjectInfoRecord>();
  for (i32 k = 0; k < 5; ++k) kinds.As<ObjectInfoRecord>(0x80 * k)->id = k;
  const auto give = [&](i32 i, i32 kind, i32 hp, u16 flags) {
    pool[i]->info = kinds.As<ObjectInfoRecord>(0x80 * kind);
    pool[i]->hit_points = hp;
    pool[i]->flags = flags;
  };
  // Three records of kind 4: the -1 is passed over, the 40 becomes the kind's reset HP, and the 41
  // is brought down to it.
  give(0, 4, -1, 0);
  give(1, 4, 40, 0);
  give(2, 4, 41, 0);
  give(3, 2, 20, 4);  // finished: skipped
  // A kind that has no reset HP entry in this test, so it must change neither value.
  give(4, 3, 9, 0);
  const Ptr<MissionHeader> mission = NewBytes(0x100).As<MissionHeader>();
  mission->object_counts[1] = 5;
  WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
  WorkPool.Load()->mission = mission;
  // Filled with ones so that any byte the set-up fails to clear shows up.
  Plant(EffectScratch, std::vector<u8>(64, 1));
  CrossingDestroyedCount = 9;
  InitCrossingObjects();
  EXPECT_EQ(HostBytes(EffectScratch, 64), std::vector<u8>(64, 0));
  EXPECT_EQ(CrossingDestroyedCount, 0);
  EXPECT_EQ(EffectWords->reset_hp[0], 40);
  EXPECT_EQ(EffectWords->reset_hp[1], 700);  // no kind 2 in play: kept
  EXPECT_EQ(pool[2]->hit_points, 40);
  EXPECT_EQ(pool[0]->hit_points, -1);
  EXPECT_EQ(pool[3]->hit_points, 20);
}

}  // namespace
}  // namespace lifted
