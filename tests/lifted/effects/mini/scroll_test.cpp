// Scrolling bands of pool 0: each step, and the wrap with its random turn.

#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class Scroll : public GameTest {
 protected:
  Scroll() {
    ObjectPools[0] = pool;
    for (i32 k = 0; k < 70; ++k) pool[k]->position->z = 100.0f;
    PlantFloats(Ptr<void>(0x4D76A8), {0, 2000, 30, -1000, 3000, 60});
    Stub(RandomNext, [this] { return randoms.at(draws++); });
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(70);
  std::vector<i32> randoms;
  size_t draws = 0;
};

TEST_F(Scroll, ABandStepsItsRecordsAndWrapsThoseBelowTheLimitWithADrawnTurn) {
  pool[6]->position->z = -10.0f;
  pool[7]->position->z = 0.0f;  // on the limit: no wrap
  pool[62]->position->z = -1.0f;
  randoms = {0x20000000, 0};
  ScrollWrapObjects(43);
  EXPECT_EQ(draws, 2u);
  EXPECT_EQ(pool[5]->position->z, F32(50.0f));
  EXPECT_EQ(pool[6]->position->z, F32(1950.0f));
  EXPECT_EQ(pool[6]->angles->z, F32(15.0f));
  EXPECT_EQ(pool[7]->position->z, F32(-50.0f));
  EXPECT_EQ(pool[7]->angles->z, F32(0.0f));
  EXPECT_EQ(pool[62]->angles->z, F32(30.0f));
  EXPECT_EQ(pool[4]->position->z, F32(100.0f));
  EXPECT_EQ(pool[63]->position->z, F32(100.0f));

  ScrollWrapObjects(44);  // records 3 to 65, 48 a step; the limit -1000 takes none of them
  EXPECT_EQ(pool[3]->position->z, F32(52.0f));
  EXPECT_EQ(pool[65]->position->z, F32(52.0f));
  EXPECT_EQ(pool[66]->position->z, F32(100.0f));
  EXPECT_EQ(draws, 2u);

  for (const i32 band : {0, 42, 45}) ScrollWrapObjects(band);
  EXPECT_EQ(pool[3]->position->z, F32(52.0f));
}

}  // namespace
}  // namespace lifted
