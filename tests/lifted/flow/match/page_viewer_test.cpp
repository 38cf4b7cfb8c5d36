/*
 * Runs the frame buffer page viewer alone, with its flips, pad reads, printing and display set-up
 * replaced by stubs. Each UpdatePads call asks the test's pads function for the buttons of the
 * next frame, so a test sets pads before it starts the viewer. The printed values, the flip count
 * and the display bases in the shared DisplayBuffers then show what the viewer did.
 */
#include <functional>
#include <vector>

#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::_;

GLOBAL(0x4D93F0, Page, i32);

class PageViewerTest : public GameTest {
 protected:
  PageViewerTest() {
    StubAllBut(FrameBufferPageViewer);
    Stub(FlipFrame, [this] { ++flips; });
    Stub(UpdatePads, [this] { PadBuffers[0]->buttons = pads(frames++); });
    Stub(PrintFormat, [this](Ptr<char>, VarArgs values) {
      printed.push_back(values.Next<i32>());
      return 0;
    });
    // The set-up writes its own bases.
    Stub(GsMakeDoubleBuffer, [](Ptr<DoubleBuffer>, gs::Psm, i32, i32, i32, i32, i32) {
      // All nine low bits set is a base no test expects back, so a base that is not rewritten
      // after the set-up shows up as 0x1FF.
      for (i32 pair = 0; pair < 2; ++pair)
        for (i32 d = 0; d < 2; ++d)
          DisplayBuffers[pair]->displays[d]->dispfb = 0x7700000000000000 | 0x1FF;
    });
    DisplayBuffers[0]->displays[0]->dispfb = 0x12;
    DisplayBuffers[0]->displays[1]->dispfb = 0x34;
  }

  i32 flips = 0, frames = 0;
  std::function<u16(i32)> pads;
  std::vector<i32> printed;
};

TEST_F(PageViewerTest, ThePadMovesThePageByEightAndNeverBelowZero) {
  Page = 4;
  pads = [](i32 frame) -> u16 {
    switch (frame) {
      case 0: return kButtonUp;  // held from the start: nothing
      case 2: return kButtonUp;  // 4 - 8 floors at 0
      case 4: return kButtonDown;
      case 6: return kButtonDown | kButtonUp;  // down to 0, up to 8 again
      case 8: return kButtonDown;
      case 9: return kButtonCircle;
      default: return 0;
    }
  };
  FrameBufferPageViewer();
  // A frame prints the page times 32 before it acts on its buttons: UP in frame 2 still prints
  // 128, and the 0 follows in frame 3.
  EXPECT_THAT(printed,
              ElementsAre(4 * 32, 4 * 32, 4 * 32, 0, 0, 8 * 32, 8 * 32, 8 * 32, 8 * 32, 16 * 32));
  EXPECT_EQ(Page, 16);
  // Ten frames: an even number of flips without one more.
  EXPECT_EQ(flips, 10);
}

TEST_F(PageViewerTest, ThePageShowsModulo512AndTheEntryBasesComeBack) {
  Page = 520;
  std::vector<u64> shown;
  const auto& buffers =
      Stub(GsMakeDoubleBuffer, [&](Ptr<DoubleBuffer>, gs::Psm, i32, i32, i32, i32, i32) {
        shown.push_back(DisplayBuffers[0]->displays[0]->dispfb & 0x1FF);
        for (i32 pair = 0; pair < 2; ++pair)
          for (i32 d = 0; d < 2; ++d) DisplayBuffers[pair]->displays[d]->dispfb = 0x1FF;
      });
  pads = [](i32 frame) { return frame == 1 ? u16{kButtonCircle} : u16{0}; };
  FrameBufferPageViewer();
  // The printed number is not reduced, 520 * 32 = 16640, while the base on the screen is 520 - 512
  // = 8.
  EXPECT_THAT(printed, ElementsAre(16640, 16640));
  EXPECT_THAT(shown, ElementsAre(0x12, 8));  // the page's base was on the screen
  EXPECT_THAT(buffers, ElementsAre(FieldsAre(_, gs::Psm::kCt32, 512, 224, 3, 0x31, 1),
                                   FieldsAre(_, gs::Psm::kCt32, 640, 224, 3, 0x31, 1)));
  // The constructor gave these bases to pair 0 alone, yet both pairs must end with them.
  for (i32 pair = 0; pair < 2; ++pair) {
    EXPECT_EQ(DisplayBuffers[pair]->displays[0]->dispfb & 0x1FF, 0x12u);
    EXPECT_EQ(DisplayBuffers[pair]->displays[1]->dispfb & 0x1FF, 0x34u);
  }
}

TEST_F(PageViewerTest, CloseInTheFirstFrameFlipsTwice) {
  pads = [](i32) { return u16{kButtonCircle}; };
  FrameBufferPageViewer();
  // One frame makes one flip, an odd number, so a second one follows.
  EXPECT_EQ(flips, 2);
  EXPECT_EQ(StubCallNames().back(), "FlipFramePaced");
}

}  // namespace
}  // namespace lifted
