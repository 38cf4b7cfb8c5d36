/*
 * Checks the packets that draw a submenu window: its shadow, frame and fill through
 * SubmenuDrawWindow, and its corner ornaments or glow band through SubmenuDrawWindowCorners. The
 * fixture plants depths, colours and a closing window, and the packet base supplies start(),
 * Words(), pieces_ and sends_. Tests set a few fields, draw, then compare register values, tag
 * words, sprites and the end address handed to the send. A packet that is sent switches buffer
 * halves, so loops that read start() again must reset Packet2dBufferIndex.
 */
#include "lifted/menu/submenus/packets.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

class SubmenuWindowTest : public SubmenuPacketTest {
 protected:
  SubmenuWindowTest() {
    // Different depths separate the shadow from the window in the recorded sprites.
    WindowShadowDepth = GuestFloat(7.0);
    WindowDepth = GuestFloat(9.0);
    window_->state = kSubmenuClosing;
    window_->x = 100.0f, window_->y = 50.0f, window_->width = 200.0f, window_->height = 80.0f;
    window_->red = 10, window_->green = 20, window_->blue = 30, window_->alpha = 128;
    // These three words are the second colour set, read in place of red, green and blue while the
    // window glows.
    window_.As<i32>(0x50)[0] = 40, window_.As<i32>(0x54)[0] = 50, window_.As<i32>(0x58)[0] = 60;
    window_->shadow_red = 1, window_->shadow_green = 2, window_->shadow_blue = 3;
  }

  const Ptr<SubmenuWindow> window_ = New<SubmenuWindow>();
};

// The shadow is written first, at the window's size but moved by (8, 4), with its own colour and
// the window's alpha. Frame edges are one unit thick: the bottom lies at 50 + 80 - 1 = 129, the
// right at 100 + 200 - 1 = 299, and the fill is two units smaller each way. Top and bottom edges
// span the full width, so the sides leave out both corners.
TEST_F(SubmenuWindowTest, AShadowedWindowIsItsStatesItsShadowFrameAndFillInOnePacket) {
  window_->shadowed = 1;
  SubmenuDrawWindow(window_);

  const std::vector<DecodedWrite> state = DecodeGif(start(), 5);
  EXPECT_THAT(state, ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x48),
                                 Writes(gs::Reg::kTex1_1, 0),
                                 Writes(gs::Reg::kTex0_1, 0x8007908621412A40)));
  EXPECT_EQ(Words(0), std::vector<u32>({4, 0x10000000, 0xE, 0}));
  // Six sprites of two vertices give 12, or 0xC. The tag sits at byte 80, after a 16-byte tag and
  // four register writes of 16 bytes.
  EXPECT_EQ(Words(80), std::vector<u32>({0x800C, 0x30AB4000, 0x513, 0}));

  const std::vector<i32> frame{10, 20, 30, 128};
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, kFill, {1, 2, 3, 128}, {108, 54, 200, 80, 7}},
                                   Piece{192, kTop, frame, {100, 50, 200, 1, 9}},
                                   Piece{288, kBottom, frame, {100, 129, 200, 1, 9}},
                                   Piece{384, kLeft, frame, {100, 51, 1, 78, 9}},
                                   Piece{480, kRight, frame, {299, 51, 1, 78, 9}},
                                   Piece{576, kFill, frame, {101, 51, 198, 78, 9}}));
  ASSERT_EQ(sends_->size(), 1u);
  // The end address is 96 + 6 * 96 = 672.
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(672));
  EXPECT_THAT(stub_calls().back(), FieldsAre(0x289638u, "Submenu2DGifPath3", 0x28DF3Cu));
}

// The alpha register and the prim word's blend bit must change together. An opening or closing
// window blends until its settled count leaves zero; a translucent one blends in another state
// too, with alpha 128 * 2 / 3 cut to 85. Without a shadow the frame's top edge moves up to byte 96
// and the count falls to 10 vertices.
TEST_F(SubmenuWindowTest, OnlyOpeningOrClosingOrTranslucenceBlends) {
  struct Case {
    u8 state, settled, translucent;
    u64 alpha_register;
    u32 prim_word;
    i32 alpha;
  };
  const Case cases[] = {
      {1, 0, 0, 0x48, 0x30AB4000, 128},  // opening
      {2, 0, 0, 0x48, 0x30AB4000, 128},  // closing
      {1, 1, 0, 0x46, 0x308B4000, 128},  // settled open
      {2, 1, 0, 0x46, 0x308B4000, 128},  // closed
      {4, 0, 0, 0x46, 0x308B4000, 128},  // left alone
      {4, 0, 1, 0x48, 0x30AB4000, 85},   // translucent: two thirds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int{c.state} << "/" << int{c.settled} << "/" << int{c.translucent});
    pieces_.clear();
    window_->state = c.state, window_->settled = c.settled, window_->translucent = c.translucent;
    SubmenuDrawWindow(window_);
    EXPECT_EQ(start().As<u64>(32)[0], c.alpha_register);
    EXPECT_EQ(Words(80), std::vector<u32>({0x800A, c.prim_word, 0x513, 0}));
    ASSERT_EQ(pieces_.size(), 5u);
    EXPECT_EQ(pieces_[0].at, 96u);
    EXPECT_EQ(pieces_[4].colour[3], c.alpha);
    // Without this the next packet would go to the other half and start() would show the old one.
    Packet2dBufferIndex = 1;
  }
}

// Two thirds of -1 is about -0.67, which truncates to 0, where rounding down would give -1. The
// shadow and the frame are both scaled.
TEST_F(SubmenuWindowTest, TheTranslucentAlphaTruncatesTowardZero) {
  window_->translucent = 1;
  window_->shadowed = 1;
  window_->alpha = -1;
  SubmenuDrawWindow(window_);
  EXPECT_EQ(pieces_[0].colour[3], 0);
  EXPECT_EQ(pieces_[1].colour[3], 0);
}

// The alpha of 64 is the window's own under either colour set; only red, green and blue are
// swapped.
TEST_F(SubmenuWindowTest, AGlowingWindowTakesColourSetBUnlessItsOrnamentsHaveAStyle) {
  window_->glow_phase = 2;
  window_->alpha = 64;
  SubmenuDrawWindow(window_);
  EXPECT_EQ(pieces_[0].colour, std::vector<i32>({40, 50, 60, 64}));

  pieces_.clear();
  window_->ornament_style = 1;
  SubmenuDrawWindow(window_);
  EXPECT_EQ(pieces_[0].colour, std::vector<i32>({10, 20, 30, 64}));
}

TEST_F(SubmenuWindowTest, ANewHeldOrEmptyWindowDrawsNothing) {
  struct Case {
    u8 state, hold;
    double width, height;
  };
  // Negative zero has a sign bit set and 1e-39 lies below the smallest normal single, about
  // 1.18e-38, so a test for all-zero bits would let both through.
  const Case cases[] = {
      {0, 0, 200, 80}, {1, 3, 200, 80},  {2, 0, 0, 80},
      {2, 0, 200, 0},  {2, 0, -0.0, 80}, {2, 0, 1e-39, 80},  // a denormal counts as zero
  };
  for (const Case& c : cases) {
    window_->state = c.state, window_->hold = c.hold;
    window_->width = GuestFloat(c.width), window_->height = GuestFloat(c.height);
    SubmenuDrawWindow(window_);
  }
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(Packet2dBufferIndex.Load(), 1);
  // The buffer is still blank, so the early exit comes before the first word is written.
  EXPECT_EQ(Words(0), std::vector<u32>({0, 0, 0, 0}));

  window_->hold = 3;  // the hold keeps back only an opening window
  window_->width = 200.0f;
  SubmenuDrawWindow(window_);
  EXPECT_EQ(sends_->size(), 1u);
}

// With ornament style 1 the same four corner sprites are drawn twice in one packet, under alpha
// register 0x42 and then 0x48. A pass takes 96 + 4 * 96 = 480 bytes, which is where the second
// begins. Corners are 28 units square, placed 12 units outside the left and top edges and 20 units
// back from the right and bottom ones: 100 + 200 - 20 = 280.
TEST_F(SubmenuWindowTest, CornersAreTakenOutAndAddedBackInTwoPasses) {
  window_->ornaments = 1, window_->ornament_style = 1;
  window_->glow = 128.0f;
  SubmenuDrawWindowCorners(window_);
  EXPECT_EQ(start().As<u64>(32)[0], 0x42u);
  EXPECT_EQ(start().As<u64>(64)[0], 0x8007910621312B40u);
  EXPECT_EQ(Words(80), std::vector<u32>({0x8008, 0x30AB4000, 0x513, 0}));
  EXPECT_EQ(start().As<u64>(480 + 32)[0], 0x48u);
  EXPECT_EQ(Words(480 + 80), std::vector<u32>({0x8008, 0x30AB4000, 0x513, 0}));
  const std::vector<i32> shade{255, 255, 255, 64}, tint{255, 200, 160, 128};
  ASSERT_EQ(pieces_.size(), 8u);
  EXPECT_EQ(pieces_[0], (Piece{96, 0x498760, shade, {88, 38, 28, 28, 0}}));
  EXPECT_EQ(pieces_[3], (Piece{384, 0x4987C0, shade, {280, 110, 28, 28, 0}}));
  EXPECT_EQ(pieces_[4], (Piece{576, 0x498760, tint, {88, 38, 28, 28, 0}}));
  EXPECT_EQ(pieces_[5].box, std::vector<float>({280, 38, 28, 28, 0}));
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(960));
}

// Without an ornament style, nine sprites form a band 8 units wide and centred on the edge: the
// top strip covers y 46 to 54 around 50. The strips and the middle are 8 units shorter than the
// window, 200 - 8 = 192, which leaves room for the 8 by 8 corners. Nine sprites count 18 vertices,
// or 0x12.
TEST_F(SubmenuWindowTest, TheGlowBandLiesAcrossTheWindowsEdge) {
  window_->ornaments = 1;
  window_->glow = 0.5f;  // an alpha of 0, still sent
  SubmenuDrawWindowCorners(window_);
  EXPECT_EQ(start().As<u64>(32)[0], 0x48u);
  EXPECT_EQ(Words(80)[0], 0x8012u);
  const std::vector<i32> tint{255, 160, 128, 0};
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, 0x498240, tint, {104, 46, 192, 8, 0}},
                                   Piece{192, 0x498260, tint, {104, 126, 192, 8, 0}},
                                   Piece{288, 0x498280, tint, {96, 54, 8, 72, 0}},
                                   Piece{384, 0x4982A0, tint, {296, 54, 8, 72, 0}},
                                   Piece{480, 0x4982C0, tint, {96, 46, 8, 8, 0}},
                                   Piece{576, 0x4982E0, tint, {296, 46, 8, 8, 0}},
                                   Piece{672, 0x498300, tint, {96, 126, 8, 8, 0}},
                                   Piece{768, 0x498320, tint, {296, 126, 8, 8, 0}},
                                   Piece{864, 0x498340, tint, {104, 54, 192, 72, 0}}));
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(960));
}

// An opening window must have settled and have no hold left, while a closing one shows its
// ornaments whatever its hold. Other states draw none, even when settled.
TEST_F(SubmenuWindowTest, OrnamentsShowOnlyOnASettledOrClosingWindow) {
  struct Case {
    u8 state, settled, hold, ornaments;
    bool drawn;
  };
  const Case cases[] = {
      {0, 1, 0, 1, false}, {1, 1, 2, 1, false}, {1, 0, 0, 1, false}, {1, 1, 0, 1, true},
      {2, 0, 3, 1, true},  {3, 1, 0, 1, false}, {2, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    window_->state = c.state, window_->settled = c.settled, window_->hold = c.hold;
    window_->ornaments = c.ornaments;
    // Sends add up over the cases, so the difference is what this case sent.
    const size_t before = sends_->size();
    SubmenuDrawWindowCorners(window_);
    EXPECT_EQ(sends_->size() - before, c.drawn ? 1u : 0u)
        << int{c.state} << int{c.settled} << int{c.hold} << int{c.ornaments};
  }
}

}  // namespace
}  // namespace lifted
