/*
 * Runs the prompt that waits for Circle or Cross against scripted buttons. Each pad update plays
 * one frame of the script and moves the frame counter on, so the tests can state on which frame an
 * answer came and how many flips were made by then. The last test looks at the display registers
 * after the prompt has set the double buffer up again.
 */
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

constexpr u32 kCircle = 0x2000, kCross = 0x4000;

struct Prompt : GameTest {
  Prompt() {
    PlantLibraryData();
    Stub(FlipFrame, [this] { ++flips; });
    Stub(PadPoll);
    Stub(UpdatePads, [this] {
      PadBuffers[0]->buttons = static_cast<u16>(ButtonsOf(frame));
      ++frame;
    });
    Stub(ScreenTextDraw, [this] {
      shown.clear();
      for (i32 i = 0; i < ScreenText->length; ++i) shown += static_cast<char>(ScreenText->text[i]);
      // Emptying the text after each draw keeps `shown` to what a single frame printed.
      ScreenText->length = 0;
    });
    Stub(GsMakeDoubleBuffer,
         [](Ptr<DoubleBuffer> buffers, gs::Psm, i32 width, i32 height, i32, i32, i32) {
           EXPECT_EQ(width, 640);
           EXPECT_EQ(height, 224);
           // A fresh set-up puts its own bases in.
           buffers->displays[0]->dispfb = 0xABC000;
           buffers->displays[1]->dispfb = 0xABC1F0;
         });
    Stub(sceGsSyncPath);
  }

  // Held from `from` to `to`, frames counted from 0.
  struct Hold {
    u32 buttons;
    int from, to;
  };

  u32 ButtonsOf(int at) const {
    u32 buttons = 0;
    for (const Hold& hold : holds) {
      // Both ends are included, and overlapping holds add up, so one button can stay down while
      // another is pressed.
      if (at >= hold.from && at <= hold.to) buttons |= hold.buttons;
    }
    return buttons;
  }

  i32 Ask(std::vector<Hold> script) {
    holds = std::move(script);
    frame = 0;
    flips = 0;
    return WaitForPromptButton(NewString("insert %d"), {2});
  }

  std::vector<Hold> holds;
  int frame = 0, flips = 0;
  std::string shown;
};

TEST_F(Prompt, OnlyANewPressFromTheTwentiethFrameOnAnswers) {
  // Circle answers 0 and Cross 1. Frames count from 0, so a press at 19 is seen on the twentieth
  // frame. Where 31 frames have passed, one more flip makes the number even, 32.
  const struct {
    std::vector<Hold> script;
    i32 answer;
    int frames, flips;
  } cases[] = {
      {{{kCircle, 0, 25}, {kCircle, 27, 99}}, 0, 28, 28},  // held at the start: released first
      {{{kCross, 10, 99}, {kCircle, 30, 99}}, 0, 31, 32},  // pressed early, still held
      {{{kCross, 30, 99}}, 1, 31, 32},
      {{{kCross | kCircle, 19, 99}}, 0, 20, 20},  // circle first; an even number of flips
      {{{kCross, 20, 99}}, 1, 21, 22},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ask(c.script), c.answer);
    EXPECT_EQ(frame, c.frames);
    EXPECT_EQ(flips, c.flips);
  }
  EXPECT_EQ(shown, "insert 2");
}

TEST_F(Prompt, TheDoubleBufferIsSetUpAgainWithTheFrameBasesItHad) {
  DisplayBuffers[0]->displays[0]->dispfb = 0x7000000000000000 | 0x0A;
  DisplayBuffers[0]->displays[1]->dispfb = 0x0B;
  DisplayBuffers[1]->displays[0]->dispfb = 0x1234000;
  DisplayBuffers[1]->displays[1]->dispfb = 0x5678000;
  Ask({{kCross, 20, 99}});
  // The low nine bits, the frame base, come from the old value and the rest from the fresh set-up;
  // the old high bits are dropped. The second display shows a replacement, since merging 0x1F0
  // with 0x0B would give 0x1FB. The other pair keeps its upper bits and takes the same two bases.
  EXPECT_EQ(DisplayBuffers[0]->displays[0]->dispfb, 0xABC00Au);
  EXPECT_EQ(DisplayBuffers[0]->displays[1]->dispfb, 0xABC00Bu);
  EXPECT_EQ(DisplayBuffers[1]->displays[0]->dispfb, 0x123400Au);
  EXPECT_EQ(DisplayBuffers[1]->displays[1]->dispfb, 0x567800Bu);
}

}  // namespace
}  // namespace lifted
