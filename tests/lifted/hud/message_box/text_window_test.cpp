/*
 * Checks the text window in two halves: drawing its panel, words and continue mark, and the update
 * that plays a text frame by frame. A text is a list of words with an opcode in the upper 16 bits
 * and an operand in the lower, and each half has its own jump table, so the same opcode means
 * different things in the two. The drawing fixture records sprites, uploads and blends. The play
 * fixture stubs both drawing routines and judges the update by its results, the window's fields
 * and the arguments it passes on.
 */
#include <bit>

#include "lifted/hud/message_box/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/pad.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using TextWindowTest = GameTest;

// F32 holds the console's float as raw bits; the same bits are read here as a host float.
float Host(F32 value) { return std::bit_cast<float>(value.bits); }

constexpr i32 X(i32 pixel) { return (pixel + 1728) * 16; }
constexpr i32 Y(i32 pixel) { return (pixel + 1936) * 16; }

struct Quad {
  i32 r, g, b, a;
  i32 x0, y0, x1, y1;
  float s0, t0, s1, t1;
  u64 tex0;
  friend bool operator==(const Quad&, const Quad&) = default;
};

class TextWindowDrawing : public GameTest {
 protected:
  TextWindowDrawing() {
    FontData = font;
    Stub(GsTexFlushSync);
    // Opcodes 0 to 5 in the order of the game's own cases.
    const u32 drawings[] = {0x1B0C00, 0x1B0EF4, 0x1B0F24, 0x1B0F40, 0x1B0F50, 0x1B0F6C, 0x1B0F6C};
    // The table has seven entries, the last two alike, for opcodes 0 to 6. The tests also use
    // opcode 7, which lies past its end, to show that such a word does nothing.
    for (i32 i = 0; i < 7; ++i) TextWordDrawTable[i] = drawings[i];
  }

  // Fills the list from its start and sets the count, but leaves shown_index alone: how much of
  // the text is revealed is up to the test.
  void Words(std::initializer_list<u32> words) {
    i32 n = 0;
    for (const u32 word : words) TextWindow->elements[n++] = word;
    TextWindow->element_count = n;
  }

  // A fixed address is enough for the font, because the upload is stubbed and the tests only
  // compare the glyph addresses worked out from it.
  const Ptr<FontDataBlock> font = Ptr<FontDataBlock>(0x800000);
  const Calls<Ptr<u8>, Ptr<u8>, u32>& uploads = Stub(UploadGlyphImage);
  const Calls<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>&
      blends = Stub(SetAlphaBlend);
  std::vector<Quad> quads;
  std::vector<u32> tag_words;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>, u32, u64>& draws =
      Stub(DrawTexturedSpriteClut, [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u64 tex0,
                                          Ptr<TexCoordPair> st, u32 tag_word, u64) {
        quads.push_back({c->r, c->g, c->b, c->a, v->first->x, v->first->y, v->second->x,
                         v->second->y, Host(st->s0), Host(st->t0), Host(st->s1), Host(st->t1),
                         tex0});
        tag_words.push_back(tag_word);
      });
};

constexpr u64 kLarge = 0x4007FF8555307B20, kSmall = 0x4007FF8551307B20;
constexpr u32 kGlyph = 0x00000, kColour = 0x10000, kGrey = 0x20000, kNewLine = 0x30000,
              kCentre = 0x40000;

TEST_F(TextWindowDrawing, ThePanelIsThreePiecesOfOneTextureAndHidesUnderItsFlag) {
  PlantFloats(&PanelTPerHeight, {0.5, 0.125, 0.0, 0.25, 0.625, 0.875});
  EXPECT_EQ(DrawTextWindowPanel(72, 152, 64), 0);
  constexpr u64 kPanel = 0x4007F805DD30B940;
  // The pieces are 64, 400 and 32 pixels wide and share their edges. The first starts at (72 +
  // 1728) * 16 = 0x7080, and the height of 64 gives the bottom edge of 0x8680.
  EXPECT_EQ(quads, std::vector<Quad>({
                       {0x70, 0x70, 0x70, 0x70, 0x7080, 0x8280, 0x7480, 0x8680, 0.0f, 0.125f, 0.25f,
                        0.5f, kPanel},
                       {0x70, 0x70, 0x70, 0x70, 0x7480, 0x8280, 0x8D80, 0x8680, 0.5f, 0.125f,
                        0.625f, 0.5f, kPanel},
                       {0x70, 0x70, 0x70, 0x70, 0x8D80, 0x8280, 0x8F80, 0x8680, 0.75f, 0.125f,
                        0.875f, 0.5f, kPanel},
                   }));
  EXPECT_EQ(tag_words, std::vector<u32>(3, 0x302B4000));
  EXPECT_EQ(blends.size(), 1u);

  quads.clear();
  // 0x140 is a height of 64 with bit 8 set. The returned 0x100 is that bit, and the routine leaves
  // before it sets a blend.
  EXPECT_EQ(DrawTextWindowPanel(72, 152, 0x140), 0x100);
  EXPECT_TRUE(quads.empty());
  EXPECT_EQ(blends.size(), 1u);
  DrawTextWindowPanel(72, 152, 0x208);  // only bit 8 hides it
  EXPECT_EQ(quads.back().y1, Y(152 + 0x208));
}

TEST_F(TextWindowDrawing, TheRevealedWordsDrawGlyphsAndMoveThePenAndChangeTheColour) {
  Words({kGlyph | 'a', kGlyph | 'b', kGlyph | ' ', kGlyph | '!', kGlyph | 0x0203, kColour | 0x0F80,
         kNewLine, kGlyph | 'C', kCentre | 8, kGrey, kGlyph | 0x0101, kCentre | 40, kGlyph | '1',
         0x70000 | 'Z', kGlyph | 'Z'});
  TextWindow->shown_index = 14;  // the last word stays hidden
  TextWindow->state = TextWindowState::kShowing;
  DrawTextWindowText(0);
  const float e = 0.75f;
  // Small glyphs move the pen by 12 and large ones by 24; the space and '!' draw nothing and
  // together move it by 12. Colour 0x0F80 is three hex digits times 8: 120, 64, 0. The centring
  // word puts the pen at 316 - 6 * n, half the width of n small glyphs left of the middle: 8 gives
  // 268 and 40 gives 76.
  EXPECT_EQ(quads, std::vector<Quad>({
                       {128, 128, 128, 128, X(124), Y(159), X(136), Y(171), 0, 0, e, e, kSmall},
                       {128, 128, 128, 128, X(136), Y(159), X(148), Y(171), 0, 0, e, e, kSmall},
                       {128, 128, 128, 128, X(160), Y(159), X(184), Y(171), 0, 0, e, e, kLarge},
                       {120, 64, 0, 128, X(124), Y(171), X(136), Y(183), 0, 0, e, e, kSmall},
                       {0x60, 0x60, 0x60, 128, X(268), Y(171), X(292), Y(183), 0, 0, e, e, kLarge},
                       {0x60, 0x60, 0x60, 128, X(76), Y(171), X(88), Y(183), 0, 0, e, e, kSmall},
                   }));
  const Ptr<u8> base = font.As<u8>();
  // Small glyphs are numbered digits first, then capitals, then small letters: '1' is 1, 'C' is
  // 12, 'a' is 36. A large glyph's two bytes are a row and a column counted from 1, with 42 to a
  // row: 0x0203 gives 42 + 2 = 44.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(base + 0xB1B00 + 36 * 384, base + 0x400, 0x21u),
                                   FieldsAre(base + 0xB1B00 + 37 * 384, base + 0x400, 0x20u),
                                   FieldsAre(base + 0x800 + 44 * 576, base, 0x11u),
                                   FieldsAre(base + 0xB1B00 + 12 * 384, base + 0x400, 0x21u),
                                   FieldsAre(base + 0x800, base, 0x11u),
                                   FieldsAre(base + 0xB1B00 + 1 * 384, base + 0x400, 0x21u)));
}

TEST_F(TextWindowDrawing, AWholeTextIsFadedAndItsLargeGlyphsShadowed) {
  TextShadowColour->r = 1, TextShadowColour->g = 2, TextShadowColour->b = 3,
  TextShadowColour->a = 99;
  Words({kGlyph | 0x0102, kGlyph | 'x', kGlyph | 0x0102});
  // Only one word counts as revealed, yet all three must be drawn with mode 0x110.
  TextWindow->shown_index = 1;
  TextWindow->text_fade_level = 0x30;
  DrawTextWindowText(0x110);
  // Each large glyph makes two sprites, its shadow and then itself, and the small one makes a
  // single sprite: 2 + 1 + 2.
  ASSERT_EQ(quads.size(), 5u);
  // The shadow lies 2 pixels right and 1 down. Its alpha is the fade level 0x30 and not the shadow
  // colour's own 99, so that it fades with the text.
  EXPECT_EQ(quads[0],
            (Quad{1, 2, 3, 0x30, X(126), Y(160), X(150), Y(172), 0, 0, 0.75f, 0.75f, kLarge}));
  EXPECT_EQ(quads[1], (Quad{128, 128, 128, 0x30, X(124), Y(159), X(148), Y(171), 0, 0, 0.75f, 0.75f,
                            kLarge}));
  EXPECT_EQ(quads[2].a, 0x30);
  using enum gs::BlendColour;
  const auto blend = [](gs::BlendColour a, gs::BlendColour b) {
    return std::make_tuple(a, b, gs::BlendFactor::kSourceAlpha, kDestination, 0u, 1);
  };
  // Blending computes (a - b) * alpha + destination. The shadow's pair, zero and source, therefore
  // darkens what is behind it, and the glyph's pair, source and zero, adds light. Both are set
  // anew for each large glyph, after the ordinary blend at the start.
  EXPECT_EQ(
      blends,
      (std::vector<
          std::tuple<gs::BlendColour, gs::BlendColour, gs::BlendFactor, gs::BlendColour, u32, i32>>{
          blend(kSource, kDestination), blend(kZero, kSource), blend(kSource, kZero),
          blend(kZero, kSource), blend(kSource, kZero)}));
  // Three uploads serve five sprites: a shadow reuses the picture of its glyph.
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(std::get<0>(uploads[0]), font.As<u8>(), 0x11u),
                                   FieldsAre(std::get<0>(uploads[1]), font.As<u8>() + 0x400, 0x21u),
                                   FieldsAre(std::get<0>(uploads[2]), font.As<u8>(), 0x11u)));
}

TEST_F(TextWindowDrawing, TheContinueMarkPulsesOnlyOnceAShowingTextIsWhole) {
  PlantFloats(&ContinueMarkerExtent, {0.875});
  TextWindow->state = TextWindowState::kShowing;
  std::vector<i32> pulses;
  // The pulse is a triangle of 64 frames: it climbs by 1 a frame to 32 and falls again, so frame
  // 33 gives 31 and frame 63 gives 1. It is added to the base colour 48, 80, 96.
  for (const u32 frame : {0u, 31u, 32u, 33u, 63u}) {
    BattleFrameCounter = frame;
    quads.clear();
    DrawTextWindowText(0);
    ASSERT_EQ(quads.size(), 1u);
    pulses.push_back(quads[0].r - 48);
  }
  EXPECT_EQ(pulses, std::vector<i32>({0, 31, 32, 31, 1}));
  EXPECT_EQ(quads[0], (Quad{49, 81, 97, 128, X(512), Y(192), X(544), Y(208), 0.75f, 0.5f, 0.875f,
                            0.875f, 0x4007F9059D30BA00}));
  EXPECT_EQ(tag_words.back(), 0x302B4000u);

  // Three reasons for no mark, one at a time: mode bit 0x10, a window that is open and empty, and
  // a text whose single word is not yet revealed.
  quads.clear();
  DrawTextWindowText(0x10);
  TextWindow->state = TextWindowState::kOpenAndEmpty;
  DrawTextWindowText(0);
  TextWindow->state = TextWindowState::kShowing;
  Words({kGrey});
  DrawTextWindowText(0);
  EXPECT_TRUE(quads.empty());
}

// ---- The play

class TextWindowPlay : public GameTest {
 protected:
  TextWindowPlay() {
    const u32 steps[] = {0x1B170C, 0x1B1724, 0x1B1734, 0x1B1740, 0x1B174C, 0x1B1760, 0x1B1760};
    for (i32 i = 0; i < 7; ++i) TextWordDispatchTable[i] = steps[i];
  }

  // Leaves shown_index and panel_height as they are. A test that wants to skip the opening must
  // plant a height of 64 and an index itself.
  void Show(std::initializer_list<u32> words, u16 mode) {
    i32 n = 0;
    for (const u32 word : words) TextWindow->elements[n++] = word;
    TextWindow->element_count = n;
    TextWindow->mode = mode;
    TextWindow->state = TextWindowState::kShowing;
  }

  // A press needs both words: the button is down now and was up before.
  void Press() {
    PadEdgeWords[0]->held = 0x2000;
    PadEdgeWords[0]->up_before = 0x2000;
  }

  const Calls<i32, i32, i32>& panels = Stub(DrawTextWindowPanel);
  const Calls<i32>& texts = Stub(DrawTextWindowText);
};

constexpr u32 kRevealStep = 0x00000, kNext = 0x20000, kWait = 0x30000, kSetDelay = 0x40000,
              kClampOnly = 0x50000;

TEST_F(TextWindowPlay, ANewTextOpensThePanelInEightFramesAndRevealsAtTheDelaysPace) {
  Show({kSetDelay | 2, kRevealStep, kRevealStep, kRevealStep}, 0x0200);
  std::vector<i32> results;
  for (i32 frame = 0; frame < 8; ++frame) results.push_back(TextWindowUpdate());
  EXPECT_EQ(results, std::vector<i32>({1, 1, 1, 1, 1, 1, 1, 1}));
  std::vector<i32> heights;
  for (const auto& panel : panels) heights.push_back(std::get<2>(panel));
  // The panel grows by 8 a frame up to 64, and the mode bits travel in the same argument: 0x200 |
  // 8 is 0x208. The text is drawn for the first time in the eighth frame, when the panel is fully
  // open.
  EXPECT_EQ(heights, std::vector<i32>({0x208, 0x210, 0x218, 0x220, 0x228, 0x230, 0x238, 0x240}));
  EXPECT_THAT(texts, ElementsAre(FieldsAre(0x0200)));
  // The delay word is carried out in that same eighth frame and takes no wait of its own, so the
  // index is already 1.
  EXPECT_EQ(TextWindow->shown_index, 1);
  EXPECT_EQ(TextWindow->text_fade_level, 8);

  // Each reveal step waits two frames after it.
  std::vector<i32> shown;
  for (i32 frame = 0; frame < 9; ++frame) {
    TextWindowUpdate();
    shown.push_back(TextWindow->shown_index);
  }
  EXPECT_EQ(shown, std::vector<i32>({2, 2, 2, 3, 3, 3, 4, 4, 4}));
  // The fade level rises by 8 with each frame of text: the first one and the nine here give 80.
  EXPECT_EQ(TextWindow->text_fade_level, 80);
  EXPECT_EQ(std::get<2>(panels.back()), 0x240);  // the open panel
}

TEST_F(TextWindowPlay, TheButtonShowsTheRestThenEndsTheTextAndTheWindowClosesOrStaysOpen) {
  for (const u16 mode : {u16{0x00}, u16{0x10}}) {
    TextWindow->panel_height = 64;
    TextWindow->shown_index = 1;
    Show({kNext, kNext, kNext}, mode);
    // The button words are written once and both updates below act on them: the first reveals all
    // three words, the second ends the text.
    Press();
    EXPECT_EQ(TextWindowUpdate(), 1);
    EXPECT_EQ(TextWindow->shown_index, 3);
    // With mode bit 0x10 the ending update returns 2. Without it the result is 3, the same value
    // that the open and empty window returns further down.
    EXPECT_EQ(TextWindowUpdate(), mode == 0x10 ? 2 : 3);
    EXPECT_EQ(std::vector<i32>({TextWindow->element_count, TextWindow->shown_index}),
              std::vector<i32>({0, 0}));
  }
  // Closing from 64: seven frames more of panel, then idle.
  std::vector<i32> results;
  TextWindow->state = TextWindowState::kClosing;
  TextWindow->panel_height = 64;
  for (i32 frame = 0; frame < 8; ++frame) results.push_back(TextWindowUpdate());
  EXPECT_EQ(results, std::vector<i32>({1, 1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(std::get<2>(panels.back()), 0);
  EXPECT_EQ(TextWindowUpdate(), 0);

  // Open and empty: the panel alone, until a text arrives.
  TextWindow->state = TextWindowState::kOpenAndEmpty;
  ForgetStubCalls();
  EXPECT_EQ(TextWindowUpdate(), 3);
  EXPECT_EQ(StubCallNames(), std::vector<std::string>({"DrawTextWindowPanel"}));
  TextWindow->element_count = 2;
  // The height is planted as 0 so that the 64 can only come from the update: a text that arrives
  // in an open window skips the eight opening frames.
  TextWindow->panel_height = 0;
  EXPECT_EQ(TextWindowUpdate(), 1);
  EXPECT_EQ(TextWindow->panel_height, 64);
  EXPECT_EQ(TextWindow->text_fade_state, 0);  // no new fade
}

TEST_F(TextWindowPlay, AHeldTextFadesOutSixteenFramesBeforeItEnds) {
  TextWindow->panel_height = 64;
  TextWindow->shown_index = 1;
  TextWindow->hold_frames = 20;
  TextWindow->text_fade_state = 1;
  // The text starts fully faded in. At the 8 a frame of the opening test, 128 needs sixteen frames
  // to reach 0, which is why the fade must begin that long before the end.
  TextWindow->text_fade_level = 128;
  Show({kNext}, 0x11);
  i32 frames = 0, fade_from = -1;
  // The limit of 100 frames ends the loop if the text never closes, and the frame count below then
  // fails.
  while (TextWindow->state == TextWindowState::kShowing && frames < 100) {
    TextWindowUpdate();
    ++frames;
    // Keeps only the first frame in which the fade-out state is seen; the check for a negative
    // value stops later frames from overwriting it.
    if (fade_from < 0 && TextWindow->text_fade_state == 2) fade_from = frames;
  }
  // The timer reads 0, 1, ...: the fade starts when it reads 5 and the text ends when it reads 21.
  EXPECT_EQ(fade_from, 6);
  EXPECT_EQ(frames, 22);
  EXPECT_EQ(TextWindow->state, TextWindowState::kClosing);
  EXPECT_EQ(TextWindow->text_fade_level, 0);
}

TEST_F(TextWindowPlay, AWaitHoldsTheIndexAndAStandingWorldHoldsTheRevealSteps) {
  TextWindow->panel_height = 64;
  TextWindow->shown_index = 1;
  // The index is planted at 1, so play starts on the wait word and kNext is not carried out.
  Show({kNext, kWait | 3, kClampOnly, 0x70000}, 0x02);
  std::vector<i32> shown;
  for (i32 frame = 0; frame < 6; ++frame) {
    TextWindowUpdate();
    shown.push_back(TextWindow->shown_index);
  }
  // The wait's frame, two waiting frames, the third passes it; the clamp word and opcode 7 stay.
  EXPECT_EQ(shown, std::vector<i32>({1, 1, 1, 2, 2, 2}));

  TextWindow->shown_index = 0;
  TextWindow->panel_height = 64;
  Show({kRevealStep, kRevealStep}, 0x02);
  WorldHoldCount = 5;
  TextWindowUpdate();  // the opening frame at height 72: the step is held
  EXPECT_EQ(TextWindow->shown_index, 0);
  // The same word is still waiting at index 0, so once the count is back at 0 the next update
  // carries it out.
  WorldHoldCount = 0;
  TextWindowUpdate();
  EXPECT_EQ(TextWindow->shown_index, 1);
}

TEST_F(TextWindowTest, BothResetsClearTheStateAndTimersAndKeepTheModeAndTheText) {
  for (const Fn<void()> reset : {Fn<void()>(ResetTextWindow), Fn<void()>(ResetTextRequest)}) {
    // Each field gets a value other than 0, so that a field the reset left untouched would show in
    // the list of zeros.
    TextWindow->state = 1, TextWindow->element_count = 9, TextWindow->mode = 0x110;
    TextWindow->shown_index = 4, TextWindow->hold_timer = 5, TextWindow->wait_frames = 6;
    TextWindow->panel_height = 64, TextWindow->text_fade_level = 7, TextWindow->text_fade_state = 8;
    TextWindow->elements[0] = 0x1234;
    reset();
    EXPECT_EQ(
        std::vector<i32>({TextWindow->state, TextWindow->element_count, TextWindow->hold_timer,
                          TextWindow->wait_frames, TextWindow->panel_height,
                          TextWindow->text_fade_level, TextWindow->text_fade_state}),
        std::vector<i32>(7, 0));
    EXPECT_EQ(TextWindow->mode, 0x110);
    // The index is kept even though the element count falls to 0, so after a reset it can be
    // larger than the count.
    EXPECT_EQ(TextWindow->shown_index, 4);
    EXPECT_EQ(TextWindow->elements[0], 0x1234u);
  }
}

}  // namespace
}  // namespace lifted
