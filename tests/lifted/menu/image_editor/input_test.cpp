// The held-button counters, over frames of pad readings.
#include "lifted/menu/image_editor/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;

// Feeds the reader through the three stubbed pad calls. The read buffer is handed over by address,
// so the reader can change it as well as read it, and both the buffer and setup_state can be
// altered between frames.
class Menu2DInput : public GameTest {
 protected:
  Menu2DInput() {
    Stub(PadPoll);
    Stub(PadGetSetupState, [this](i32, i32) { return setup_state; });
    Stub(PadGetReadBuffer, [this](i32, i32) { return reading.As<u8>(); });
  }

  // One frame with these buttons down.
  void Frame(u16 buttons) {
    reading->buttons = buttons;
    Menu2DReadInput();
  }

  std::vector<u8> Counters() const {
    std::vector<u8> counters;
    for (i32 n = 0; n < 16; ++n) counters.push_back(Menu2DButtons[n]);
    return counters;
  }

  u32 setup_state = 6;
  Ptr<PadReading> reading = New<PadReading>();
};

TEST_F(Menu2DInput, AHeldButtonCountsToTwoFiftyFourThenCyclesThroughTheLastSix) {
  std::vector<u8> counts;
  // 260 frames are the 254 counts up to the top and one full turn of the last six. The turn keeps
  // a held button from wrapping to 0 or 1, which would look like a release or a new press.
  for (i32 frame = 0; frame < 260; ++frame) {
    Frame(0x4000);
    counts.push_back(Menu2DButtons[kMenu2DHeldCross]);
  }
  std::vector<u8> expected;
  for (i32 n = 1; n <= 254; ++n) expected.push_back(static_cast<u8>(n));
  for (const u8 n : {249, 250, 251, 252, 253, 254}) expected.push_back(n);
  EXPECT_EQ(counts, expected);
  for (i32 frame = 0; frame < 40; ++frame) {
    Frame(0x4000);
    EXPECT_NE(Menu2DButtons[kMenu2DHeldCross], 255);
  }
  // A release reads 0 that frame, and the next press is new.
  Frame(0);
  EXPECT_EQ(Menu2DButtons[kMenu2DHeldCross], 0);
  Frame(0x4000);
  EXPECT_EQ(Menu2DButtons[kMenu2DHeldCross], 1);
  // The reader makes no other stubbed call.
  EXPECT_THAT(StubCallNames(),
              Each(testing::AnyOf("PadPoll", "PadGetSetupState", "PadGetReadBuffer")));
}

TEST_F(Menu2DInput, EachButtonHasItsOwnCounterWithStartBeforeSelect) {
  const u16 bits[16] = {0x0010, 0x0040, 0x0080, 0x0020, 0x1000, 0x4000, 0x8000, 0x2000,
                        0x0400, 0x0100, 0x0002, 0x0800, 0x0200, 0x0004, 0x0008, 0x0001};
  for (i32 button = 0; button < 16; ++button) {
    // An empty frame clears the counter of the button before, so exactly one of the sixteen may be
    // nonzero.
    Frame(0);
    Frame(bits[button]);
    Frame(bits[button]);
    std::vector<u8> expected(16, 0);
    expected[button] = 2;
    EXPECT_EQ(Counters(), expected) << "button " << button;
  }
  // These fixed addresses are counters 14 and 15. The loop ended on the last bit, so Start's
  // counter is still 0 here.
  EXPECT_EQ(Ptr<u8>(0x496DEE)[0], 0u);
  Frame(0x0008);  // Start
  EXPECT_EQ(Ptr<u8>(0x496DEE)[0], 1u);
  EXPECT_EQ(Ptr<u8>(0x496DEF)[0], 0u);
}

TEST_F(Menu2DInput, APadThatIsNotReadyClearsEveryCounterAndItsButtonWord) {
  // Two frames bring the counters to 2, so the zeros below come from clearing.
  Frame(0xFFFF);
  Frame(0xFFFF);
  setup_state = 0xFF;
  Frame(0xFFFF);
  EXPECT_THAT(Counters(), Each(0));
  // The word is cleared in the buffer itself, although the frame had just put 0xFFFF there.
  EXPECT_EQ(reading->buttons, 0);
  EXPECT_EQ(Menu2DPadSetupState, 0xFF);
  setup_state = 0x1FF06;  // Only the low byte is the state.
  Frame(0x4000);
  EXPECT_EQ(Menu2DPadSetupState, 6);
  EXPECT_EQ(Menu2DButtons[kMenu2DHeldCross], 1);
}

}  // namespace
}  // namespace lifted
