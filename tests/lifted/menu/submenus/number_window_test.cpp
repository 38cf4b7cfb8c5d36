/*
 * Follows a number window's record through its life: init stores the layout, and repeated updates
 * open it, count how long it has rested, or close it. Each test drives the one record in window_
 * from the state the constructor's init left it in, so the number of updates before a check
 * matters. ApproachFloat is replaced by a host version, while the other tuning values of the
 * closing are set by the test that needs them.
 */
#include <algorithm>
#include <cmath>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class NumberWindowTest : public GameTest {
 protected:
  NumberWindowTest() {
    Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
      const float v = HostFloat(*value), t = HostFloat(target), s = HostFloat(step);
      // The three results are -1 when already at the target, 1 when this step lands on it and 0
      // while still on the way.
      if (v == t) return -1;
      const float d = t - v;
      const bool lands = d >= 0 ? s >= d : s >= -d;
      *value = GuestFloat(lands ? t : d >= 0 ? v + s : v - s);
      return lands ? 1 : 0;
    });
    // Planted before the init to show which fields it leaves alone: both values are still there
    // afterwards.
    window_->settled = 9, window_->x = 1.0f;
    SubmenuInitNumberWindow(window_, 2, 99, 119, 42, 0x100, 204.0f, 56.0f, 208.0f, 24.0f, 16.0f,
                            8.0f, 129.0f, 10.0f);
  }

  // The corner, size and alpha after one update.
  std::vector<float> Update() {
    SubmenuUpdateNumberWindow(window_);
    std::vector<float> frame = HostFloats(window_, 4);
    frame.push_back(static_cast<float>(window_->alpha.Load()));
    return frame;
  }

  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    // The expected numbers are rounded to two decimals, hence the tolerance.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.02) << i;
  }

  const Ptr<NumberWindow> window_ = New<NumberWindow>();
};

TEST_F(NumberWindowTest, InitStoresTheLayoutAndLeavesTheWindowNewAndEmpty) {
  EXPECT_EQ(window_->state.Load(), kSubmenuNew);
  EXPECT_EQ(window_->settled.Load(), 9);
  EXPECT_EQ(window_->delay.Load(), 0);
  EXPECT_EQ(window_->number.Load(), 42);
  EXPECT_EQ(HostFloats(window_, 4), std::vector<float>({1, 0, 0, 0}));
  EXPECT_EQ(HostFloats(window_.As<void>(0x10), 8),
            std::vector<float>({204, 56, 208, 24, 16, 8, 129, 10}));
  EXPECT_EQ(window_->red.Load(), 2);
  EXPECT_EQ(window_->blue.Load(), 119);
  EXPECT_EQ(window_->alpha.Load(), 0);
}

// At step k the width is 208 x k / 6 and the height 24 + 100 / k, both centred on (308, 68): step
// 2 gives 69.33 by 74 at (273.33, 31). The sixth step puts the box exactly on its target, and the
// alpha, rising by 25, stops at 128.
TEST_F(NumberWindowTest, AWindowOpensInSixStepsThenCountsItsRest) {
  ExpectNear(Update(), {290.67f, 6.0f, 34.67f, 124.0f, 25});
  EXPECT_EQ(window_->state.Load(), kSubmenuOpening);
  ExpectNear(Update(), {273.33f, 31.0f, 69.33f, 74.0f, 50});
  ExpectNear(Update(), {256.0f, 39.33f, 104.0f, 57.33f, 75});
  ExpectNear(Update(), {238.67f, 43.5f, 138.67f, 49.0f, 100});
  ExpectNear(Update(), {221.33f, 46.0f, 173.33f, 44.0f, 125});
  EXPECT_EQ(window_->settled.Load(), 0);
  EXPECT_EQ(Update(), std::vector<float>({204, 56, 208, 24, 128}));
  EXPECT_EQ(window_->settled.Load(), 1);
  Update();
  EXPECT_EQ(window_->settled.Load(), 2);
  // The count must stop at 255; wrapping to 0 would look like a window still in motion.
  window_->settled = 255;
  Update();
  EXPECT_EQ(window_->settled.Load(), 255);
}

TEST_F(NumberWindowTest, AClosingWindowFlattensOntoItsCentreLineWhileFading) {
  NumberWindowWidenFactor = GuestFloat(0.05);
  NumberWindowFallAcceleration = GuestFloat(1.0);
  NumberWindowFadeOutStep = GuestFloat(16.0);
  // Six updates finish the opening, so the closing starts from the full box and an alpha of 128.
  for (int i = 0; i < 6; ++i) Update();
  window_->state = kSubmenuClosing;
  window_->delay = 1;
  EXPECT_EQ(Update(), std::vector<float>({204, 56, 208, 24, 128}));  // the delay
  ExpectNear(Update(), {203.8f, 57, 208.4f, 22, 112});
  // The fall at step n is n, taken from top and bottom alike. The sideways speed grows by (n + 1)
  // squared x 0.05: 0.2, then 0.2 + 0.45 = 0.65.
  ExpectNear(Update(), {203.15f, 59, 209.7f, 18, 96});
  ExpectNear(Update(), {201.7f, 62, 212.6f, 12, 80});
  ExpectNear(Update(), {199.0f, 66, 218.0f, 4, 64});
  EXPECT_EQ(window_->settled.Load(), 0);
  // The fifth fall would take the height from 4 to -6, so it stops at 0 on the centre line, y 68.
  // That ends the closing with the alpha still at 48.
  ExpectNear(Update(), {194.5f, 68, 227.0f, 0, 48});
  EXPECT_EQ(window_->settled.Load(), 1);
  ExpectNear(Update(), {194.5f, 68, 227.0f, 0, 48});  // the alpha stays where it is
  EXPECT_EQ(window_->settled.Load(), 2);

  window_->state = 3;
  // State 3 must leave the record untouched, the settled count included.
  const std::vector<u8> before = HostBytes(window_, 0x68);
  SubmenuUpdateNumberWindow(window_);
  EXPECT_EQ(HostBytes(window_, 0x68), before);
}

}  // namespace
}  // namespace lifted
