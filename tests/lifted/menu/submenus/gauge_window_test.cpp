/*
 * Checks how the gauge window moves from one update to the next and what it draws. The first
 * fixture replaces the two approach routines with plain arithmetic, so that corners, sizes and
 * alpha can be worked out by hand. The second places a window at rest and records the packets,
 * sprites and labels of a draw. The state, settled and delay fields link the two halves: updates
 * change them, and drawing reads them to decide whether the window and its marks appear.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "lifted/menu/submenus/packets.h"
#include "lifted/menu/submenus/routines.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

class GaugeWindowTest : public GameTest {
 protected:
  GaugeWindowTest() {
    // Returns -1 if the value was already there, 1 if this step reaches the target and 0 if some
    // way is left. From 110 towards 100 by 10 the step covers the rest, so the value lands on 100
    // and the result is 1.
    Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
      const float v = HostFloat(*value), t = HostFloat(target), s = HostFloat(step);
      if (v == t) return -1;
      const float d = t - v;
      const bool lands = d >= 0 ? s >= d : s >= -d;
      *value = GuestFloat(lands ? t : d >= 0 ? v + s : v - s);
      return lands ? 1 : 0;
    });
    // Moves by the least step alone and stops on the target, so a shown count of 0 reaches 5 by
    // way of 2 and 4.
    Stub(ApproachWordPercent, [](i64 target, Ptr<i32> value, i64, i64 least) {
      const i64 v = *value;
      *value = static_cast<i32>(std::abs(target - v) <= least ? target
                                : target > v                  ? v + least
                                                              : v - least);
      return 0;
    });
    // The two limits of 1000 are wider than the distances here, so the marks count from the first
    // update.
    PlantFloats(&GaugeCountLimitWide, {1000, 1000, 0.25, 2, 32});
    // Set before the init, so that a test can show that the init leaves it alone.
    window_->closing_frames = 7;
    SubmenuInitGaugeWindow(window_, 5, 4, Label("SHIELD"), 100.0f, 200.0f, 120.0f, 40.0f);
  }

  Ptr<char> Label(const std::string& text) {
    const Ptr<char> label = NewBytes(64).As<char>();
    PlantString(label, text);
    return label;
  }

  // The corner, size and alpha after one update.
  std::vector<float> Update() {
    SubmenuUpdateGaugeWindow(window_);
    std::vector<float> frame = HostFloats(window_, 4);
    frame.push_back(static_cast<float>(window_->colour->a.Load()));
    EXPECT_EQ(window_->mark_colour->a.Load(), window_->colour->a.Load());
    return frame;
  }

  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << i;
  }

  const Ptr<GaugeWindow> window_ = New<GaugeWindow>();
};

TEST_F(GaugeWindowTest, InitStoresTheTargetColoursAndLabelAndLeavesTheWindowNew) {
  EXPECT_EQ(window_->state.Load(), kSubmenuNew);
  EXPECT_EQ(window_->count.Load(), 5);
  EXPECT_EQ(window_->group.Load(), 4);
  EXPECT_EQ(HostString(window_->label), "SHIELD");
  const Ptr<i32> c = window_->colour.As<i32>();
  EXPECT_EQ(std::vector<i32>({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}),
            std::vector<i32>({5, 99, 119, 128, 211, 148, 76, 128}));
  EXPECT_EQ(window_->closing_frames.Load(), 7);

  // A label longer than its field is cut, and the colours behind it stay.
  SubmenuInitGaugeWindow(window_, 5, 4, Label(std::string(40, 'A')), 100.0f, 200.0f, 120.0f, 40.0f);
  // The field holds 31 characters and a terminator; a copy of all 40 would run on into the
  // colours.
  EXPECT_EQ(HostString(window_->label), std::string(31, 'A'));
  EXPECT_EQ(window_->colour->r.Load(), 5);
  EXPECT_EQ(window_->colour->a.Load(), 128);
}

TEST_F(GaugeWindowTest, AWindowOpensInSixStepsWhileTheMarksCountUp) {
  // The width gains 20 a time while the left edge moves out by 10, keeping the middle at 160. The
  // height overshoots: at the updates checked before arrival, update n stands 100/n above the
  // target height and its top 50/n above the target, keeping the middle at 220. Update 4 gives 40
  // + 25 = 65 and 200 - 12.5 = 187.5. Alpha gains 25 a time up to 128.
  ExpectNear(Update(), {150, 150, 20, 140, 25});
  EXPECT_EQ(window_->state.Load(), kSubmenuOpening);
  EXPECT_EQ(window_->opening_step.Load(), F32(10.0f));
  EXPECT_EQ(window_->overshoot_numerator.Load(), F32(500.0f));
  EXPECT_EQ(window_->overshoot.Load(), F32(50.0f));
  EXPECT_EQ(window_->shown.Load(), 2);
  ExpectNear(Update(), {140, 175, 40, 90, 50});
  EXPECT_EQ(window_->shown.Load(), 4);
  Update();
  EXPECT_EQ(window_->shown.Load(), 5);
  ExpectNear(Update(), {120, 187.5f, 80, 65, 100});
  ExpectNear(Update(), {110, 190, 100, 60, 125});
  EXPECT_EQ(window_->settled.Load(), 0);
  ExpectNear(Update(), {100, 200, 120, 40, 128});
  // The field is 0 while the window moves, 1 on the update that arrives and 2 on the next.
  EXPECT_EQ(window_->settled.Load(), 1);
  Update();
  EXPECT_EQ(window_->settled.Load(), 2);
  EXPECT_EQ(window_->shown.Load(), 5);

  // A delay holds the count too.
  window_->delay = 2, window_->count = -3;
  // The delay uses up these two updates; the third takes the count from 5 towards -3, as far as 3.
  Update(), Update();
  EXPECT_EQ(window_->shown.Load(), 5);
  EXPECT_EQ(window_->settled.Load(), 2);
  Update();
  EXPECT_EQ(window_->shown.Load(), 3);
}

TEST_F(GaugeWindowTest, TheCountWaitsForTheWidthToComeWithinItsLimit) {
  // A width still too small is held to the second limit: 40 short is outside 30, so nothing
  // counts, and 20 short is inside.
  PlantFloats(&GaugeCountLimitWide, {1, 30});  // wide, narrow
  for (int i = 0; i < 4; ++i) Update();        // 100, 80, 60 and 40 short
  EXPECT_EQ(window_->shown.Load(), 0);
  Update();  // 20 short
  EXPECT_EQ(window_->shown.Load(), 2);
  Update();  // arrived
  EXPECT_EQ(window_->shown.Load(), 4);
  window_->width = 121.0f;  // 1 over: not strictly within 1
  SubmenuUpdateGaugeWindow(window_);
  EXPECT_EQ(window_->shown.Load(), 4);
  EXPECT_EQ(window_->settled.Load(), 0);
}

TEST_F(GaugeWindowTest, AClosingWindowSinksWidensAndFadesInFourUpdates) {
  for (int i = 0; i < 6; ++i) SubmenuUpdateGaugeWindow(window_);
  window_->state = kSubmenuClosing;
  // The top sinks by 2, 4, 6 and 8 while the height loses twice as much, so the middle stays at
  // 220 until 40 - 4 - 8 - 12 - 16 = 0. The width grows by 2, 6.5, 14.5 and 27 about the middle at
  // 160, and alpha loses 32 a time.
  ExpectNear(Update(), {99, 202, 122, 36, 96});
  EXPECT_EQ(window_->settled.Load(), 0);
  // The 7 planted at the start does not carry over into the closing.
  EXPECT_EQ(window_->closing_frames.Load(), 1);
  ExpectNear(Update(), {95.75f, 206, 128.5f, 28, 64});
  ExpectNear(Update(), {88.5f, 212, 143, 16, 32});
  ExpectNear(Update(), {75, 220, 170, 0, 0});
  EXPECT_EQ(window_->settled.Load(), 1);
  ExpectNear(Update(), {75, 220, 170, 0, 0});
  EXPECT_EQ(window_->settled.Load(), 2);
  EXPECT_EQ(stub_calls().back().return_address, 0x2920B0u);

  window_->state = 3, window_->delay = 4;  // inert
  Update();
  EXPECT_EQ(window_->delay.Load(), 4);
}

// Draws a window placed by hand, with no update run, so the layout does not rest on the animation.
// The depths run from 1 to 8 and the two colours differ in alpha, so a piece shows which depth and
// colour it took.
class GaugeDrawingTest : public SubmenuPacketTest {
 protected:
  GaugeDrawingTest() {
    PlantFloats(GaugeDepths, {1, 2, 3, 4, 5, 6, 7, 8});
    TextBoxCaptionColour[0] = 70, TextBoxCaptionColour[1] = 80, TextBoxCaptionColour[2] = 90;
    Sprite(GaugeWindowSprites->bar_base, 6, 4, 0);
    Sprite(GaugeWindowSprites->bar_middle, 6, 1, 0);
    Sprite(GaugeWindowSprites->bar_top, 6, 3, 0);
    Sprite(GaugeWindowSprites->large_mark, 12, 6, 5);
    Sprite(GaugeWindowSprites->large_mark_of_twenty, 14, 6, 5);
    Sprite(GaugeWindowSprites->small_mark, 12, 5, 7);
    Sprite(GaugeWindowSprites->ramp_mark, 12, 5, 7);
    // Each packet's head as it is sent.
    Stub(Submenu2DGifPath3, [this](Ptr<void>) {
      // The head must be read before the index flips, since the index then names the other buffer.
      const Ptr<u64> head = Packet2dBuffers[Packet2dBufferIndex].Load().As<u64>();
      heads_.push_back({head[4], head[10]});
      Packet2dBufferIndex = Packet2dBufferIndex == 0 ? 1 : 0;
    });
    Stub(SubmenuDrawString,
         [this](Ptr<char> text, i32 limit, i32 pass, Ptr<void> colour, F32 x, F32 y, F32 depth) {
           labels_.push_back({HostString(text), limit, pass, colour.As<i32>()[3], HostFloat(x),
                              HostFloat(y), HostFloat(depth)});
           return 0;
         });
    // At rest, with the target bottom at 110.
    window_->state = kSubmenuOpening, window_->settled = 3;
    window_->x = 100.0f, window_->y = 70.0f, window_->width = 120.0f, window_->height = 40.0f;
    window_->target_x = 100.0f, window_->target_y = 70.0f;
    window_->target_width = 120.0f, window_->target_height = 40.0f;
    PlantString(window_->label, "SHIELD");
    window_->colour->r = 5, window_->colour->g = 99, window_->colour->b = 119;
    window_->colour->a = 128;
    window_->mark_colour->r = 211, window_->mark_colour->g = 148, window_->mark_colour->b = 76;
    window_->mark_colour->a = 100;
    // 12 in groups of 5 makes two full groups and two units over, so both kinds of mark are drawn.
    window_->group = 5, window_->shown = 12;
  }

  // The last argument goes into anchor_x, which sets the distance between marks: 5 for the large
  // ones, 7 for the small and ramp ones.
  static void Sprite(Ptr<SubmenuSpriteDef> sprite, i32 width, i32 height, i32 step) {
    sprite->width = width, sprite->height = height, sprite->anchor_x = step;
  }

  // The tops of the marks drawn with `sprite`, in order.
  std::vector<float> Tops(Ptr<SubmenuSpriteDef> sprite) const {
    std::vector<float> tops;
    for (const Piece& piece : pieces_) {
      if (piece.sprite == sprite.address) tops.push_back(piece.box[1]);
    }
    return tops;
  }

  std::vector<u32> Sends() const {
    std::vector<u32> returns;
    for (const StubCall& call : stub_calls()) {
      if (call.name == "Submenu2DGifPath3") returns.push_back(call.return_address);
    }
    return returns;
  }

  struct Text {
    std::string text;
    i32 limit, pass, alpha;
    float x, y, depth;
    friend bool operator==(const Text&, const Text&) = default;
  };

  const Ptr<GaugeWindow> window_ = New<GaugeWindow>();
  std::vector<Text> labels_;
  // The doublewords at +32 and +80: the frame packet's ALPHA_1 and sprite tag.
  std::vector<std::vector<u64>> heads_;
};

TEST_F(GaugeDrawingTest, AWindowAtRestIsItsBoxColumnLabelBarAndMarks) {
  SubmenuDrawGaugeWindow(window_);
  const std::vector<i32> box{5, 99, 119, 128};
  ASSERT_GE(pieces_.size(), 10u);
  // The box is 14 high, from 96 to the target bottom of 110, with its right edge at 100 + 120 - 1
  // = 219. The last three pieces stack into the bar, 3, 22 and 4 high, from 80 to 109.
  EXPECT_EQ(std::vector<Piece>(pieces_.begin(), pieces_.begin() + 10),
            (std::vector<Piece>{Piece{96, kTop, box, {100, 96, 96, 1, 1}},
                                Piece{192, kBottom, box, {100, 109, 120, 1, 1}},
                                Piece{288, kLeft, box, {100, 97, 1, 12, 1}},
                                Piece{384, kRight, box, {219, 97, 1, 12, 1}},
                                Piece{480, kFill, box, {101, 97, 118, 12, 2}},
                                Piece{48, 0x498620, box, {196, 70, 23, 16, 3}},
                                Piece{144, 0x498640, box, {196, 86, 23, 11, 3}},
                                Piece{64, 0x498720, {0, 0, 0, 25}, {211, 105, 6, 4, 3}},
                                Piece{160, 0x498700, {0, 0, 0, 25}, {211, 83, 6, 22, 5}},
                                Piece{256, 0x4986E0, {0, 0, 0, 25}, {211, 80, 6, 3, 5}}}));
  EXPECT_THAT(labels_, ElementsAre(Text{"SHIELD", 255, 1, 128, 109, 100, 4},
                                   Text{"SHIELD", 255, 0, 128, 108, 99, 4}));
  // Two full groups as large marks, the two units left as small ones.
  EXPECT_EQ(Tops(GaugeWindowSprites->large_mark), std::vector<float>({101, 96}));
  // A unit is two small marks 7 apart, so two units give four.
  EXPECT_EQ(Tops(GaugeWindowSprites->small_mark), std::vector<float>({94, 87, 80, 73}));
  EXPECT_EQ(pieces_.back().colour, std::vector<i32>({211, 148, 76, 100}));
  EXPECT_EQ(pieces_.back().box[0], 201.0f);  // right of the column, by the large mark's width
  // Four sends come before the marks, and 0x292B94 then appears once for each small mark.
  EXPECT_EQ(Sends(), std::vector<u32>({0x292408, 0x2925BC, 0x292800, 0x29287C, 0x2929FC, 0x292B94,
                                       0x292B94, 0x292B94, 0x292B94}));

  EXPECT_EQ(heads_.at(0), std::vector<u64>({0x46, 0x308B40000000800A}));
}

TEST_F(GaugeDrawingTest, SmallMarksLeaveAGapForTheLastUnitOfAGroup) {
  struct Case {
    i32 shown;
    std::vector<float> large, small;
  };
  // Of 10 in groups of 5, the first group becomes a large mark and the second is shown as four
  // units, eight small marks from 99 to 50, with no marks for its fifth.
  const Case cases[] = {
      {10, {101}, {99, 92, 85, 78, 71, 64, 57, 50}},
      {1, {}, {104, 97}},
      {0, {}, {107, 100, 93, 86, 79, 72, 65, 58}},  // a whole group of small marks, and its gap
      {-4, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The pieces gather over successive draws, so those of the case before must go first.
    pieces_.clear();
    window_->shown = c.shown;
    SubmenuDrawGaugeWindow(window_);
    EXPECT_EQ(Tops(GaugeWindowSprites->large_mark), c.large);
    EXPECT_EQ(Tops(GaugeWindowSprites->small_mark), c.small);
  }
}

TEST_F(GaugeDrawingTest, TheRampModeShadesEachMarkAndCapsTheLast) {
  window_->mark_mode = 1, window_->group = 3, window_->shown = 7;
  SubmenuDrawGaugeWindow(window_);
  // 7 in groups of 3 is two full groups and one unit. A unit is two marks, and the third unit of a
  // full group is left as a gap, so the groups start 6 * 7 = 42 apart, at 104, 62 and 20.
  EXPECT_EQ(Tops(GaugeWindowSprites->ramp_mark),
            std::vector<float>({104, 97, 90, 83, 62, 55, 48, 41, 20, 13}));
  const Piece& end = pieces_.back();
  EXPECT_EQ(end.sprite, 0x498660u);
  EXPECT_EQ(end.box, std::vector<float>({201, 13, 12, 5, 8}));
  // The shade moves from the first mark's {68, 154, 128} towards the mark colour, while alpha
  // keeps the mark colour's 100.
  EXPECT_EQ(end.colour, std::vector<i32>({78, 153, 123, 100}));
  EXPECT_EQ(pieces_[10].colour, std::vector<i32>({68, 154, 128, 100}));
  EXPECT_EQ(Sends().back(), 0x292C18u);
}

TEST_F(GaugeDrawingTest, OnlyAWindowAtRestShowsMarksAndAGroupOfNoUnitsShowsNone) {
  struct Case {
    u8 state, settled, delay;
    size_t sends;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 3, 1, 0},  // new, or held
      {1, 0, 0, 3}, {2, 0, 0, 3},  // opening and closing: no marks
      {3, 0, 0, 9},                // no animation, the delay not looked at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.state} * 10 + c.settled);
    ForgetStubCalls();
    window_->state = c.state, window_->settled = c.settled, window_->delay = c.delay;
    SubmenuDrawGaugeWindow(window_);
    EXPECT_EQ(Sends().size(), c.sends);
  }
  window_->state = 1, window_->settled = 0, window_->delay = 0;
  // Emptied so that index 0 is the frame packet of the next draw; both its doublewords differ from
  // those at rest.
  heads_.clear();
  SubmenuDrawGaugeWindow(window_);
  EXPECT_EQ(heads_.at(0), std::vector<u64>({0x48, 0x30AB40000000800A}));  // additive

  // One settled update is enough to get past the bar, and a group of 0 then ends the drawing
  // before the marks in either mode.
  window_->settled = 1;
  for (const i32 mode : {0, 1}) {
    ForgetStubCalls();
    window_->mark_mode = static_cast<u8>(mode), window_->group = 0;
    SubmenuDrawGaugeWindow(window_);
    EXPECT_EQ(Sends().size(), 4u) << mode;  // up to the register packet
  }
}

}  // namespace
}  // namespace lifted
