/*
 * Checks the frame-by-frame motion of a submenu text box, from SubmenuInitTextBox through opening,
 * resting and closing. ApproachFloat is replaced by a small host version, and Update() runs one
 * step and returns the resulting rectangle, alpha and settled count. The tests depend on the
 * number of updates made before them, since the box carries its state, delay and counters from one
 * call to the next.
 */
#include "lifted/library/format/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SubmenuTextBoxTest : public GameTest {
 protected:
  SubmenuTextBoxTest() {
    PlantString(TextBoxCaptionFormat, "%s");
    // The stored float moves toward the target by the step, landing when it is within it.
    Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
      const float v = HostFloat(*value), t = HostFloat(target), s = HostFloat(step);
      // The three results are distinct: -1 when the value was already at the target, 1 on the step
      // that lands, 0 while still moving.
      if (v == t) return -1;
      const float d = t - v;
      const bool lands = d >= 0 ? s >= d : s >= -d;
      *value = GuestFloat(lands ? t : d >= 0 ? v + s : v - s);
      return lands ? 1 : 0;
    });
  }

  // Corner, size and alpha after one update.
  struct Frame {
    float x, y, width, height;
    i32 alpha;
    u8 settled;
  };
  // Besides stepping the box, this checks after every call that the second alpha word follows the
  // first.
  Frame Update() {
    SubmenuUpdateTextBox(box_);
    EXPECT_EQ(box_->alpha_copy.Load(), box_->alpha.Load());
    return {HostFloat(box_->x),      HostFloat(box_->y), HostFloat(box_->width),
            HostFloat(box_->height), box_->alpha,        box_->settled};
  }

  const Ptr<SubmenuTextBox> box_ = New<SubmenuTextBox>();
};

// The parameter is generic because Frame is a protected type of the fixture and cannot be named
// here. Only y and height get a tolerance, as their opening values include thirds.
void ExpectFrame(const auto& got, float x, float y, float width, float height, i32 alpha,
                 u8 settled) {
  EXPECT_FLOAT_EQ(got.x, x);
  EXPECT_NEAR(got.y, y, 0.01);
  EXPECT_FLOAT_EQ(got.width, width);
  EXPECT_NEAR(got.height, height, 0.01);
  EXPECT_EQ(got.alpha, alpha);
  EXPECT_EQ(got.settled, settled);
}

// Width and height are cleared while x keeps its old 11, so a box that is initialised again still
// holds its earlier corner until the first update.
TEST_F(SubmenuTextBoxTest, InitStoresTheTargetColoursAndCaptionAndLeavesTheBoxNew) {
  const Ptr<SubmenuTextBox> box = New<SubmenuTextBox>();
  box->state = 5, box->settled = 9, box->translucent = 1, box->mark_bottom_left = 1;
  box->width = 3.0f, box->height = 4.0f, box->x = 11.0f;

  SubmenuInitTextBox(box, NewString("ITEMS"), 0x114, 36.0f, 308.0f, 568.0f, 124.0f, 16.0f);

  EXPECT_EQ(box->state.Load(), kSubmenuNew);
  // Only the low byte of the delay argument 0x114 is kept.
  EXPECT_EQ(box->delay.Load(), 0x14);
  EXPECT_EQ(HostFloats(box, 4), std::vector<float>({11, 0, 0, 0}));
  EXPECT_EQ(HostFloats(box.As<void>(0x10), 4), std::vector<float>({36, 308, 568, 124}));
  EXPECT_EQ(HostFloat(box->header_height), 16.0f);
  EXPECT_EQ(box->translucent.Load(), 0);
  EXPECT_EQ(box->settled.Load(), 9);  // the count and the marks stay as they were
  EXPECT_EQ(box->mark_bottom_left.Load(), 1);
  EXPECT_EQ(HostString(box->caption), "ITEMS");
  const Ptr<i32> words = box.As<i32>(0x50);
  EXPECT_EQ((std::vector<i32>{words[0], words[1], words[2], words[3], words[4], words[5], words[6],
                              words[7]}),
            (std::vector<i32>{5, 125, 150, 128, 2, 99, 119, 128}));
}

TEST_F(SubmenuTextBoxTest, ABoxWaitsOutItsDelayThenOpensFromItsCentreLineInSixUpdates) {
  SubmenuInitTextBox(box_, NewString(""), 1, 36.0f, 92.0f, 564.0f, 304.0f, 1.0f);
  // The start corner is 36 + 564 / 2 = 318 and 92 - 304 / 2 = -60.
  ExpectFrame(Update(), 318, -60, 0, 0, 0, 0);  // set up; the delay runs out
  EXPECT_EQ(box_->state.Load(), kSubmenuOpening);
  // 47 is 564 / 12, half of the 94 that the width gains per update, and 2350 is 47 * 50. Dividing
  // 2350 by the half width reached gives the rise above the target: 2350 / 47 = 50 puts y at 42,
  // and 2350 / 94 = 25 puts it at 67.
  EXPECT_EQ(HostFloat(box_->opening_step), 47.0f);
  EXPECT_EQ(HostFloat(box_->overshoot_numerator), 2350.0f);
  EXPECT_EQ(box_->delay.Load(), 0);

  // The width grows by a sixth, the height settles from H + 100 / k, the alpha by 128 / 5.
  ExpectFrame(Update(), 271, 42, 94, 404, 25, 0);
  // The alpha adds 25.6 to the stored whole number: 25 + 25.6 = 50.6 is kept as 50.
  ExpectFrame(Update(), 224, 67, 188, 354, 50, 0);  // each step truncates
  ExpectFrame(Update(), 177, 75.333, 282, 337.333, 75, 0);
  ExpectFrame(Update(), 130, 79.5, 376, 329, 100, 0);
  ExpectFrame(Update(), 83, 82, 470, 324, 125, 0);
  ExpectFrame(Update(), 36, 92, 564, 304, 128, 1);
  ExpectFrame(Update(), 36, 92, 564, 304, 128, 2);
  // The count stops at the top of its byte; wrapping to 0 would make an open box look unsettled.
  box_->settled = 255;
  ExpectFrame(Update(), 36, 92, 564, 304, 128, 255);
}

// The centre stays at (318, 244) throughout. The height loses 2, 4, 6 and 8 in turn while y gains
// half of that, and the width grows faster with each update.
TEST_F(SubmenuTextBoxTest, AClosingBoxWidensFlattensAndFadesUntilItsHeightIsZero) {
  TextBoxWidenFactor = GuestFloat(0.25);
  TextBoxFallAcceleration = GuestFloat(1.0);
  TextBoxFadeOutStep = GuestFloat(16.0);
  SubmenuInitTextBox(box_, NewString(""), 0, 36.0f, 92.0f, 564.0f, 304.0f, 1.0f);
  // With no delay the first update already moves the box, so the sixth lands it and the seventh
  // raises the count to 2.
  for (int i = 0; i < 7; ++i) Update();
  ASSERT_EQ(box_->settled.Load(), 2);

  box_->state = kSubmenuClosing;
  box_->delay = 1;
  ExpectFrame(Update(), 36, 92, 564, 304, 128, 2);  // only the delay counts down
  ExpectFrame(Update(), 35, 93, 566, 302, 112, 0);
  ExpectFrame(Update(), 31.75, 95, 572.5, 298, 96, 0);
  ExpectFrame(Update(), 24.5, 98, 587, 292, 80, 0);
  ExpectFrame(Update(), 11, 102, 614, 284, 64, 0);
  for (int i = 0; i < 3; ++i) Update();
  EXPECT_EQ(box_->alpha.Load(), 16);
  EXPECT_NE(HostFloat(box_->height), 0.0f);
  // The alpha ends the animation: 128 / 16 = 8 updates. The height is still well above zero then
  // and is set to 0 at that moment.
  Update();  // the eighth closing update fades it out
  EXPECT_EQ(box_->alpha.Load(), 0);
  EXPECT_EQ(HostFloat(box_->height), 0.0f);
  EXPECT_EQ(box_->settled.Load(), 1);
  Update();
  EXPECT_EQ(box_->settled.Load(), 2);
  EXPECT_EQ(box_->closing_frames.Load(), 8);
}

TEST_F(SubmenuTextBoxTest, ATransparentClosingBoxIsGoneAtOnceAndOtherStatesAreLeftAlone) {
  SubmenuInitTextBox(box_, NewString(""), 0, 36.0f, 92.0f, 564.0f, 304.0f, 1.0f);
  for (int i = 0; i < 6; ++i) Update();
  box_->state = kSubmenuClosing;
  box_->alpha = 0;
  // Both alpha words are cleared, since Update() expects them to match.
  box_->alpha_copy = 0;
  const Frame closed = Update();
  EXPECT_EQ(closed.height, 0.0f);
  EXPECT_EQ(closed.settled, 2);  // the count of the open box carries on

  box_->state = 3;
  box_->delay = 4;
  // The whole record is compared, so in state 3 even the delay must not count down.
  const std::vector<u8> before = HostBytes(box_, 0x88);
  SubmenuUpdateTextBox(box_);
  EXPECT_EQ(HostBytes(box_, 0x88), before);
}

}  // namespace
}  // namespace lifted
