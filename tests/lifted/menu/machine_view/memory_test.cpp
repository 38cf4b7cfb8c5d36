// The menus' clear, copy and rounding routines.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class MemoryTest : public GameTest {
 protected:
  Ptr<u32> words = New<u32>(8);
  std::vector<u32> Words() const {
    std::vector<u32> out;
    for (u32 i = 0; i < 8; ++i) out.push_back(words[i]);
    return out;
  }
  void Fill() {
    // Gives each word its own digit, word 0 being 0x11111111 and word 7 0x88888888, so a result
    // shows which word it was copied from.
    for (u32 i = 0; i < 8; ++i) words[i] = 0x11111111 * (i + 1);
  }
};

TEST_F(MemoryTest, ClearsTouchExactlyTheirCount) {
  Fill();
  MenuClearWords(words + 1, 2);
  EXPECT_THAT(Words(), ElementsAre(0x11111111, 0, 0, 0x44444444, 0x55555555, 0x66666666, 0x77777777,
                                   0x88888888));
  // Bytes 13 to 15 are the upper three of word 3; the low byte lies first in memory, so 0x44 is
  // left.
  MenuClearBytes(words.As<u8>() + 13, 3);
  MenuClearWords(words + 5, 0);
  MenuClearBytes(words.As<u8>() + 20, 0);
  EXPECT_THAT(Words(),
              ElementsAre(0x11111111, 0, 0, 0x44, 0x55555555, 0x66666666, 0x77777777, 0x88888888));
}

TEST_F(MemoryTest, CopiesGoForwardSoAnUpwardOverlapRepeatsTheFirstElement) {
  Fill();
  // Each word is read after the one below it has been written, so word 0 spreads up to word 4; a
  // copy that allowed for overlap would give another result.
  MenuCopyWords(words + 1, words, 4);
  EXPECT_THAT(Words(), ElementsAre(0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x11111111,
                                   0x66666666, 0x77777777, 0x88888888));
  Fill();
  MenuCopyWords(words, words + 1, 3);  // downward is exact
  EXPECT_THAT(Words(), ElementsAre(0x22222222, 0x33333333, 0x44444444, 0x44444444, 0x55555555,
                                   0x66666666, 0x77777777, 0x88888888));
}

TEST_F(MemoryTest, ByteAndHalfwordCopiesMoveTheirWidthOnly) {
  Fill();
  // Three bytes replace the low part of word 4, giving 0x55111111; the one halfword does the same
  // to word 6.
  MenuCopyBytes(words + 4, words, 3);
  MenuCopyHalfwords((words + 6).As<u16>(), (words + 1).As<u16>(), 1);
  MenuCopyWords(words + 7, words, 0);
  EXPECT_THAT(Words(), ElementsAre(0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55111111,
                                   0x66666666, 0x77772222, 0x88888888));
}

TEST_F(MemoryTest, RoundingTakesTheRemainderAsUnsigned) {
  struct Case {
    u32 value, multiple, rounded;
  };
  // Rounding 10 to a multiple of 12 needs a real remainder, not a mask. 0xFFFFFFFF has the
  // unsigned remainder 15, and adding the missing 1 wraps to 0.
  const Case cases[] = {
      {100, 16, 112}, {96, 16, 96}, {0, 16, 0}, {10, 12, 12}, {0xFFFFFFFF, 16, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundUpMultiple(c.value, c.multiple), c.rounded) << c.value << " " << c.multiple;
  }
}

TEST_F(MemoryTest, RoundingToAZeroMultipleTraps) {
  EXPECT_EQ(StopTextOf([] { RoundUpMultiple(100, 0); }), "a trap at 0x0028D8A8");
}

}  // namespace
}  // namespace lifted
