// The menu's input block, from the real pad server and from pads played by stubs.
#include "lifted/menu/frame/routines.h"
#include "lifted/records/pad.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using testing::Contains;
using testing::Each;
using testing::Not;

using MenuPadServer = RuntimeTest;

// Pad 0's pressed and held words of each frame.
struct Words {
  u32 pressed, held;
  friend bool operator==(const Words&, const Words&) = default;
};

TEST_F(MenuPadServer, CircleAndCrossTradePlacesAndThePhaseFiltersThem) {
  options.presses.push_back({.button = "cross", .from = 8, .to = 9});
  options.presses.push_back({.button = "circle", .from = 12, .to = 12});
  options.presses.push_back({.button = "cross", .from = 16, .to = 16});
  options.presses.push_back({.button = "circle", .from = 16, .to = 16});
  options.presses.push_back({.button = "up", .from = 16, .to = 16});
  options.presses.push_back({.button = "cross", .from = 20, .to = 20});
  std::vector<Words> frames;
  Run([&] {
    ASSERT_EQ(PadSystemInit(0), 1);
    PadOpen(0, 0);
    MenuInputPhase = 2;
    while (Frame() < 22) {
      GsWaitVerticalBlank(0);
      if (Frame() == 14) MenuInputPhase = 1;  // cross alone
      if (Frame() == 18) {
        MenuInputLock = 1;
        MenuInputBlock[0]->press_only = 0x1234;
      }
      MenuReadInput();
      frames.push_back({MenuInputBlock[0]->pressed, MenuInputBlock[0]->held});
    }
  });
  // The frames' words are looked for by value: when a scripted press reaches the pad depends on
  // the server's start-up.
  EXPECT_THAT(frames, Contains(Words{kMenuCross, kMenuCross}));           // cross
  EXPECT_THAT(frames, Contains(Words{kMenuCircle, kMenuCircle}));         // circle
  EXPECT_THAT(frames, Contains(Words{kMenuCross, kMenuCross}).Times(2));  // and in phase 1
  EXPECT_THAT(frames, Not(Contains(Words{kMenuCross | kMenuCircle | kButtonUp,
                                         kMenuCross | kMenuCircle | kButtonUp})));
  EXPECT_EQ(frames.back(), (Words{0, 0}));  // locked: the cross of frame 20 is not seen
  EXPECT_EQ(MenuInputBlock[0]->press_only, 0x1234);
}

class MenuInputTest : public GameTest {
 protected:
  // Each pad's buttons: pressed, repeated and held are the same, with the pad's own bit.
  void PlayPads(u32 first, u32 second, u32 first_state = 1, u32 second_state = 1) {
    const auto buttons = [=](i32 port, i32) { return port == 0 ? first : second; };
    Stub(PadGetPressed, buttons);
    Stub(PadGetRepeated, buttons);
    Stub(PadGetButtons, buttons);
    Stub(PadGetSetupState, [=](i32 port, i32) { return port == 0 ? first_state : second_state; });
    Stub(PadPoll);
  }

  static std::vector<u32> Block() {
    std::vector<u32> words;
    for (i32 pad = 0; pad < 2; ++pad) {
      words.push_back(MenuInputBlock[pad]->repeat);
      words.push_back(MenuInputBlock[pad]->pressed);
      words.push_back(MenuInputBlock[pad]->held);
      words.push_back(MenuInputBlock[pad]->press_only);
    }
    return words;
  }
};

TEST_F(MenuInputTest, TheSecondPadModeChoosesWhosePadCounts) {
  constexpr u32 kOne = 0x0010, kTwo = 0x4001;  // up; select and cross
  constexpr u32 kTwoInMenu = 0x2001;
  struct Case {
    i8 mode;
    u32 first_state, second_state;
    std::vector<u32> block;
  };
  const std::vector<Case> cases = {
      {0, 1, 1, {kOne, kOne, kOne, 0, 0, 0, 0, 0}},
      {0, 0xFF, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
      {1, 0xFF, 1, {kOne, kOne, kOne, 0, kTwoInMenu, kTwoInMenu, kTwoInMenu, 0}},
      {1, 1, 0xFF, {kOne, kOne, kOne, 0, 0, 0, 0, 0}},
      {2, 1, 1, {kTwoInMenu, kTwoInMenu, kTwoInMenu, 0, kTwoInMenu, kTwoInMenu, kTwoInMenu, 0}},
      {2, 1, 0xFF, {0, 0, 0, 0, kTwoInMenu, kTwoInMenu, kTwoInMenu, 0}},
      {3, 0xFF, 0xFF, {kOne, kOne, kOne, 0, kTwoInMenu, kTwoInMenu, kTwoInMenu, 0}},
      {-1, 1, 1, {kOne, kOne, kOne, 0, kTwoInMenu, kTwoInMenu, kTwoInMenu, 0}},
  };
  for (const Case& c : cases) {
    PlayPads(kOne, kTwo, c.first_state, c.second_state);
    MenuInputPhase = 2;
    MenuSecondPadMode = c.mode;
    MenuReadInput();
    EXPECT_EQ(Block(), c.block) << int{c.mode} << " " << c.first_state << " " << c.second_state;
  }
}

TEST_F(MenuInputTest, PressOnlyModeFillsOnlyThePressOnlyWords) {
  PlayPads(0x2000, 0x4000);
  MenuInputBlock[1]->press_only = 0x0777;
  MenuInputPhase = 2;
  MenuPressOnlyMode = 1;
  MenuReadInput();
  EXPECT_EQ(Block(), (std::vector<u32>{0, 0, 0, 0x4000, 0, 0, 0, 0x0777}));
  MenuSecondPadMode = 1;
  MenuReadInput();
  EXPECT_EQ(Block(), (std::vector<u32>{0, 0, 0, 0x4000, 0, 0, 0, 0x2000}));

  // With no phase no getter is asked, though both pads' states are.
  MenuPressOnlyMode = 0;
  MenuInputPhase = 0;
  ForgetStubCalls();
  MenuReadInput();
  EXPECT_THAT(StubCallNames(), ElementsAre("PadPoll", "PadGetSetupState", "PadGetSetupState"));
  EXPECT_THAT(Block(), ElementsAre(0, 0, 0, 0x4000, 0, 0, 0, 0x2000));
}

}  // namespace
}  // namespace lifted
