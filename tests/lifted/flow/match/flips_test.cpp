/*
 * Checks the paced and the plain flip by controlling the tick counter and the field that the
 * vertical blank wait reports. The paced flip uses the ticks since the last flip ended to decide
 * whether to wait, then swaps both buffer pairs. The plain one waits each time and swaps the first
 * pair alone.
 */
#include <vector>

#include "lifted/flow/match/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class FlipsTest : public GameTest {
 protected:
  FlipsTest() {
    StubAllBut(FlipFrame, FlipFramePaced);
    Stub(ReadTickCounter, [this] { return ticks; });
    Stub(GsWaitVerticalBlank, [this](i32) {
      ++waits;
      return field;
    });
  }

  static constexpr u32 kShownBuffer = 0x4D929C;
  static constexpr u32 kOddField = 0x4D9400;
  static constexpr u32 kFlipEndTick = 0x4D9F18;

  i32 ticks = 0;
  i32 field = 0;
  i32 waits = 0;
};

TEST_F(FlipsTest, APacedFlipWaitsUnlessItHasJustMissedTheBlank) {
  const auto& offsets = Stub(GsSetDrawOffset);
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  const Ptr<i32> shown = Ptr<i32>(kShownBuffer);
  const Ptr<i32> odd = Ptr<i32>(kOddField);
  shown[1] = 1;

  // Early: it waits, and the field that the wait reports decides the offset.
  ticks = 1000;
  field = 1;
  EXPECT_EQ(FlipFramePaced(), 1000);
  EXPECT_EQ(waits, 1);
  // The field is stored inverted: a reported 1 leaves 0 here, and that 0 is the last argument of
  // both offsets.
  EXPECT_EQ(*odd, 0);
  EXPECT_THAT(offsets,
              ElementsAre(FieldsAre(&DisplayBuffers[0]->packets[0]->draw, 0x800, 0x800, 0),
                          FieldsAre(&DisplayBuffers[1]->packets[1]->draw, 0x800, 0x800, 0)));
  EXPECT_THAT(swaps,
              ElementsAre(FieldsAre(&DisplayBuffers[0], 0), FieldsAre(&DisplayBuffers[1], 1)));
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[1], 0);

  // Just missed: shown at once, on the other field.
  ticks = 1000 + 160000;
  // The last flip ended at tick 1000, so 160000 ticks have passed and no wait is made. With no
  // field reported, the stored one is turned over from 0 to 1.
  EXPECT_EQ(FlipFramePaced(), ticks);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(*odd, 1);

  // Late: it waits again.
  *Ptr<i32>(kFlipEndTick) = 0;
  ticks = 200000;
  FlipFramePaced();
  EXPECT_EQ(waits, 2);
}

TEST_F(FlipsTest, ThePlainFlipAlwaysWaitsAndSwapsOnlyTheFirstBuffers) {
  const auto& swaps = Stub(GsSwapDoubleBuffer);
  FlipFrame();
  FlipFrame();
  EXPECT_EQ(waits, 2);
  EXPECT_THAT(swaps,
              ElementsAre(FieldsAre(&DisplayBuffers[0], 0), FieldsAre(&DisplayBuffers[0], 1)));
  EXPECT_EQ(Ptr<i32>(kShownBuffer)[1], 0);
  EXPECT_EQ(*Ptr<i32>(kOddField), 1);
}

}  // namespace
}  // namespace lifted
