/*
 * Checks the 2D packets built for a number window and for the gauge bar inside one. The window
 * tests fill in the record by hand, draw it, then read the page state and tags from memory and the
 * sprites from pieces_; the number arrives separately through the stubbed string call. The gauge
 * writes its vertices into the buffer itself, so its tests read them straight from there. A send
 * switches to the other half of the buffers, so a test that draws again and reads start() first
 * sets Packet2dBufferIndex back to 1.
 */
#include <string>

#include "lifted/library/format/routines.h"
#include "lifted/menu/submenus/packets.h"
#include "lifted/menu/submenus/routines.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

// Fills the sunken box; the area around that box uses kFill.
constexpr u32 kInnerFill = 0x498740;

// Starts from a window at rest whose current box equals its target, so both scales are 1 and the
// inner layout values can be read directly as distances on screen.
class NumberWindowDrawingTest : public SubmenuPacketTest {
 protected:
  NumberWindowDrawingTest() {
    NumberWindowDepth = GuestFloat(6.0);
    TextBoxCaptionColour[0] = 70, TextBoxCaptionColour[1] = 80, TextBoxCaptionColour[2] = 90;
    // The format is checked by address only and the value is printed as a plain decimal, so number
    // 37 reaches the string call as "37".
    Stub(FormatString, [](Ptr<char> buffer, Ptr<char> format, VarArgs values) {
      EXPECT_EQ(format.address, 0x4D9B98u);
      PlantString(buffer, std::to_string(values.Next<i32>()));
      return 0;
    });
    Stub(SubmenuDrawStringRight,
         [this](Ptr<char> text, i32 limit, Ptr<void> colour, F32 x, F32 y, F32 depth) {
           // The colour words are copied during the call, so the record doesn't depend on what the
           // guest memory holds later.
           const Ptr<i32> c = colour.As<i32>();
           numbers_.push_back({HostString(text),
                               limit,
                               {c[0], c[1], c[2], c[3]},
                               HostFloat(x),
                               HostFloat(y),
                               HostFloat(depth)});
           return 0;
         });
    // The open window of the memory-card screens.
    window_->state = 3;
    SetBox(204, 56, 208, 24);
    window_->target_x = 204.0f, window_->target_y = 56.0f;
    window_->target_width = 208.0f, window_->target_height = 24.0f;
    window_->inner_left = 16.0f, window_->inner_margin = 8.0f;
    window_->inner_width = 129.0f, window_->inner_least_height = 10.0f;
    window_->red = 2, window_->green = 99, window_->blue = 119, window_->alpha = 128;
    window_->number = 37;
  }

  // Sets the current box and leaves the target alone. The drawing scales the inner layout by
  // current size over target size, so a difference between the two is what makes a window half
  // open.
  void SetBox(double x, double y, double w, double h) {
    window_->x = GuestFloat(x), window_->y = GuestFloat(y);
    window_->width = GuestFloat(w), window_->height = GuestFloat(h);
  }

  struct Number {
    std::string text;
    i32 limit;
    std::vector<i32> colour;
    float x, y, depth;
    friend bool operator==(const Number&, const Number&) = default;
  };

  const Ptr<NumberWindow> window_ = New<NumberWindow>();
  std::vector<Number> numbers_;
};

// Order matters here: four border lines, four fills around the hole, then five sprites for the
// sunken box. The hole is x 204 + 16 = 220 to 220 + 129 = 349 and y 56 + 8 = 64 to 80 - 8 = 72,
// and the fills meet it without overlapping. The sunken look comes from swapping the line sprites:
// kBottom on top, kTop below, kRight on the left and kLeft on the right.
TEST_F(NumberWindowDrawingTest, AnOpenWindowIsItsFrameAndSunkenBoxThenItsNumber) {
  SubmenuDrawNumberWindow(window_);
  EXPECT_THAT(
      DecodeGif(start(), 5),
      ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x46),
                  Writes(gs::Reg::kTex1_1, 0), Writes(gs::Reg::kTex0_1, 0x8007908621412A40)));
  // The low 15 bits count the loops and 0x8000 marks the end of the packet: 13 sprites of two
  // loops each make 26, or 0x1A.
  EXPECT_EQ(Words(80), std::vector<u32>({0x801A, 0x308B4000, 0x513, 0}));
  const std::vector<i32> c{2, 99, 119, 128};
  EXPECT_THAT(
      pieces_,
      ElementsAre(
          Piece{96, kTop, c, {204, 56, 208, 1, 6}}, Piece{192, kBottom, c, {204, 79, 208, 1, 6}},
          Piece{288, kLeft, c, {204, 57, 1, 22, 6}}, Piece{384, kRight, c, {411, 57, 1, 22, 6}},
          Piece{480, kFill, c, {205, 57, 206, 7, 6}}, Piece{576, kFill, c, {205, 72, 206, 7, 6}},
          Piece{672, kFill, c, {205, 64, 15, 8, 6}}, Piece{768, kFill, c, {349, 64, 62, 8, 6}},
          Piece{864, kBottom, c, {220, 64, 129, 1, 6}}, Piece{960, kTop, c, {220, 71, 129, 1, 6}},
          Piece{1056, kRight, c, {220, 65, 1, 6, 6}},
          Piece{1152, kInnerFill, c, {221, 65, 127, 6, 6}},
          Piece{1248, kLeft, c, {348, 65, 1, 6, 6}}));
  ASSERT_EQ(sends_->size(), 1u);
  // The send gets the address just past the packet: 96 bytes of page state and tag, then 13
  // sprites of 96 bytes.
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(96 + 13 * 96));
  // Right-aligned at 204 + 208 - 8 = 404. The red, green and blue come from TextBoxCaptionColour,
  // the alpha from the window.
  EXPECT_THAT(numbers_, ElementsAre(Number{"37", 255, {70, 80, 90, 128}, 404, 64, 6}));
  // The send keys on its return address.
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  // Sixteen calls: 13 sprites, the send, the formatting and the number's string.
  EXPECT_EQ(returns, std::vector<u32>({0x293370, 0x2933A8, 0x2933D4, 0x29340C, 0x29343C, 0x293478,
                                       0x2934C4, 0x293508, 0x293544, 0x293568, 0x29358C, 0x2935B8,
                                       0x2935F8, 0x293604, 0x293644, 0x293678}));
}

// The current box is half the target's width and 40 / 24 of its height. The left inset becomes 16
// x 0.5 = 8 and the margin 8 x 40 / 24 = 13.33, so the hole runs from y 61.33 to 74.67. The number
// ignores the scaling and stays where the finished window will have it.
TEST_F(NumberWindowDrawingTest, AnOpeningWindowScalesItsBandAndKeepsTheNumberAtTheTarget) {
  window_->state = kSubmenuOpening;
  SetBox(256, 48, 104, 40);
  window_->alpha = 50;
  SubmenuDrawNumberWindow(window_);
  EXPECT_EQ(start().As<u64>(32)[0], 0x48u);
  // Compared with the open window's tag, the second word has 0x200000 added, the bit that turns
  // blending on.
  EXPECT_EQ(Words(80), std::vector<u32>({0x801A, 0x30AB4000, 0x513, 0}));
  ASSERT_EQ(pieces_.size(), 13u);
  const float third = 12.333333f, top = 61.333332f, bottom = 74.666664f, band = 13.333332f;
  EXPECT_EQ(pieces_[4].box, std::vector<float>({257, 49, 102, third, 6}));
  EXPECT_EQ(pieces_[5].box, std::vector<float>({257, bottom, 102, third, 6}));
  EXPECT_EQ(pieces_[6].box, std::vector<float>({257, top, 7, band, 6}));
  // The hole ends at 256 + 8 + 64.5 = 328.5, which leaves 30.5 up to the right border at 359.
  EXPECT_EQ(pieces_[7].box, std::vector<float>({328.5f, top, 30.5f, band, 6}));
  EXPECT_EQ(numbers_.at(0).x, 404.0f);
  EXPECT_EQ(numbers_.at(0).y, 64.0f);
  EXPECT_EQ(numbers_.at(0).colour[3], 50);
}

// The inner box needs a positive least height, a window at least that high, and an inner width of
// at least 4. Otherwise 6 sprites are drawn instead of 13.
TEST_F(NumberWindowDrawingTest, TheInnerBoxWaitsForItsHeightAndWidth) {
  struct Case {
    double height, inner_width, least;
    u32 sprites;
  };
  const Case cases[] = {
      {9.9, 129, 10, 6}, {10, 129, 10, 13}, {24, 4, 10, 13},
      {24, 3.99, 10, 6}, {24, 129, 0, 6},   {24, 129, -1, 6},  // the tag counts what is drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height * 1000 + c.inner_width + c.least);
    pieces_.clear();
    // The target height moves with the height so that the vertical scale stays 1.
    window_->height = GuestFloat(c.height), window_->target_height = GuestFloat(c.height);
    window_->inner_width = GuestFloat(c.inner_width);
    window_->inner_least_height = GuestFloat(c.least);
    SubmenuDrawNumberWindow(window_);
    EXPECT_EQ(pieces_.size(), c.sprites);
    // The count is filled in to match: 0x801A for 13 sprites, 0x800C for 6.
    EXPECT_EQ(Words(80)[0], 0x8000u | (2 * c.sprites));
    Packet2dBufferIndex = 1;
  }
}

TEST_F(NumberWindowDrawingTest, OnlyAnAnimationBlendsAndANewDelayedOrFlatWindowDrawsNothing) {
  struct Look {
    u8 state, settled;
    u64 alpha;
  };
  // Blending needs both an opening or closing state and a settled count of 0; state 1 with a count
  // of 1 already draws like an open window.
  for (const Look& l : {Look{1, 0, 0x48}, Look{2, 0, 0x48}, Look{1, 1, 0x46}, Look{3, 0, 0x46}}) {
    window_->state = l.state, window_->settled = l.settled;
    SubmenuDrawNumberWindow(window_);
    EXPECT_EQ(start().As<u64>(32)[0], l.alpha) << int{l.state};
    Packet2dBufferIndex = 1;
  }
  // Drops the calls of the draws above, so the empty check below covers only the four cases that
  // must draw nothing.
  ForgetStubCalls();
  struct Case {
    u8 state, delay;
    double width, height;
  };
  const Case cases[] = {{0, 0, 208, 24}, {1, 3, 208, 24}, {1, 0, 0, 24}, {2, 0, 208, 0}};
  for (const Case& c : cases) {
    window_->state = c.state, window_->delay = c.delay;
    SetBox(204, 56, c.width, c.height);
    SubmenuDrawNumberWindow(window_);
  }
  EXPECT_TRUE(stub_calls().empty());
  window_->state = kSubmenuClosing, window_->delay = 3;  // a closing window draws through its delay
  SetBox(204, 56, 208, 24);
  SubmenuDrawNumberWindow(window_);
  // Four draws from the first loop and this last one. The record behind sends_ is kept across
  // ForgetStubCalls, unlike stub_calls().
  EXPECT_EQ(sends_->size(), 5u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// Starts from an open window with a half-full gauge. The inner width of 102 leaves 100 between its
// border lines, so a number of 100 fills it exactly.
class GaugeFillTest : public SubmenuPacketTest {
 protected:
  GaugeFillTest() {
    // The fraction is there on purpose: the vertices must carry the depth as the whole number 9.
    GaugeFillDepth = GuestFloat(9.5);
    window_->state = 3;
    window_->x = 100.0f, window_->y = 200.0f, window_->width = 200.0f, window_->height = 40.0f;
    window_->target_width = 200.0f, window_->target_height = 40.0f;
    window_->inner_left = 20.0f, window_->inner_margin = 10.0f;
    window_->inner_width = 102.0f, window_->inner_least_height = 20.0f;
    window_->number = 50, window_->alpha = 128;
  }

  // Reads one 16-byte unit of the packet, which is either a tag, a colour or a position.
  std::vector<u32> Quad(u32 offset) const { return Words(offset); }

  const Ptr<NumberWindow> window_ = New<NumberWindow>();
};

// Four vertices follow the tag, each a colour and then a position: top left, bottom left, top
// right, bottom right.
TEST_F(GaugeFillTest, TheBarIsAShadedStripFromTheInnerLeftAsLongAsTheNumber) {
  SubmenuDrawGaugeFill(window_);
  EXPECT_THAT(
      DecodeGif(start(), 5),
      ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x46),
                  Writes(gs::Reg::kTex1_1, 0), Writes(gs::Reg::kTex0_1, 0x8007908621412A40)));
  EXPECT_EQ(Quad(0x50), std::vector<u32>({0x8004, 0x20064000, 0x51, 0}));
  EXPECT_EQ(Quad(0x60), std::vector<u32>({255, 92, 29, 128}));
  // Positions are in sixteenths. The right edge is 30384 - 29584 = 800 further on, which is 50
  // pixels for the number 50. The height is 144 / 16 = 9, half of the 18 between the inner box's
  // lines.
  EXPECT_EQ(Quad(0x70), std::vector<u32>({29584, 32664, 9, 0}));
  EXPECT_EQ(Quad(0x80), std::vector<u32>({255, 92, 29, 128}));
  EXPECT_EQ(Quad(0x90), std::vector<u32>({29584, 32808, 9, 0}));
  // The right end's colour moves with the number: green goes from 92 at the left end to 177 at
  // 100, so 50 gives 134 after truncation.
  EXPECT_EQ(Quad(0xA0), std::vector<u32>({255, 134, 43, 128}));
  EXPECT_EQ(Quad(0xB0), std::vector<u32>({30384, 32664, 9, 0}));
  EXPECT_EQ(Quad(0xC0), std::vector<u32>({255, 134, 43, 128}));
  EXPECT_EQ(Quad(0xD0), std::vector<u32>({30384, 32808, 9, 0}));
  ASSERT_EQ(sends_->size(), 1u);
  // The tag ends at 0x60, and four vertices of 32 bytes take it to 0xE0.
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(0xE0));
  EXPECT_EQ(stub_calls().at(0).return_address, 0x293AB4u);

  Packet2dBufferIndex = 1;
  window_->state = 1, window_->number = 100;  // opening, and full
  SubmenuDrawGaugeFill(window_);
  EXPECT_EQ(start().As<u64>(32)[0], 0x48u);
  EXPECT_EQ(Quad(0x50)[1], 0x20264000u);
  EXPECT_EQ(Quad(0xA0), std::vector<u32>({255, 177, 57, 128}));
}

// The state, delay and empty-box checks come before the page state is written; the height and
// inner-width checks come after it. No case sends, so the buffer half never switches and start()
// stays the right place to look.
TEST_F(GaugeFillTest, ASmallOrNarrowWindowWritesThePageStateButSendsNothing) {
  struct Case {
    u8 state, delay;
    double width, height, least;
    bool page_state;
  };
  // For the 7.8 case the inner width is 102 x 7.8 / 200 = 3.98, just under the limit of 4.
  const Case cases[] = {
      {0, 0, 200, 40, 20, false}, {1, 3, 200, 40, 20, false},
      {3, 0, 0, 40, 20, false},   {3, 0, 200, 19, 20, true},  // below its least height
      {3, 0, 7.8, 40, 20, true},                              // the inner width scales below 4
      {3, 0, 200, 40, 0, true},                               // no least height: never drawn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width + c.height + c.least);
    // Clears the first tag, so a nonzero value afterwards proves that this case wrote the page
    // state.
    start().As<u64>()[0] = 0;
    window_->state = c.state, window_->delay = c.delay;
    window_->width = GuestFloat(c.width), window_->height = GuestFloat(c.height);
    window_->inner_least_height = GuestFloat(c.least);
    SubmenuDrawGaugeFill(window_);
    EXPECT_EQ(start().As<u64>()[0] != 0, c.page_state);
  }
  EXPECT_TRUE(sends_->empty());
}

}  // namespace
}  // namespace lifted
