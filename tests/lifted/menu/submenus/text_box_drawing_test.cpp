/*
 * Checks how a submenu text box turns into a graphics packet, caption strings and corner marks.
 * The first fixture plants depths, colours and a closing box, and records string and icon calls
 * beside the sprites in pieces_ and the sends in sends_. Its tests change a few box fields, call
 * SubmenuDrawTextBox and compare packet words, sprites and calls. The second fixture drives
 * SubmenuDrawTextBoxMarks, where a message record chooses which marks pulse. In both, the box's
 * state, delay and size decide whether anything is drawn.
 */
#include <string>

#include "lifted/menu/submenus/packets.h"
#include "lifted/menu/submenus/routines.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

class TextBoxDrawingTest : public SubmenuPacketTest {
 protected:
  TextBoxDrawingTest() {
    // The three depths differ, so the last number of a recorded sprite or string tells which part
    // of the box it belongs to.
    TextBoxHeaderDepth = GuestFloat(3.0);
    TextBoxBodyDepth = GuestFloat(4.0);
    TextBoxCaptionDepth = GuestFloat(5.0);
    TextBoxCaptionColour[0] = 70, TextBoxCaptionColour[1] = 80, TextBoxCaptionColour[2] = 90;
    // The text and the fourth colour word, the alpha, are read out of guest memory during the
    // call, so later writes there cannot change what a test compares.
    Stub(SubmenuDrawString,
         [this](Ptr<char> text, i32 limit, i32 pass, Ptr<void> colour, F32 x, F32 y, F32 depth) {
           strings_.push_back({HostString(text), limit, pass, colour.As<i32>()[3], HostFloat(x),
                               HostFloat(y), HostFloat(depth)});
           return 0;
         });
    icons_ = &Stub(SubmenuDrawIcon);

    box_->state = kSubmenuClosing;
    // The drawn rectangle and the target rectangle differ in all four values, so a result near x
    // 100 or near x 40 shows which one a drawing step used.
    box_->x = 100.0f, box_->y = 200.0f, box_->width = 300.0f, box_->height = 150.0f;
    box_->target_x = 40.0f, box_->target_y = 90.0f;
    box_->target_width = 500.0f, box_->target_height = 300.0f;
    box_->header_height = 16.0f;
    box_->header_red = 5, box_->header_green = 125, box_->header_blue = 150, box_->alpha = 128;
    box_->body_red = 2, box_->body_green = 99, box_->body_blue = 119;
    PlantString(box_->caption, "STATUS");
  }

  // The defaulted equality lets a matcher compare a whole recorded call at once, with positions
  // compared exactly.
  struct Text {
    std::string text;
    i32 limit, pass, alpha;
    float x, y, depth;
    friend bool operator==(const Text&, const Text&) = default;
  };

  const Ptr<SubmenuTextBox> box_ = New<SubmenuTextBox>();
  std::vector<Text> strings_;
  const Calls<i32, F32, F32, F32>* icons_ = nullptr;
};

// The bands split the box at y 216, which is 200 plus the header height of 16. The header has a
// top edge but no bottom edge, and the body a bottom edge but no top. The edges are one unit
// thick, so the right one starts at 100 + 300 - 1 = 399 and the body's sides are 150 - 16 - 1 =
// 133 high.
TEST_F(TextBoxDrawingTest, TheHeaderBandAndTheBodyBandMakeOnePacketOfEightSprites) {
  box_->settled = 1;  // closed: drawn opaque
  SubmenuDrawTextBox(box_);
  EXPECT_THAT(
      DecodeGif(start(), 5),
      ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x46),
                  Writes(gs::Reg::kTex1_1, 0), Writes(gs::Reg::kTex0_1, 0x8007908621412A40)));
  // The low bits of the first word count vertices, two for a sprite: 8 sprites give 16, or 0x10.
  // The 0x8000 bit marks the end of the packet.
  EXPECT_EQ(Words(80), std::vector<u32>({0x8010, 0x308B4000, 0x513, 0}));
  const std::vector<i32> header{5, 125, 150, 128}, body{2, 99, 119, 128};
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, kTop, header, {100, 200, 300, 1, 3}},
                                   Piece{192, kLeft, header, {100, 201, 1, 15, 3}},
                                   Piece{288, kRight, header, {399, 201, 1, 15, 3}},
                                   Piece{384, kFill, header, {101, 201, 298, 15, 3}},
                                   Piece{480, kBottom, body, {100, 349, 300, 1, 4}},
                                   Piece{576, kLeft, body, {100, 216, 1, 133, 4}},
                                   Piece{672, kRight, body, {399, 216, 1, 133, 4}},
                                   Piece{768, kFill, body, {101, 216, 298, 133, 4}}));
  ASSERT_EQ(sends_->size(), 1u);
  // The send receives the end of the packet, not its start: 96 bytes of state and tags, then 8
  // sprites of 96 bytes, make 864.
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(864));
}

// A box of height 10 ends inside its 16-unit header, so the header is cut to the box and no body
// follows; its fill is 10 - 1 = 9 high. A header of one unit still yields its four sprites, with
// sides of height 0, but they take the body's colour.
TEST_F(TextBoxDrawingTest, AShortBoxIsAllHeaderAndAHeaderOfOneIsAllBody) {
  box_->height = 10.0f;
  SubmenuDrawTextBox(box_);
  EXPECT_EQ(Words(80)[0], 0x8008u);
  ASSERT_EQ(pieces_.size(), 4u);
  EXPECT_EQ(pieces_[3].box, std::vector<float>({101, 201, 298, 9, 3}));
  EXPECT_EQ(pieces_[0].colour[0], 5);

  pieces_.clear();
  box_->height = 150.0f;
  box_->header_height = 1.0f;
  SubmenuDrawTextBox(box_);
  ASSERT_EQ(pieces_.size(), 8u);
  EXPECT_EQ(pieces_[1].box, std::vector<float>({100, 201, 1, 0, 3}));
  for (const Piece& piece : pieces_) EXPECT_EQ(piece.colour[0], 2);
}

// The vertex count and the end address must both follow the bands that were really written, or the
// tag would claim more data than the packet holds. Four sprites give 8 vertices.
TEST_F(TextBoxDrawingTest, ASpriteTagCountsOnlyTheBandsDrawn) {
  box_->header_height = -4.0f;  // no header band: only the body's four sprites follow
  SubmenuDrawTextBox(box_);
  EXPECT_EQ(pieces_.size(), 4u);
  EXPECT_EQ(Words(80)[0], 0x8008u);
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(96 + 4 * 96));
}

// Blending shows in two places that must agree: the alpha register value and one bit of the prim
// word, set in 0x30AB4000 and clear in 0x308B4000. Translucence also scales the frame's alpha, 128
// * 2 / 3 = 85.33, truncated to 85.
TEST_F(TextBoxDrawingTest, AnAnimationBlendsAdditivelyAndTranslucenceNormallyAtTwoThirds) {
  struct Case {
    u8 state, settled, translucent;
    u64 alpha_register;
    u32 prim_word;
    i32 frame_alpha;
    size_t captions;
  };
  const Case cases[] = {
      {1, 0, 0, 0x48, 0x30AB4000, 128, 0},  // opening: no caption yet
      {1, 3, 0, 0x46, 0x308B4000, 128, 2},
      {1, 3, 1, 0x44, 0x30AB4000, 85, 2},
      {3, 1, 0, 0x46, 0x308B4000, 128, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.state} * 100 + c.settled * 10 + c.translucent);
    pieces_.clear(), strings_.clear();
    box_->state = c.state, box_->settled = c.settled, box_->translucent = c.translucent;
    SubmenuDrawTextBox(box_);
    EXPECT_EQ(start().As<u64>(32)[0], c.alpha_register);
    EXPECT_EQ(Words(80)[1], c.prim_word);
    EXPECT_EQ(pieces_[7].colour[3], c.frame_alpha);
    ASSERT_EQ(strings_.size(), c.captions);
    if (c.captions != 0) EXPECT_EQ(strings_[1].alpha, 128);  // the caption's own alpha
    // A sent packet moves the index to the other half of the buffer, so it is put back for the
    // next case to land where start() reads.
    Packet2dBufferIndex = 1;
  }
}

// The caption goes out twice, first one unit right and down at (49, 96), then at (48, 95), which
// is the target corner plus (8, 5). Left marks stand at 40 - 20 = 20 and the right one at 40 + 500
// = 540; the upper row is at 90 + 8 = 98 and the lower at 90 + 300 - 24 = 366.
TEST_F(TextBoxDrawingTest, AnOpenBoxsCaptionAndMarksStandAtItsTarget) {
  box_->settled = 1;
  box_->mark_top_left = 1, box_->mark_bottom_left = 1, box_->mark_bottom_right = 1;
  SubmenuDrawTextBox(box_);
  EXPECT_THAT(strings_, ElementsAre(Text{"STATUS", 255, 1, 128, 49, 96, 5},
                                    Text{"STATUS", 255, 0, 128, 48, 95, 5}));
  EXPECT_THAT(*icons_, ElementsAre(FieldsAre(0, F32(20.0f), F32(98.0f), F32(5.0f)),
                                   FieldsAre(1, F32(20.0f), F32(366.0f), F32(5.0f)),
                                   FieldsAre(4, F32(540.0f), F32(366.0f), F32(5.0f))));
  EXPECT_EQ(StubCallNames().back(), "SubmenuDrawIcon");
}

TEST_F(TextBoxDrawingTest, ANewDelayedOrEmptyBoxDrawsNothing) {
  struct Case {
    u8 state, delay;
    double width, height;
  };
  const Case cases[] = {{0, 0, 300, 150}, {1, 2, 300, 150}, {2, 0, 0, 150}, {2, 0, 300, 0}};
  for (const Case& c : cases) {
    box_->state = c.state, box_->delay = c.delay;
    box_->width = GuestFloat(c.width), box_->height = GuestFloat(c.height);
    SubmenuDrawTextBox(box_);
  }
  EXPECT_TRUE(stub_calls().empty());
  // An unchanged index shows that no half of the buffer was used up.
  EXPECT_EQ(Packet2dBufferIndex.Load(), 1);

  box_->height = 150.0f;  // a closing box is drawn through its delay
  SubmenuDrawTextBox(box_);
  EXPECT_EQ(sends_->size(), 1u);
}

// Here the box is open and at its target, so a test has to change a field to hold the marks back.
class TextBoxMarksTest : public GameTest {
 protected:
  TextBoxMarksTest() {
    PlantFloats(TextBoxMarkDepths, {1, 2, 3});
    box_->state = kSubmenuOpening, box_->settled = 1;
    box_->width = 200.0f, box_->height = 80.0f;
    box_->target_x = 100.0f, box_->target_y = 50.0f;
    box_->target_width = 200.0f, box_->target_height = 80.0f;
    box_->mark_top_left = 1, box_->mark_bottom_left = 1, box_->mark_bottom_right = 1;
    message_->pulse = 99.5f;
  }

  const Ptr<SubmenuTextBox> box_ = New<SubmenuTextBox>();
  const Ptr<SubmenuMessageRecord> message_ = NewBytes(0x50).As<SubmenuMessageRecord>();
  const Calls<i32, F32, F32, F32, F32>& marks_ = Stub(SubmenuDrawIconAnchored);
};

TEST_F(TextBoxMarksTest, TheMarkOfTheLastPageTurnPulsesAndTheOthersAreDim) {
  message_->page_turn = 2;
  SubmenuDrawTextBoxMarks(box_, message_);
  EXPECT_THAT(marks_, ElementsAre(FieldsAre(0, F32(80.0f), F32(58.0f), F32(1.0f), F32(28.0f)),
                                  FieldsAre(1, F32(80.0f), F32(106.0f), F32(2.0f), F32(99.5f)),
                                  FieldsAre(4, F32(300.0f), F32(106.0f), F32(3.0f), F32(28.0f))));
  EXPECT_THAT(stub_calls(),
              ElementsAre(FieldsAre(0x293C08u, "SubmenuDrawIconAnchored", 0x28FB38u),
                          FieldsAre(0x293C08u, "SubmenuDrawIconAnchored", 0x28FB9Cu),
                          FieldsAre(0x293C08u, "SubmenuDrawIconAnchored", 0x28FC0Cu)));
}

// The first call draws three marks with no page turn and all pulse. The second has one mark
// switched off and a turn of 4, which matches none, so the remaining two are dim.
TEST_F(TextBoxMarksTest, NoTurnLightsEveryMarkAndATurnAboveThreeNone) {
  SubmenuDrawTextBoxMarks(box_, message_);
  message_->page_turn = 4;
  box_->mark_top_left = 0;
  SubmenuDrawTextBoxMarks(box_, message_);
  std::vector<float> alphas;
  for (const auto& mark : marks_) alphas.push_back(HostFloat(std::get<4>(mark)));
  EXPECT_EQ(alphas, std::vector<float>({99.5f, 99.5f, 99.5f, 28.0f, 28.0f}));
}

// An opening box needs its delay at zero and a settled count above zero. The last case shows that
// a closing box draws its marks even with a delay left.
TEST_F(TextBoxMarksTest, MarksWaitForTheBoxToOpen) {
  struct Case {
    u8 state, delay, settled;
    double width, height;
    size_t marks;
  };
  const Case cases[] = {
      {0, 0, 1, 200, 80, 0}, {1, 1, 1, 200, 80, 0}, {1, 0, 0, 200, 80, 0},
      {1, 0, 1, 0, 80, 0},   {1, 0, 1, 200, 0, 0},  {2, 1, 1, 200, 80, 3},
  };
  // The recorder keeps the calls of earlier cases, so each case is judged by the growth since the
  // one before.
  size_t before = 0;
  for (const Case& c : cases) {
    box_->state = c.state, box_->delay = c.delay, box_->settled = c.settled;
    box_->width = GuestFloat(c.width), box_->height = GuestFloat(c.height);
    SubmenuDrawTextBoxMarks(box_, message_);
    EXPECT_EQ(marks_.size() - before, c.marks) << int{c.state} << int{c.delay} << int{c.settled};
    before = marks_.size();
  }
}

}  // namespace
}  // namespace lifted
