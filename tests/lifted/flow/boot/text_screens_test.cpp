/*
 * Takes the mission selection and the choice screen through whole visits with a scripted first
 * pad, then checks what was chosen and how many flips it took. The pads are read after a flip, so
 * the script's frame 0 is the first flip. The archive directory filled in by the fixture decides
 * whether a mission has a file.
 */
#include <functional>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class TextScreenTest : public GameTest {
 protected:
  TextScreenTest() {
    StubAllBut(MissionSelectScreen, TextChoiceScreen);
    Stub(FlipFramePaced, [this] { return ++flips; });
    Stub(UpdatePads, [this] { PadBuffers[0]->buttons = pads ? pads(flips - 1) : 0; });
    // Mission n's file is archive entry 4000 + n, and each is on the disc.
    for (i32 n = 0; n < 256; ++n) {
      MissionFileEntries[n] = n;
      ArchiveToc[4000 + n]->sector_count = 1;
    }
  }

  i32 flips = 0;
  std::function<u16(i32 frame)> pads;
};

// Each press lasts one frame, and the scripts leave a frame free between presses so that the same
// button counts as pressed anew.
std::function<u16(i32)> Frames(std::vector<std::pair<i32, u16>> presses) {
  return [presses](i32 frame) {
    for (const auto& [at, buttons] : presses)
      if (at == frame) return buttons;
    return u16{0};
  };
}

TEST_F(TextScreenTest, TheNumberStepsEveryFourthFrameAndWrapsAt200) {
  // The step is 1, or 10 with triangle, taken modulo 200: 195 + 10 gives 5, 3 - 10 gives 193, and
  // a start beyond the range comes back too, 250 + 1 to 51. Up wins over down.
  const struct {
    i32 start;
    u16 held;
    i32 expected;
  } cases[] = {
      {199, kButtonUp, 0},
      {0, kButtonDown, 199},
      {195, kButtonUp | kButtonTriangle, 5},
      {3, kButtonDown | kButtonTriangle, 193},
      {250, kButtonUp, 51},
      {10, kButtonUp | kButtonDown, 11},
  };
  for (const auto& c : cases) {
    flips = 0;
    Match->mission = c.start;
    // Held for frames 0 to 3, one step; confirmed in frame 5.
    pads = [held = c.held](i32 frame) {
      return frame < 4 ? held : frame == 5 ? u16{kButtonCircle} : u16{0};
    };
    EXPECT_EQ(MissionSelectScreen(), 0);
    EXPECT_EQ(Match->mission, c.expected) << c.start;
  }
  // Held on: one step at frames 0, 4 and 8.
  flips = 0;
  Match->mission = 20;
  pads = [](i32 frame) {
    return frame < 9 ? u16{kButtonUp} : frame == 10 ? u16{kButtonCircle} : u16{0};
  };
  MissionSelectScreen();
  EXPECT_EQ(Match->mission, 23);
}

TEST_F(TextScreenTest, AMissionWithoutAFileCannotBeConfirmedAndAHeldCancelEndsTheScreen) {
  Match->mission = 7;
  ArchiveToc[4007]->sector_count = 0;
  // 100 frames, a pause, then 80 more: the 180th ends it.
  pads = [](i32 frame) {
    // Circle would end the screen with 0 if the file were there. Square stays down in this frame,
    // so its count of 100 + 80 is unbroken, and the pause does not reset it.
    if (frame == 3) return u16{kButtonCircle | kButtonSquare};
    return frame < 100 || (frame >= 120 && frame < 200) ? u16{kButtonSquare} : u16{0};
  };
  EXPECT_EQ(MissionSelectScreen(), 1);
  EXPECT_EQ(flips, 200);
  EXPECT_EQ(StubCallNames().back(), "sceGsSyncPath");
}

TEST_F(TextScreenTest, TheSelectorWrapsAndOppositePressesCancelOut) {
  Unk4D9208 = 0;
  PadEdgeWords[0]->up_before = ~0u;  // nothing was held before
  // Left takes 0 round to the far end, the double press leaves it there, and the two rights lead
  // to 0 and then 1.
  pads = Frames({{0, kButtonLeft},
                 {2, kButtonRight | kButtonLeft},
                 {4, kButtonRight},
                 {6, kButtonRight},
                 {8, kButtonCircle}});
  MissionSelectScreen();
  EXPECT_EQ(Unk4D9208, 1);
}

TEST_F(TextScreenTest, TheChoiceCannotBeConfirmedInItsFirstFrame) {
  PadEdgeWords[0]->held = kButtonCircle;
  PadEdgeWords[0]->up_before = ~0u;
  // Circle in frame 0 is a new press by up_before and must still be ignored; in frame 1 it is
  // merely held.
  pads = [](i32 frame) {
    if (frame == 0 || frame == 1) return u16{kButtonCircle};
    return Frames({{3, kButtonLeft}, {5, kButtonLeft}, {7, kButtonRight}, {9, kButtonCircle}})(
        frame);
  };
  EXPECT_EQ(TextChoiceScreen(), 5);
  // From the confirming frame's flip to the return, nine.
  EXPECT_EQ(flips, 10 + 8);
}

}  // namespace
}  // namespace lifted
