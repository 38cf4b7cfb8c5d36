// The submenu windows' opening and closing: the six-step growth out of the centre with its fade-in,
// the glow's pulse, the glide to a moved target, and the collapse to the centre line.

#include "lifted/menu/machine_view/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

class WindowTest : public GameTest {
 protected:
  WindowTest() {
    WindowGlowRise = GuestFloat(16);
    WindowGlowFall = GuestFloat(32);
    WindowClosingWidening = GuestFloat(-1);
    WindowClosingFall = GuestFloat(4);
    WindowClosingFade = GuestFloat(40);
    WindowClosingGlowFade = GuestFloat(50);
  }
  void Open(u32 hold) {
    SubmenuInitWindow(window, 2, 99, 119, 255, 134, 45, hold, GuestFloat(16), GuestFloat(52),
                      GuestFloat(120), GuestFloat(32), GuestFloat(4));
  }
  std::vector<float> Rectangle() const { return HostFloats(window, 4); }

  const Ptr<SubmenuWindow> window = New<SubmenuWindow>();
};

TEST_F(WindowTest, InitialisingKeepsThePlaceAndClearsTheSize) {
  PlantFloats(window, {7, 8, 9, 10});
  window->alpha = 128;
  window->settled = 9;
  Open(15 + 256);  // the hold is a byte
  EXPECT_THAT(Rectangle(), ElementsAre(7.0f, 8.0f, 0.0f, 0.0f));
  EXPECT_THAT(HostFloats(&window->target_x), ElementsAre(16.0f, 52.0f, 120.0f, 32.0f));
  EXPECT_EQ(window->hold, 15);
  EXPECT_EQ(window->settled, 9);
  EXPECT_EQ(window->alpha, 0);
  EXPECT_EQ(window->state, kSubmenuNew);
  EXPECT_EQ(window->ornaments, 1);
  EXPECT_EQ(window->blue_b, 45);
  EXPECT_EQ(window->unk70[1], 77);
  EXPECT_EQ(HostFloat(window->glide_step), 4.0f);
}

TEST_F(WindowTest, AWindowWaitsThenGrowsOutOfItsCentreInSixStepsAndFadesIn) {
  Open(2);
  SubmenuUpdateWindow(window);  // the set-up, then the first frame of the hold
  EXPECT_EQ(window->hold, 1);
  EXPECT_THAT(Rectangle(), ElementsAre(76.0f, 36.0f, 0.0f, 0.0f));
  SubmenuUpdateWindow(window);  // the end of the hold

  // The left edge moves in by 120 / 12 a step; the top edge stands 50 / n above the target.
  // The alpha goes up by 25.6 from its truncated word.
  struct Step {
    float x, width;
    i32 alpha;
    u8 settled;
  };
  const Step steps[] = {{66, 20, 25, 0},  {56, 40, 50, 0},   {46, 60, 75, 0},
                        {36, 80, 100, 0}, {26, 100, 125, 0}, {16, 120, 128, 1}};
  for (const Step& s : steps) {
    SubmenuUpdateWindow(window);
    EXPECT_EQ(HostFloat(window->x), s.x);
    EXPECT_EQ(HostFloat(window->width), s.width);
    EXPECT_EQ(window->alpha, s.alpha);
    EXPECT_EQ(window->alpha_b, s.alpha);
    EXPECT_EQ(window->settled, s.settled);
    // The first growth stands 50 / 1 above the target, 100 higher than it.
    if (s.x == 66) EXPECT_THAT(Rectangle(), ElementsAre(66.0f, 2.0f, 20.0f, 132.0f));
  }
  EXPECT_THAT(Rectangle(), ElementsAre(16.0f, 52.0f, 120.0f, 32.0f));
}

TEST_F(WindowTest, TheGlowPulsesBetweenItsBoundsAndASettledWindowGlidesToAMovedTarget) {
  Open(0);
  for (i32 i = 0; i < 6; ++i) SubmenuUpdateWindow(window);
  window->glow_phase = 1;
  std::vector<float> glow;
  for (i32 i = 0; i < 5; ++i) {
    SubmenuUpdateWindow(window);
    glow.push_back(HostFloat(window->glow));
  }
  EXPECT_THAT(glow, ElementsAre(128.0f, 128.0f, 96.0f, 64.0f, 80.0f));
  EXPECT_EQ(window->settled, 6);

  window->target_x = GuestFloat(26);
  SubmenuUpdateWindow(window);
  SubmenuUpdateWindow(window);
  SubmenuUpdateWindow(window);
  EXPECT_THAT(Rectangle(), ElementsAre(26.0f, 52.0f, 120.0f, 32.0f));  // the size is kept
  EXPECT_EQ(window->settled, 9);

  // With the ornaments off the glow stays at its top.
  window->ornaments = 0;
  SubmenuUpdateWindow(window);
  SubmenuUpdateWindow(window);
  EXPECT_EQ(HostFloat(window->glow), 128.0f);
}

TEST_F(WindowTest, AClosingWindowCollapsesToItsCentreLineAndFadesOut) {
  Open(0);
  for (i32 i = 0; i < 6; ++i) SubmenuUpdateWindow(window);
  window->state = kSubmenuClosing;
  window->hold = 1;
  SubmenuUpdateWindow(window);
  EXPECT_EQ(window->settled, 1);  // kept through the hold

  // n-th update: the top edge falls by 4 n to the centre line at 68, the left edge by the sums of
  // -(n + 1)^2, and the alpha by 40; at the line the height is 0 and the window only counts.
  std::vector<float> tops;
  std::vector<i32> alphas;
  for (i32 i = 0; i < 4; ++i) {
    SubmenuUpdateWindow(window);
    tops.push_back(HostFloat(window->y));
    alphas.push_back(window->alpha);
  }
  EXPECT_THAT(tops, ElementsAre(56.0f, 64.0f, 68.0f, 68.0f));
  EXPECT_THAT(alphas, ElementsAre(88, 48, 8, 8));
  EXPECT_EQ(HostFloat(window->x), 16.0f + 4 + 13 + 29);
  EXPECT_EQ(HostFloat(window->height), 0.0f);
  EXPECT_EQ(window->settled, 2);  // counted from the update that reached the line
  EXPECT_EQ(window->closing_updates, 3);
}

TEST_F(WindowTest, AWindowThatHasFadedOutIsFlattenedWhereverItsTopEdgeIs) {
  Open(0);
  for (i32 i = 0; i < 6; ++i) SubmenuUpdateWindow(window);
  window->state = kSubmenuClosing;
  window->alpha = 30;
  SubmenuUpdateWindow(window);
  EXPECT_EQ(window->alpha, 0);
  EXPECT_EQ(HostFloat(window->y), 56.0f);
  EXPECT_EQ(HostFloat(window->height), 0.0f);
  EXPECT_EQ(window->settled, 2);
}

TEST_F(WindowTest, OtherStatesAreLeftAlone) {
  Open(3);
  window->state = 3;
  SubmenuUpdateWindow(window);
  EXPECT_EQ(window->hold, 3);
  EXPECT_THAT(StubCallNames(), ElementsAre());
}

}  // namespace
}  // namespace lifted
