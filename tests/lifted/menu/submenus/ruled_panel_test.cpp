/*
 * Covers a ruled panel twice over: how its updates move, fade and count, and how its drawing turns
 * it into packets. The first fixture runs init and then updates on one record, so its tests depend
 * on how many updates came before. The second sets the record directly and draws it row by row,
 * with a packet and a send for each row drawn. Since a send switches the buffer half, successive
 * rows land in alternate halves, and the checks on addresses rely on starting with
 * Packet2dBufferIndex at 1.
 */
#include <cmath>

#include "lifted/menu/submenus/packets.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

// Moves the value toward the target by at most the step, as the game's approach does.
void StubApproach(GameTest& test) {
  // Returns -1 when the value is already at the target, 1 when this step reaches it and 0
  // otherwise. A step larger than the distance lands exactly on the target instead of passing it.
  test.Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
    const float v = HostFloat(*value), t = HostFloat(target), s = HostFloat(step);
    if (v == t) return -1;
    const float d = t - v;
    const bool lands = d >= 0 ? s >= d : s >= -d;
    *value = GuestFloat(lands ? t : d >= 0 ? v + s : v - s);
    return lands ? 1 : 0;
  });
}

class RuledPanelTest : public GameTest {
 protected:
  RuledPanelTest() {
    StubApproach(*this);
    // Planted before the init, which must leave these three fields as they are.
    panel_->settled = 7, panel_->x = 3.0f, panel_->closing_frames = 9;
    SubmenuInitRuledPanel(panel_, 0x104, 100.0f, 212.0f, 240.0f, 64.0f, 16.0f);
  }

  // The corner, size and alpha after one update.
  std::vector<float> Update() {
    SubmenuUpdateRuledPanel(panel_);
    std::vector<float> frame = HostFloats(panel_, 4);
    frame.push_back(static_cast<float>(panel_->colour->a.Load()));
    // The two row colours have to fade together, so this is checked after each update that goes
    // through here.
    EXPECT_EQ(panel_->odd_colour->a.Load(), panel_->colour->a.Load());
    return frame;
  }

  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << i;
  }

  const Ptr<RuledPanel> panel_ = New<RuledPanel>();
};

TEST_F(RuledPanelTest, InitStoresTheTargetRowsAndBluesAndLeavesThePanelNew) {
  EXPECT_EQ(HostFloats(panel_, 8), std::vector<float>({3, 0, 0, 0, 100, 212, 240, 64}));
  EXPECT_EQ(panel_->row_height.Load(), F32(16.0f));
  // The init was passed 0x104, of which the mode keeps 4.
  EXPECT_EQ(panel_->mode.Load(), 4);
  EXPECT_EQ(panel_->state.Load(), kSubmenuNew);
  EXPECT_EQ(panel_->settled.Load(), 7);
  EXPECT_EQ(panel_->closing_frames.Load(), 9);
  const Ptr<i32> c = panel_->colour.As<i32>();
  EXPECT_EQ(std::vector<i32>({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}),
            std::vector<i32>({5, 99, 119, 0, 2, 77, 99, 0}));
}

// At step k the width is 40 x k around x 220, the top is 212 - 50 / k and the height 64 + 100 / k,
// so the centre line stays at y 244. Step 2 gives 80 by 114 at (180, 187). The sixth step lands on
// the target with the alpha held at 128.
TEST_F(RuledPanelTest, APanelDropsInAndWidensInSixStepsThenCountsItsRest) {
  ExpectNear(Update(), {200, 162, 40, 164, 25});
  EXPECT_EQ(panel_->state.Load(), kSubmenuOpening);
  ExpectNear(Update(), {180, 187, 80, 114, 50});
  ExpectNear(Update(), {160, 195.33f, 120, 97.33f, 75});
  ExpectNear(Update(), {140, 199.5f, 160, 89, 100});
  ExpectNear(Update(), {120, 202, 200, 84, 125});
  EXPECT_EQ(panel_->settled.Load(), 0);
  ExpectNear(Update(), {100, 212, 240, 64, 128});
  EXPECT_EQ(panel_->settled.Load(), 1);
  // More updates than the count can hold, to show that it stops at 255 and doesn't wrap.
  for (int i = 0; i < 300; ++i) SubmenuUpdateRuledPanel(panel_);
  EXPECT_EQ(panel_->settled.Load(), 255);
  // The fade of the first step is the one call that rises.
  EXPECT_EQ(stub_calls().front().return_address, 0x29147Cu);
}

TEST_F(RuledPanelTest, ADelayIsWaitedOutAfterTheSetUpAndAnInertStateIsLeftAlone) {
  // The first update prepares the flat starting box and also uses up one unit of the delay, so a
  // delay of 2 means the third update is the first to move.
  panel_->delay = 2;
  ExpectNear(Update(), {220, 180, 0, 0, 0});
  EXPECT_EQ(panel_->delay.Load(), 1);
  ExpectNear(Update(), {220, 180, 0, 0, 0});
  ExpectNear(Update(), {200, 162, 40, 164, 25});

  // In state 3 even the delay isn't counted down.
  panel_->state = 3, panel_->delay = 5;
  ExpectNear(Update(), {200, 162, 40, 164, 25});
  EXPECT_EQ(panel_->delay.Load(), 5);
}

TEST_F(RuledPanelTest, AClosingPanelFlattensOntoItsCentreLineWhileFading) {
  // Fills three neighbouring floats: the widening factor, the fall acceleration and the fade step.
  PlantFloats(&RuledPanelWidenFactor, {0.5, 3, 40});
  // Six updates open the panel with a count of 1, and four more bring it to 5.
  for (int i = 0; i < 10; ++i) SubmenuUpdateRuledPanel(panel_);
  panel_->state = kSubmenuClosing;
  EXPECT_EQ(panel_->settled.Load(), 5);  // the switch leaves the count

  // n = 1: the widening speed is 4 x 0.5, the fall 3.
  ExpectNear(Update(), {98, 215, 244, 58, 88});
  EXPECT_EQ(panel_->settled.Load(), 0);
  // n = 2: 2 + 9 x 0.5, and 6.
  ExpectNear(Update(), {91.5f, 221, 257, 46, 48});
  // n = 3: the widening speed is 6.5 + 16 x 0.5 = 14.5 and the fall 9. At n = 4 they are 27 and
  // 12, which alone would leave a height of 4; the alpha reaching 0 is what sets the height to 0,
  // with the top at 242, short of the centre line.
  ExpectNear(Update(), {77, 230, 286, 28, 8});
  // The fade ends the closing before the fall does.
  ExpectNear(Update(), {50, 242, 340, 0, 0});
  EXPECT_EQ(panel_->settled.Load(), 1);
  // Once the height is 0, further updates only raise the count.
  ExpectNear(Update(), {50, 242, 340, 0, 0});
  EXPECT_EQ(panel_->settled.Load(), 2);
  EXPECT_EQ(stub_calls().back().return_address, 0x291668u);
}

// The init left the alpha at 0, so the first closing update has nothing to fade. It clears the
// height and goes on counting from 4 without calling ApproachFloat.
TEST_F(RuledPanelTest, ATransparentClosingPanelIsGoneAtOnce) {
  panel_->state = kSubmenuClosing;
  panel_->x = 100.0f, panel_->y = 212.0f, panel_->width = 240.0f, panel_->height = 64.0f;
  panel_->settled = 4;
  Update();
  EXPECT_EQ(panel_->height.Load(), F32(0.0f));
  EXPECT_EQ(panel_->settled.Load(), 5);
  EXPECT_TRUE(stub_calls().empty());
}

// Starts from an open panel of four rows, 64 / 16, in which even and odd rows differ in colour.
class RuledPanelDrawingTest : public SubmenuPacketTest {
 protected:
  RuledPanelDrawingTest() {
    RuledPanelDepth = GuestFloat(7.0);
    panel_->state = 3;
    panel_->x = 100.0f, panel_->y = 200.0f, panel_->width = 240.0f, panel_->height = 64.0f;
    panel_->row_height = 16.0f;
    panel_->colour->r = 5, panel_->colour->g = 99, panel_->colour->b = 119, panel_->colour->a = 128;
    panel_->odd_colour->r = 2, panel_->odd_colour->g = 77, panel_->odd_colour->b = 99;
    panel_->odd_colour->a = 128;
  }

  void Draw(double height, double row_height) {
    // Only the pieces are cleared. The sends keep adding up, so a test that needs the sends of one
    // draw compares the size before and after.
    pieces_.clear();
    panel_->height = GuestFloat(height), panel_->row_height = GuestFloat(row_height);
    SubmenuDrawRuledPanel(panel_);
  }

  const Ptr<RuledPanel> panel_ = New<RuledPanel>();
  const std::vector<i32> even_{5, 99, 119, 128}, odd_{2, 77, 99, 128};
};

TEST_F(RuledPanelDrawingTest, EachRowIsAPacketInItsColourAndTheFirstCarriesThePage) {
  Draw(64, 16);
  // After the tag the page state is pairs of a value and the register it goes to, so head[2] is
  // written to register 0x47.
  const Ptr<u64> head = start().As<u64>();
  EXPECT_EQ(
      std::vector<u64>({head[2], head[3], head[4], head[5], head[6], head[7], head[8], head[9]}),
      std::vector<u64>({0x30003, 0x47, 0x46, 0x42, 0, 0x14, 0x8007908621412A40, 0x06}));
  EXPECT_EQ(Words(80), std::vector<u32>({0x8008, 0x308B4000, 0x513, 0}));
  // Each send turns the half, so the rows after the first start where the last half began.
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, kTop, even_, {100, 200, 240, 1, 7}},
                                   Piece{192, kLeft, even_, {100, 201, 1, 15, 7}},
                                   Piece{288, kRight, even_, {339, 201, 1, 15, 7}},
                                   Piece{384, kFill, even_, {101, 201, 238, 15, 7}},
                                   Piece{16, kLeft, odd_, {100, 216, 1, 16, 7}},
                                   Piece{112, kRight, odd_, {339, 216, 1, 16, 7}},
                                   Piece{208, kFill, odd_, {101, 216, 238, 16, 7}},
                                   Piece{16, kLeft, even_, {100, 232, 1, 16, 7}},
                                   Piece{112, kRight, even_, {339, 232, 1, 16, 7}},
                                   Piece{208, kFill, even_, {101, 232, 238, 16, 7}},
                                   Piece{16, kBottom, odd_, {100, 263, 240, 1, 7}},
                                   Piece{112, kLeft, odd_, {100, 248, 1, 15, 7}},
                                   Piece{208, kRight, odd_, {339, 248, 1, 15, 7}},
                                   Piece{304, kFill, odd_, {101, 248, 238, 15, 7}}));
  ASSERT_EQ(sends_->size(), 4u);
  // The first packet ends at 96 + 4 x 96 = 480. Later ones have just a 16-byte tag in front, so a
  // middle row of three sprites ends at 16 + 3 x 96 = 304 and the last, with its bottom line, at
  // 400.
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(480));
  EXPECT_EQ(std::get<0>((*sends_)[1]), buffers_.As<void>(304));
  EXPECT_EQ(std::get<0>((*sends_)[3]), buffers_.As<void>(400));
  EXPECT_EQ(buffers_.As<u32>()[0], 0x8008u);  // the last row's tag
  EXPECT_EQ(start().As<u32>()[0], 0x8006u);   // the third's, over the page state's tag
  for (const StubCall& call : stub_calls()) {
    if (call.name == "Submenu2DGifPath3") EXPECT_EQ(call.return_address, 0x291B20u);
  }
}

TEST_F(RuledPanelDrawingTest, TheRowCountIsTheTruncatedHeightsQuotientRoundedUp) {
  struct Case {
    double height, row_height;
    size_t sends;
  };
  const Case cases[] = {
      {20, 20, 1},      // one row, without a bottom line
      {15, 20, 1},      //
      {0.75, 20, 0},    // truncates to no rows
      {41.5, 20.9, 2},  // the third row would start below the panel and is skipped
      {50, -20, 0},     // a negative count
      {50, 0.5, 0},     // a row height that truncates to 0 gives no rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const size_t before = sends_->size();
    Draw(c.height, c.row_height);
    EXPECT_EQ(sends_->size() - before, c.sends);
    Packet2dBufferIndex = 1;
  }
  Draw(20, 20);
  EXPECT_THAT(
      DecodeGif(start(), 5),
      ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x46),
                  Writes(gs::Reg::kTex1_1, 0), Writes(gs::Reg::kTex0_1, 0x8007908621412A40)));
  // A single row has the top line, both sides and the fill; the bottom line is missing even though
  // this row is also the last.
  ASSERT_EQ(pieces_.size(), 4u);
  EXPECT_EQ(pieces_[0].sprite, kTop);
  EXPECT_EQ(pieces_[3].box, std::vector<float>({101, 201, 238, 19, 7}));
  Draw(41.5, 20.9);
  // Four sprites for the first row and three for the second. The bottom line belongs to the
  // dropped third row, so it isn't drawn.
  ASSERT_EQ(pieces_.size(), 7u);
  EXPECT_EQ(pieces_[6].box[1], 220.9f);  // the second row, in the odd colour
  EXPECT_EQ(pieces_[6].colour, odd_);
}

TEST_F(RuledPanelDrawingTest, OnlyAnAnimationBlendsAndANewDelayedOrEmptyPanelDrawsNothing) {
  panel_->state = kSubmenuClosing, panel_->settled = 0;
  Draw(64, 16);
  EXPECT_EQ(start().As<u64>(32)[0], 0x48u);
  // The last row went to the first half. Its tag has the blending bit 0x200000 as well, so
  // blending isn't limited to the packet that carries the page state.
  EXPECT_EQ(buffers_.As<u32>()[1], 0x30AB4000u);
  Packet2dBufferIndex = 1;
  panel_->settled = 1;
  Draw(64, 16);
  EXPECT_EQ(start().As<u64>(32)[0], 0x46u);
  ForgetStubCalls();

  struct Case {
    u8 state, delay;
    double width, height;
  };
  // In order: a new panel, an opening one still in its delay, one without width and one without
  // height.
  const Case cases[] = {{0, 0, 240, 64}, {1, 2, 240, 64}, {2, 0, 0, 64}, {2, 0, 240, 0}};
  for (const Case& c : cases) {
    panel_->state = c.state, panel_->delay = c.delay, panel_->width = GuestFloat(c.width);
    Draw(c.height, 16);
  }
  EXPECT_TRUE(stub_calls().empty());
  panel_->state = kSubmenuClosing, panel_->delay = 2, panel_->width = 240.0f;
  Draw(64, 16);
  // 4 + 3 + 3 + 4 = 14 sprites and four sends: a delay doesn't hold back the drawing of a closing
  // panel.
  EXPECT_EQ(stub_calls().size(), 18u);
}

}  // namespace
}  // namespace lifted
