// Groups of objects that start their animations after random delays.

#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how groups of 12 and of 48 objects start out of step. The fixture puts a pool at
// ObjectPools[1] and scripts RandomNext. An Init routine turns draws into signed byte delays in
// EffectScratch, and the matching Update routine counts those delays down and then advances the
// animations. The two sides share only that block, so a test may also plant delays directly and
// skip Init.
class Staggered : public GameTest {
 protected:
  Staggered() {
    ObjectPools[1] = pool;
    Stub(RandomNext, [this] {
      // The list repeats, so four values can feed 12 or 64 draws: draw 63 takes entry 63 % 4 = 3.
      // An empty list gives 0 and avoids a modulo by zero.
      const i32 r = randoms.empty() ? 0 : randoms[draws % randoms.size()];
      ++draws;
      return r;
    });
  }

  static std::vector<i8> Delays(u32 count) {
    std::vector<i8> delays;
    for (u32 k = 0; k < count; ++k)
      delays.push_back(EffectScratch->start_delays[static_cast<i32>(k)]);
    return delays;
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(150);
  std::vector<i32> randoms;
  size_t draws = 0;
};

TEST_F(Staggered, TheSetUpDrawsEveryDelayBeforeSettingTheAnimations) {
  // The low 16 bits: 0 waits 60, 65535 none, 0x8000 gives 60 - 30 = 30, 0x4445 gives 44.
  randoms = {0x7FFF0000, 0x0000FFFF, 0x12348000, 0x4445};
  // Stale bytes, so that the zeros expected from slot 12 onward can only come from the routine
  // clearing the block.
  Plant(EffectScratch, std::vector<u8>(64, 0x77));
  std::vector<size_t> draws_at_set;
  const auto& sets =
      Stub(SetAnimation, [&](Ptr<ModelRecord>, i32) { draws_at_set.push_back(draws); });
  InitStaggeredAnimations12();
  EXPECT_EQ(draws, 12u);
  EXPECT_THAT(Delays(4), ElementsAre(60, 0, 30, 44));
  for (i32 k = 12; k < 64; ++k) ASSERT_EQ(EffectScratch->start_delays[k], 0) << k;
  ASSERT_EQ(sets.size(), 12u);
  for (i32 k = 0; k < 12; ++k) {
    EXPECT_THAT(sets[static_cast<size_t>(k)], FieldsAre(pool + (73 + 2 * k), 0));
    EXPECT_EQ(draws_at_set[static_cast<size_t>(k)], 12u);
  }

  draws = 0;
  InitStaggeredAnimations48();
  // The larger group fills the whole 64-byte block although it sets only 48 animations.
  EXPECT_EQ(draws, 64u);
  EXPECT_EQ(sets.size(), 12u + 48u);
  EXPECT_THAT(sets.back(), FieldsAre(pool + 147, 0));
  EXPECT_EQ(EffectScratch->start_delays[63], 44);
}

// A delay of n costs n calls, and the object first advances on call n + 1. Slot 0 goes 2, 1, 0 and
// advances on the third call, and slot 2 goes 1, 0 and advances on the second. A delay of zero or
// less advances at once and is not decremented, so it cannot wrap round.
TEST_F(Staggered, EachObjectWaitsItsDelayAndThenAdvancesOnEveryCall) {
  const auto& advances = Stub(AdvanceAnimationAndPose);
  ClearEffectScratchBlock();
  EffectScratch->start_delays[0] = 2;
  EffectScratch->start_delays[1] = -3;  // run out, and left so
  EffectScratch->start_delays[2] = 1;
  for (i32 k = 3; k < 12; ++k) EffectScratch->start_delays[k] = 100;
  EffectScratch->start_delays[12] = 0;  // not of the group of 12
  UpdateStaggeredAnimations12();
  EXPECT_THAT(advances, ElementsAre(FieldsAre(pool + 75)));
  UpdateStaggeredAnimations12();
  EXPECT_THAT(advances,
              ElementsAre(FieldsAre(pool + 75), FieldsAre(pool + 75), FieldsAre(pool + 77)));
  UpdateStaggeredAnimations12();
  EXPECT_EQ(advances.size(), 6u);
  EXPECT_THAT(Delays(4), ElementsAre(0, -3, 0, 97));

  ClearEffectScratchBlock();  // a cleared block starts every object at once
  UpdateStaggeredAnimations48();
  EXPECT_EQ(advances.size(), 6u + 48u);
  EXPECT_THAT(advances.back(), FieldsAre(pool + 147));
}

}  // namespace
}  // namespace lifted
