/*
 * Runs a list window through opening, choice, answer and folding away, and checks the packets and
 * texts drawn for it. The first fixture drives the window by init and one update per frame, with
 * float stepping and sounds stubbed. The other two skip that path: they write the window's fields
 * directly, draw once and read the packet buffers and recorded pieces. The state and the settled
 * counter are what the updates leave behind and the drawers go by.
 */
#include <gmock/gmock.h>

#include <string>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/packets.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using ::testing::IsEmpty;

constexpr u64 kChange = 0x80, kConfirm = 0x20000000, kCancel = 0x40000000;

class ListWindowTest : public GameTest {
 protected:
  ListWindowTest() {
    // Stands in for the stepping routine with its three results: -1 when the value is already at
    // the target, 1 on the step that lands, 0 on the way. From 0 to 10 by 4 it gives 4, 8 and 10,
    // returning 0, 0 and 1, then -1.
    Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
      const float v = HostFloat(*value), t = HostFloat(target), s = HostFloat(step);
      if (v == t) return -1;
      const float d = t - v;
      // A step that reaches or passes the target lands exactly on it, so a value cannot swing
      // around its target.
      const bool lands = d >= 0 ? s >= d : s >= -d;
      *value = GuestFloat(lands ? t : d >= 0 ? v + s : v - s);
      return lands ? 1 : 0;
    });
    // Both tables are indexed by kind. Kinds 0, 4 and 5 share a colour entry, and kind 1 alone has
    // a sound entry of its own.
    const u32 colours[] = {0x28FCA4, 0x28FCC4, 0x28FD00, 0x28FD20, 0x28FCA4, 0x28FCA4};
    const u32 sounds[] = {0x28FD7C, 0x28FD84, 0x28FD7C, 0x28FD7C, 0x28FD7C, 0x28FD7C};
    for (i32 i = 0; i < 6; ++i) {
      ListWindowColourCases[i] = colours[i], ListWindowSoundCases[i] = sounds[i];
    }
    PlantFloats(&ListWindowWidenFactor, {0.25, 2, 32});
    PlantString(title_, "SAVE");
    PlantString(body_, "Save the game?");
  }

  // The window is 320 by 52 at 280, 56 with a bottom band 20 high. Its shadow has the same size, 4
  // to the right and 6 down, the offsets that Update checks.
  void Init(i64 kind, Ptr<char> body) {
    SubmenuInitListWindow(window_, kind, title_, body, 280.0f, 56.0f, 320.0f, 52.0f, 20.0f, 284.0f,
                          62.0f, 320.0f, 52.0f);
  }

  // The corner, size and alpha after one update with the menu input of that frame.
  std::vector<float> Update(u64 input = 0) {
    // The input has to be in place before the update reads it. Writing it on each call, 0 by
    // default, keeps a button from staying pressed into the next frame.
    MenuInputBlock[0]->all = input;
    SubmenuUpdateListWindow(window_);
    // The record begins with x, y, width and height, so four floats from its start are the box.
    std::vector<float> frame = HostFloats(window_, 4);
    frame.push_back(static_cast<float>(window_->colour->a.Load()));
    EXPECT_EQ(window_->band_colour->a.Load(), window_->colour->a.Load());
    // The shadow keeps its offsets from the target.
    EXPECT_NEAR(HostFloat(window_->shadow->x), HostFloat(window_->x) + 4, 0.001);
    EXPECT_NEAR(HostFloat(window_->shadow->y), HostFloat(window_->y) + 6, 0.001);
    return frame;
  }

  void Open() {
    // Opening takes exactly six updates; with fewer the window is still unsettled and ignores its
    // buttons.
    for (int i = 0; i < 6; ++i) Update();
  }

  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    // The loop indexes both vectors by the size of the first, so a mismatch has to end the helper
    // here.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << i;
  }

  // The log runs through the whole test and a second Init does not empty it, so expected lists
  // include the sounds of earlier windows.
  std::vector<i32> Sounds() const {
    std::vector<i32> sounds;
    for (const auto& call : *sounds_) sounds.push_back(std::get<0>(call));
    return sounds;
  }

  const Ptr<ListWindow> window_ = New<ListWindow>();
  // These are initialised before the constructor's body runs, which already plants texts in them.
  // They have room for the overlong texts of the cutting test.
  const Ptr<char> title_ = NewBytes(64).As<char>(), body_ = NewBytes(512).As<char>();
  const Calls<i32, i32>* sounds_ = &Stub(PlaySoundEffect);
};

TEST_F(ListWindowTest, InitTakesItsKindsColoursAndTextsAndLeavesTheWindowNew) {
  // An odd value that has to survive, showing that Init does not reset this counter.
  window_->settled = 7;
  Init(1, body_);
  EXPECT_EQ(window_->state.Load(), kSubmenuNew);
  EXPECT_EQ(window_->kind.Load(), 1);
  EXPECT_EQ(window_->input_enabled.Load(), 1);
  EXPECT_EQ(window_->opening_sound.Load(), 1);
  EXPECT_EQ(window_->settled.Load(), 7);
  EXPECT_EQ(HostString(window_->title), "SAVE");
  EXPECT_EQ(HostString(window_->body), "Save the game?");
  EXPECT_EQ(HostFloats(window_->shadow.As<void>(0x10), 4), std::vector<float>({284, 62, 320, 52}));
  EXPECT_EQ(HostFloats(&window_->title_band_height, 2), std::vector<float>({16, 20}));
  // Two colours lie back to back, each as red, green, blue and alpha words, so c[3] and c[7] are
  // the alphas.
  const Ptr<i32> c = window_->colour.As<i32>();
  EXPECT_EQ(std::vector<i32>({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}),
            std::vector<i32>({159, 68, 10, 128, 128, 54, 8, 128}));

  // A kind outside the tables keeps the colours; no body is an empty one.
  window_->colour->r = 1;
  Init(-1, nullptr);
  EXPECT_EQ(window_->colour->r.Load(), 1);
  EXPECT_EQ(window_->opening_sound.Load(), 1);
  // The kind is kept as an unsigned byte, so -1 reads back as 255.
  EXPECT_EQ(window_->kind.Load(), 0xFF);
  EXPECT_EQ(HostString(window_->body), "");
  Init(3, body_);
  EXPECT_EQ(window_->colour->r.Load(), 23);
  EXPECT_EQ(window_->opening_sound.Load(), 0);
}

TEST_F(ListWindowTest, TextsLongerThanTheirFieldsAreCut) {
  PlantString(title_, std::string(30, 'T'));
  PlantString(body_, std::string(300, 'b'));
  Init(0, body_);
  // 17 characters and the closing zero take 18 bytes; the body's 215 and its zero take 216.
  EXPECT_EQ(HostString(window_->title), std::string(17, 'T'));
  EXPECT_EQ(window_->pulse.Load(), 0);  // the byte behind the title
  EXPECT_EQ(HostString(window_->body), std::string(215, 'b'));
  EXPECT_EQ(window_->closing_frames.Load(), 0);  // the word behind the body
}

TEST_F(ListWindowTest, AWindowDropsInWithItsSoundAndGlidesToAMovedTarget) {
  Init(1, body_);
  // On frame n of the first five the width is n sixths of 320 around the middle at 440, the height
  // is 52 + 100 / n and y is 56 - 50 / n. Frame 2 gives 102 high at 31. The alpha gains 25 a
  // frame, and the sixth frame sets all of them to their final values.
  ExpectNear(Update(), {440 - 26.67f, 6, 53.33f, 152, 25});
  EXPECT_EQ(Sounds(), std::vector<i32>({1017}));
  ExpectNear(Update(), {440 - 53.33f, 31, 106.67f, 102, 50});
  ExpectNear(Update(), {360, 39.33f, 160, 85.33f, 75});
  ExpectNear(Update(), {440 - 106.67f, 43.5f, 213.33f, 77, 100});
  ExpectNear(Update(), {440 - 133.33f, 46, 266.67f, 72, 125});
  EXPECT_EQ(window_->settled.Load(), 0);
  ExpectNear(Update(), {280, 56, 320, 52, 128});
  EXPECT_EQ(window_->settled.Load(), 1);
  EXPECT_EQ(Sounds().size(), 1u);

  // Window and shadow targets move by the same 10. One update covers 4 of it, from 280 to 284, and
  // settled goes on from 1 to 2.
  window_->target_x = 290.0f;
  window_->shadow->target_x = 294.0f;
  MenuInputBlock[0]->all = 0;
  SubmenuUpdateListWindow(window_);
  EXPECT_EQ(HostFloat(window_->x), 284.0f);
  EXPECT_EQ(window_->settled.Load(), 2);
}

TEST_F(ListWindowTest, AChoiceMovesConfirmsAndCancelsWithItsSounds) {
  Init(1, body_);
  Update(kConfirm);  // no input while opening
  EXPECT_EQ(window_->answer.Load(), kNoAnswer);
  // The ignored press above was already the first opening frame, so five more complete the six.
  for (int i = 0; i < 5; ++i) Update();
  EXPECT_EQ(window_->pulse.Load(), 1);  // the settling frame counts the pulse
  Update(kChange);
  EXPECT_EQ(window_->choice.Load(), 1);
  EXPECT_EQ(window_->pulse.Load(), 50);
  // The change turns choice 1 back to 0 before the confirm reads it, hence the first answer. In
  // the other order it would be the second.
  Update(kChange | kConfirm);  // the change comes first
  EXPECT_EQ(window_->choice.Load(), 0);
  EXPECT_EQ(window_->answer.Load(), kFirstAnswer);
  EXPECT_EQ(window_->state.Load(), kSubmenuClosing);
  EXPECT_EQ(window_->settled.Load(), 0);
  EXPECT_EQ(Sounds(), std::vector<i32>({1017, 1001, 1001, 1002}));
  Update();
  EXPECT_EQ(window_->answer.Load(), kNoAnswer);  // for one update only

  Init(1, body_);
  Open();
  // With both buttons down the confirm is handled first and the cancel after it: both sounds play,
  // from 0x2901C4 and then 0x29020C, and the cancel's answer is the one that stays.
  Update(kConfirm | kCancel);
  EXPECT_EQ(window_->answer.Load(), kSecondAnswer);
  EXPECT_EQ(Sounds().back(), 1003);
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) {
    // The float stepping is stubbed too and shares this log, so the sound calls are picked out by
    // name.
    if (call.name == "PlaySoundEffect") returns.push_back(call.return_address);
  }
  EXPECT_EQ(returns, std::vector<u32>(
                         {0x28FEF0, 0x290180, 0x290180, 0x2901C4, 0x28FEF0, 0x2901C4, 0x29020C}));
}

TEST_F(ListWindowTest, AQuestionAnswersSilentlyAndOtherKindsTakeNoInput) {
  Init(4, body_);
  Open();
  Update(kCancel);
  EXPECT_EQ(window_->answer.Load(), kSecondAnswer);
  Init(4, body_);
  Open();
  Update(kConfirm);
  EXPECT_EQ(window_->answer.Load(), kFirstAnswer);
  EXPECT_EQ(Sounds().size(), 0u);  // kind 4 opens without its sound

  Init(2, body_);
  Open();
  Update(kConfirm | kCancel | kChange);
  // An open window keeps the opening state; a settled counter above 0 is what tells it from one
  // still moving.
  EXPECT_EQ(window_->state.Load(), kSubmenuOpening);
  // Kind 3 does take a confirm, as the folding test shows, so here it is the cleared flag alone
  // that blocks the answer.
  window_->input_enabled = 0, window_->kind = 3;
  Update(kConfirm);
  EXPECT_EQ(window_->answer.Load(), kNoAnswer);
}

TEST_F(ListWindowTest, AnAnsweredWindowFoldsAwayAndItsShadowWithIt) {
  Init(3, body_);
  Open();
  Update(kConfirm);
  // The window widens about its middle while it flattens: 279 + 322 / 2 and 255 + 370 / 2 are both
  // 440. The alpha loses 32 a frame and reaches 0 on the fourth. Update checks the shadow's
  // offsets on each of these frames.
  ExpectNear(Update(), {279, 58, 322, 48, 96});
  ExpectNear(Update(), {275.75f, 62, 328.5f, 40, 64});
  ExpectNear(Update(), {268.5f, 68, 343, 28, 32});
  ExpectNear(Update(), {255, 76, 370, 0, 0});
  EXPECT_EQ(window_->settled.Load(), 1);
  EXPECT_EQ(stub_calls().back().return_address, 0x2904A0u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

class ListWindowDrawingTest : public SubmenuPacketTest {
 protected:
  ListWindowDrawingTest() {
    // Distinct depths show which entry a piece took: 1 for the top band, 2 for the bottom line of
    // a two-band window, 3 for the middle, 4 for the bottom band, 5 for the title and 6 for the
    // body.
    PlantFloats(ListWindowDepths, {1, 2, 3, 4, 5, 6});
    TextBoxCaptionColour[0] = 70, TextBoxCaptionColour[1] = 80, TextBoxCaptionColour[2] = 90;
    SubmenuMessageColours[0]->r = 11, SubmenuMessageColours[0]->g = 22;
    SubmenuMessageColours[0]->b = 33;
    // One code address per kind. Kind 4 gets one outside the drawer, which is stubbed below so
    // that the jump there can be seen in the log.
    const u32 places[] = {0x290CF8, 0x290D40, 0x290E58, 0x290DA8, 0xF0000, 0x290CF8};
    for (i32 i = 0; i < 6; ++i) ListWindowPlacementCases[i] = places[i];
    Stub(Fn<void(Ptr<ListWindow>)>(0xF0000));
    // Both text stubs append to the same list, so it also keeps the order of title and body. Words
    // 0 and 3 of the colour are its red and alpha.
    Stub(SubmenuDrawString,
         [this](Ptr<char> text, i32, i32 pass, Ptr<void> colour, F32 x, F32 y, F32 depth) {
           texts_.push_back({HostString(text), pass, colour.As<i32>()[0], colour.As<i32>()[3],
                             HostFloat(x), HostFloat(y), HostFloat(depth)});
           return 0;
         });
    Stub(SubmenuDrawText,
         [this](Ptr<u8> text, i32, i32 pass, Ptr<void> colour, F32 x, F32 y, F32 depth) {
           texts_.push_back({HostString(text.As<char>()), pass, colour.As<i32>()[0],
                             colour.As<i32>()[3], HostFloat(x), HostFloat(y), HostFloat(depth)});
         });
    // A fixed size makes the centred place computable: 280 + (320 - 100) / 2 = 390.
    Stub(SubmenuMeasureText,
         [](Ptr<char>, Ptr<F32> width, Ptr<F32> height) { *width = 100.0f, *height = 24.0f; });
    window_->state = kSubmenuOpening, window_->settled = 3;
    window_->x = 280.0f, window_->y = 56.0f, window_->width = 320.0f, window_->height = 52.0f;
    window_->target_x = 280.0f, window_->target_y = 56.0f;
    window_->target_width = 320.0f, window_->target_height = 52.0f;
    PlantFloats(window_->shadow, {284, 62, 320, 52});
    window_->title_band_height = 16.0f, window_->bottom_band_height = 20.0f;
    window_->colour->Set({5, 125, 150}, 128);
    window_->band_colour->Set({2, 99, 119}, 128);
    PlantString(window_->title, "SAVE");
    PlantString(window_->body, "Save the game?");
  }

  struct Text {
    std::string text;
    i32 pass, red, alpha;
    float x, y, depth;
    friend bool operator==(const Text&, const Text&) = default;
  };

  void Draw() {
    pieces_.clear(), texts_.clear(), ForgetStubCalls();
    // From index 1 the first packet of a draw lands at start() and the second in the other half.
    // Without the reset, repeated draws would alternate. The sends are not cleared and add up over
    // a test.
    Packet2dBufferIndex = 1;
    SubmenuDrawListWindow(window_);
  }

  const Ptr<ListWindow> window_ = New<ListWindow>();
  std::vector<Text> texts_;
  const std::vector<i32> bands_{5, 125, 150, 128}, middle_{2, 99, 119, 128};
};

TEST_F(ListWindowDrawingTest, AnOpenWindowIsItsShadowThreeBandsAndItsTexts) {
  Draw();
  // The shadow: a black sprite at half the alpha, its corners in window coordinates.
  EXPECT_THAT(DecodeGif(start(), 3),
              ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x44)));
  const Ptr<u32> shadow = start().As<u32>();
  EXPECT_EQ(std::vector<u32>({shadow[12], shadow[13], shadow[14], shadow[15], shadow[16],
                              shadow[17], shadow[18], shadow[19]}),
            std::vector<u32>({0x8002, 0x20234000, 0x51, 0, 0, 0, 0, 64}));
  // Corners are in sixteenths of a pixel: (37312 - 32192) / 16 = 320 wide, but (31888 - 31472) /
  // 16 = 26 high, half of the window's 52.
  EXPECT_EQ(
      std::vector<u32>({shadow[20], shadow[21], shadow[22], shadow[23], shadow[28], shadow[29]}),
      std::vector<u32>({32192, 31472, 0xFFFFFF, 0, 37312, 31888}));
  ASSERT_EQ(sends_->size(), 2u);
  EXPECT_EQ(std::get<0>((*sends_)[0]), start().As<void>(128));

  // The bands, in the other half.
  EXPECT_EQ(buffers_.As<u32>(80)[0], 0x8016u);
  EXPECT_EQ(buffers_.As<u32>(80)[1], 0x308B4000u);
  // The bands split the height of 52 into 16, 16 and 20, starting at 56, 72 and 88. The right edge
  // is at 280 + 320 - 1 = 599. In the bottom band the left edge stops above the bottom line at
  // 107, while the right edge runs on through that row.
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, kTop, bands_, {280, 56, 320, 1, 1}},
                                   Piece{192, kLeft, bands_, {280, 57, 1, 15, 1}},
                                   Piece{288, kRight, bands_, {599, 57, 1, 15, 1}},
                                   Piece{384, kFill, bands_, {281, 57, 318, 15, 1}},
                                   Piece{480, kLeft, middle_, {280, 72, 1, 16, 3}},
                                   Piece{576, kRight, middle_, {599, 72, 1, 16, 3}},
                                   Piece{672, kFill, middle_, {281, 72, 318, 16, 3}},
                                   Piece{768, kBottom, bands_, {280, 107, 320, 1, 4}},
                                   Piece{864, kLeft, bands_, {280, 88, 1, 19, 4}},
                                   Piece{960, kRight, bands_, {599, 88, 1, 20, 4}},
                                   Piece{1056, kFill, bands_, {281, 88, 318, 19, 4}}));
  EXPECT_EQ(std::get<0>((*sends_)[1]), buffers_.As<void>(96 + 11 * 96));
  // The title is drawn twice, first one pixel right and down in pass 1, then in place in pass 0.
  // The body is drawn once.
  EXPECT_THAT(texts_, ElementsAre(Text{"SAVE", 1, 70, 128, 289, 62, 5},
                                  Text{"SAVE", 0, 70, 128, 288, 61, 5},
                                  Text{"Save the game?", 1, 11, 128, 288, 78, 6}));
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) {
    if (call.name != "SubmenuEmitPrimitive") returns.push_back(call.return_address);
  }
  EXPECT_EQ(returns, std::vector<u32>({0x290734, 0x290C34, 0x290CA4, 0x290CCC, 0x290E20}));
}

TEST_F(ListWindowDrawingTest, TheBandsFollowTheHeightAndTheLookTheAnimation) {
  window_->bottom_band_height = 0.0f;  // two bands, the bottom line in the middle's colour
  Draw();
  ASSERT_EQ(pieces_.size(), 8u);
  // The middle band now takes the remaining 36 rows: edges of 35 and the bottom line at 107.
  EXPECT_EQ(pieces_[4], (Piece{480, kBottom, middle_, {280, 107, 320, 1, 2}}));
  EXPECT_EQ(pieces_[5].box, std::vector<float>({280, 72, 1, 35, 3}));

  window_->title_band_height = 0.0f;  // no top band: the tag counts only the middle's sprites
  Draw();
  ASSERT_EQ(pieces_.size(), 4u);
  EXPECT_EQ(buffers_.As<u32>(80)[0], 0x8008u);
  window_->title_band_height = 16.0f;

  window_->height = 10.0f;  // one band
  Draw();
  ASSERT_EQ(pieces_.size(), 4u);
  EXPECT_EQ(buffers_.As<u32>(80)[0], 0x8008u);
  // The height of 10 is less than the title band's 16, so the band is cut to it: one row of top
  // line and 9 of fill.
  EXPECT_EQ(pieces_[3].box, std::vector<float>({281, 57, 318, 9, 1}));

  window_->settled = 0;  // opening
  PlantFloats(window_->shadow, {284, 62, 0, 52});
  Draw();
  ASSERT_EQ(sends_->size(), 2u + 2 + 2 + 1);  // no shadow: the bands start in the first half
  EXPECT_EQ(start().As<u64>(32)[0], 0x48u);
  // One bit apart from the open window's 0x308B4000, the same bit that sets the blended icon's tag
  // apart from the plain one's.
  EXPECT_EQ(start().As<u32>(80)[1], 0x30AB4000u);
}

TEST_F(ListWindowDrawingTest, TheKindPlacesTheBodyText) {
  struct Case {
    u8 kind;
    std::vector<float> at;  // empty: no body text
  };
  const Case cases[] = {
      {1, {390, 78}},  // centred on its measured size
      {3, {288, 91}},  // at the top of the bottom band
      {2, {}},         // a place inside the drawer that is none of its three
      {6, {}},         // no place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.kind});
    window_->kind = c.kind;
    Draw();
    // The two title strings come first, so a body text is always the third entry.
    ASSERT_EQ(texts_.size(), c.at.empty() ? 2u : 3u);
    if (!c.at.empty()) EXPECT_EQ(std::vector<float>({texts_[2].x, texts_[2].y}), c.at);
  }
  window_->kind = 4;  // a place outside the drawer is gone to
  Draw();
  EXPECT_EQ(stub_calls().back().pc, 0xF0000u);
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

class ListWindowOverlayTest : public SubmenuPacketTest {
 protected:
  ListWindowOverlayTest() {
    PlantFloats(ListWindowMarkDepths, {7, 8});
    ListWindowMarks->left->width = 24, ListWindowMarks->left->height = 10;
    ListWindowMarks->right->width = 16, ListWindowMarks->right->height = 12;
    window_->state = kSubmenuOpening, window_->settled = 1, window_->kind = 1;
    // The window's own x stays unset, as the marks are placed across by the target and down by the
    // current box.
    window_->y = 56.0f, window_->width = 300.0f, window_->height = 52.0f;
    window_->target_x = 100.0f, window_->target_width = 300.0f;
    window_->shadow->y = 62.0f, window_->shadow->height = 52.0f;
    window_->colour->a = 128;
  }

  const Ptr<ListWindow> window_ = New<ListWindow>();
};

// The marks stand 40 in from the target's sides: 100 + 40 = 140, and 400 - 40 - 16 = 344. Each is
// centred on height 111, so the tops are 111 - 5 = 106 and 111 - 6 = 105.
TEST_F(ListWindowOverlayTest, TheChosenMarkPulsesAndTheOtherIsDim) {
  SubmenuDrawListWindowOverlay(window_);
  EXPECT_THAT(
      DecodeGif(start(), 5),
      ElementsAre(Writes(gs::Reg::kTest_1, 0x30003), Writes(gs::Reg::kAlpha_1, 0x48),
                  Writes(gs::Reg::kTex1_1, 0), Writes(gs::Reg::kTex0_1, 0x8007910621312B40)));
  EXPECT_EQ(Words(80), std::vector<u32>({0x8004, 0x30AB4000, 0x513, 0}));
  // Midway between the bottoms at 108 and 114.
  EXPECT_THAT(pieces_, ElementsAre(Piece{96, 0x4985C0, {255, 160, 144, 128}, {140, 106, 24, 10, 7}},
                                   Piece{192, 0x4985E0, {48, 64, 64, 128}, {344, 105, 16, 12, 8}}));
  EXPECT_EQ(stub_calls().back().return_address, 0x2911F0u);

  struct Case {
    i8 pulse;
    u8 choice;
    i32 window_alpha, left, right;
  };
  // The chosen mark's alpha rises from 128 to 255 at pulse 50 and falls again after it, with
  // fractions dropped: 25 gives 128 + 63.5, so 191, and 51 gives 252. The other mark stays at 128.
  const Case cases[] = {
      {50, 0, 128, 255, 128},
      {51, 0, 128, 252, 128},
      {25, 1, 128, 128, 191},
      {50, 1, 0, 0, 0},  // a faded window's marks take its alpha
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pulse * 10 + c.choice);
    pieces_.clear();
    Packet2dBufferIndex = 1;
    window_->pulse = c.pulse, window_->choice = c.choice, window_->colour->a = c.window_alpha;
    SubmenuDrawListWindowOverlay(window_);
    ASSERT_EQ(pieces_.size(), 2u);
    EXPECT_EQ(pieces_[0].colour[3], c.left);
    EXPECT_EQ(pieces_[1].colour[3], c.right);
  }
  // The last case chose the right mark, so its red is no longer the dim 48.
  EXPECT_EQ(pieces_[1].colour[0], 128);
}

TEST_F(ListWindowOverlayTest, OnlyAnOpenTwoWayWindowHasMarks) {
  struct Case {
    u8 state, settled, delay, kind;
    double height;
  };
  // Measured against state 1, settled 1, no delay, kind 1 and height 52, each row breaks one
  // condition, except the fourth, which pairs state 2 with a height of 0.
  const Case cases[] = {
      {0, 1, 0, 1, 52}, {1, 1, 3, 1, 52}, {1, 0, 0, 1, 52}, {2, 1, 0, 1, 0}, {1, 1, 0, 2, 52}};
  for (const Case& c : cases) {
    window_->state = c.state, window_->settled = c.settled, window_->delay = c.delay;
    window_->kind = c.kind, window_->height = GuestFloat(c.height);
    SubmenuDrawListWindowOverlay(window_);
  }
  EXPECT_TRUE(stub_calls().empty());
  // The packet's first word is still zero, so the drawer returned before building anything, not
  // merely before sending.
  EXPECT_EQ(start().As<u32>()[0], 0u);
}

}  // namespace
}  // namespace lifted
