/*
 * Checks how the message box draws its text and its frame, and that its glyph files load once. The
 * drawing routines are stubbed with recorders that turn each call into a Sprite or Line, so the
 * tests compare whole lists in drawing order. BoxDrawingTest sets up the HUD colour and the sprite
 * recorder, and FrameTest adds the line recorder, the title bar coordinates and the mission entry
 * whose layout byte picks the title bar. Because the lists keep growing, a test that draws several
 * times clears them between draws.
 */
#include <bit>
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/system/files/routines.h"

#include "support/game/game_test.h"

namespace lifted {
namespace {

// Screen positions are in sixteenths of a pixel from a fixed origin: 0x6C00 is 1728 * 16, so pixel
// 170 becomes (1728 + 170) * 16 = 30368.
constexpr i32 X(i32 pixel) { return 16 * pixel + 0x6C00; }
constexpr i32 Y(i32 line) { return 16 * line + 0x7900; }

// One sprite as it was drawn: its colour at the time, its corners and its texture.
struct Sprite {
  i32 r, g, b, a;
  i32 x0, y0, x1, y1, z;
  float s0, s1;
  u64 tex0;
  u32 tag_word;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

class BoxDrawingTest : public GameTest {
 protected:
  // The colour is found in steps: the local player 1 picks profile 1, its hud_colour 2 picks table
  // entry 2, and that holds 10, 20, 30. The profile and table indices differ, so mixing them up
  // would show.
  BoxDrawingTest() {
    GameModeFlags->local_player = 1;
    PlayerProfiles[1]->hud_colour = 2;
    HudColourTable[2]->r = 10, HudColourTable[2]->g = 20, HudColourTable[2]->b = 30;
    Stub(SetAlphaBlend);
    Stub(GsTexFlushSync);
  }

  const Calls<Ptr<u8>, Ptr<u8>>& uploads = Stub(UploadMessageGlyphImage);
  std::vector<Sprite> sprites;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>, u32, u64>& draws =
      Stub(DrawTexturedSpriteClut, [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u64 tex0,
                                          Ptr<TexCoordPair> st, u32 tag_word, u64) {
        // The records are read during the call, so an entry keeps its own values even if the
        // caller fills the same record again for the next sprite.
        sprites.push_back({c->r, c->g, c->b, c->a, v->first->x, v->first->y, v->second->x,
                           v->second->y, v->first->z, std::bit_cast<float>(st->s0.Load().bits),
                           std::bit_cast<float>(st->s1.Load().bits), tex0, tag_word});
      });
};

constexpr u64 kGlyphTexture = 0x4007FF8555407A60;
constexpr u32 kSprite = 0x302B4000;
constexpr i32 kDepth = 19200000;

TEST_F(BoxDrawingTest, GlyphsRevealOneByOneInTheHudColourAndTheEscapesAndLinesMoveThePen) {
  const Ptr<char> text = New<char>(32);
  // The literal is split before E because E is a hex digit and would otherwise join the \x40
  // escape.
  PlantString(text,
              "Ab c\n_123d\x81\x40"
              "E\x02");
  MessageBoxText(170, 167, text, 6);

  // The alphas fit 16 * (reveal - 4 * n), held between 0 and 128, where n is the number of
  // characters before. At reveal 6, 'A' gets 96 and 'b' gets 32; later glyphs are still drawn, but
  // with alpha 0. The space moves the pen by 10 without a sprite. "_123" sets the colour to its
  // digits times 16 and takes no room, and neither does the byte pair 0x81 0x40.
  const i32 r = 10, g = 20, b = 30;
  // Two characters share a picture: the first takes its left part, s from 0 to 0.3125, and the
  // second the part from 0.3125 to 0.625.
  const float kL0 = 0.0f, kM = 0.3125f, kR1 = 0.625f;
  EXPECT_EQ(
      sprites,
      std::vector<Sprite>({
          {r, g, b, 96, X(170), Y(167), X(180), Y(177), kDepth, kL0, kM, kGlyphTexture, kSprite},
          {r, g, b, 32, X(180), Y(167), X(190), Y(177), kDepth, kM, kR1, kGlyphTexture, kSprite},
          {r, g, b, 0, X(200), Y(167), X(210), Y(177), kDepth, kL0, kM, kGlyphTexture, kSprite},
          {16, 32, 48, 0, X(170), Y(177), X(180), Y(187), kDepth, kM, kR1, kGlyphTexture, kSprite},
          {16, 32, 48, 0, X(180), Y(177), X(190), Y(187), kDepth, kL0, kM, kGlyphTexture, kSprite},
          {16, 32, 48, 0, X(190), Y(177), X(200), Y(187), kDepth, kM, kR1, kGlyphTexture, kSprite},
      }));
  // Picture k holds 33 + 2k and 34 + 2k; a control byte reaches before the first.
  const Ptr<u8> pictures(0x1C6DAC0), palette(0x1C6DA80);
  std::vector<Ptr<u8>> pictures_read;
  for (const auto& upload : uploads) {
    pictures_read.push_back(std::get<0>(upload));
    EXPECT_EQ(std::get<1>(upload), palette);
  }
  // The picture index is (code - 33) / 2, rounded toward zero: 'A' (65) gives 16, 'c' (99) and 'd'
  // (100) both give 33, and the control byte 2 gives -31 / 2 = -15.
  EXPECT_EQ(pictures_read,
            std::vector<Ptr<u8>>({pictures + 320 * 16, pictures + 320 * 32, pictures + 320 * 33,
                                  pictures + 320 * 33, pictures + 320 * 18, pictures - 320 * 15}));
  EXPECT_EQ(MessageBox->sound_state, MessageBoxState::kNoSoundDue);  // the line was not reached
}

TEST_F(BoxDrawingTest, ANewLineThatTheRevealHasReachedMakesTheMessageBoxSoundDue) {
  const Ptr<char> text = New<char>(16);
  PlantString(text, "AB\nC");
  struct Case {
    i32 reveal, from_set, state, expected;
  };
  // Two characters stand before the line break, so it is reached at reveal 2 * 4 = 8 and not at 7.
  // A message from the set never makes the sound due here, and a state that is already 2 stays as
  // it is.
  for (const Case c : {Case{8, 0, 0, 1}, Case{7, 0, 0, 0}, Case{30, 1, 0, 0}, Case{30, 0, 2, 2}}) {
    MessageBox->from_message_set = c.from_set;
    MessageBox->sound_state = static_cast<i8>(c.state);
    MessageBoxText(170, 167, text, c.reveal);
    EXPECT_EQ(MessageBox->sound_state, c.expected) << c.reveal << " " << c.from_set;
  }
  // The cases above left their sprites in the list, and the indices below must mean this draw
  // alone.
  sprites.clear();
  MessageBoxText(170, 167, text, 10);
  // The line break takes no reveal step: 'C' counts as the third character, so its alpha is 16 *
  // (10 - 8) = 32, while 'A' would reach 160 and is held at 128.
  EXPECT_EQ(std::vector<i32>({sprites[0].a, sprites[1].a, sprites[2].a}),
            std::vector<i32>({128, 96, 32}));
}

TEST_F(BoxDrawingTest, TheGlyphFilesAreLoadedOnce) {
  const auto& loads = Stub(LoadDiscFile);
  LoadMessageGlyphFiles();
  LoadMessageGlyphFiles();
  // The second file goes to 0x1C6DA80, the palette address that the glyph test expects; the
  // pictures start 0x40 bytes after it.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2700, Ptr<void>(0x1C4DA80), 0u, 1),
                                 FieldsAre(2701, Ptr<void>(0x1C6DA80), 0u, 1)));
  EXPECT_EQ(GlyphFileLoaded, 1);
}

// ---- The frame

struct Line {
  i32 x0, y0, x1, y1;
  friend bool operator==(const Line&, const Line&) = default;
};

class FrameTest : public BoxDrawingTest {
 protected:
  FrameTest() {
    CurrentPlayer = 1;
    PlayerRecords[1]->spec->mission_entry = entry;
    // The values name their own place: the whole part is the piece of the bar and the tenths are
    // the position within its group of four. A sprite with s from 2.0 to 2.2 can therefore only be
    // the third piece.
    PlantFloats(FullTitleBar, {0.0, 0.1, 0.2, 0.3, 1.0, 1.1, 1.2, 1.3,  //
                               2.0, 2.1, 2.2, 2.3, 3.0, 3.1, 3.2, 3.3});
    PlantFloats(ShortTitleBar, {4.0, 4.1, 4.2, 4.3});
  }

  std::vector<Line> lines;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u32>& line_draws =
      Stub(DrawFlatRectVec, [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u32 tag) {
        // Colour, depth and tag are the same for each frame line, so they are checked here and a
        // Line keeps only the corners. The depth is 640 more than that of the interior.
        EXPECT_EQ(std::vector<i32>(
                      {c->r, c->g, c->b, c->a, v->first->z, v->first->w, static_cast<i32>(tag)}),
                  std::vector<i32>({10, 20, 30, 128, 19200640, 16, 0x2020C000}));
        lines.push_back({v->first->x, v->first->y, v->second->x, v->second->y});
      });
  const Ptr<u8> entry = New<u8>(0x40);
};

TEST_F(FrameTest, TheInteriorGrowsFourLinesAFrameAndGetsItsBottomLineAtFortyFour) {
  struct Case {
    i32 counter, height;
    bool bottom;
  };
  // The height is 4 * counter, held at 50: counter 12 gives 48, and 13 would give 52 but stays at
  // 50.
  for (const Case c : {Case{0, 0, false}, Case{10, 40, false}, Case{11, 44, true},
                       Case{12, 48, true}, Case{13, 50, true}, Case{999, 50, true}}) {
    sprites.clear(), lines.clear();
    MessageBoxFrame(c.counter);
    const i32 bottom = Y(164 + c.height);
    ASSERT_GE(sprites.size(), 2u);
    EXPECT_EQ(sprites[0], (Sprite{64, 64, 64, 96, X(148), Y(164), X(492), bottom, kDepth, 0.0f,
                                  0.5f, 0, 0x30234000}))
        << c.counter;
    // The left side starts at the interior's top, 164, but the right side starts at the title
    // bar's top, 156. The top line begins at 264, where the short title ends.
    std::vector<Line> expected = {{X(148), Y(164), X(148), bottom},
                                  {X(491), Y(156), X(491), bottom},
                                  {X(264), Y(156), X(492), Y(156)}};
    // The bottom line is drawn at its final place, 164 + 50 = 214, even while the interior still
    // ends at 208 or 212.
    if (c.bottom) expected.push_back({X(148), Y(214), X(492), Y(214)});
    EXPECT_EQ(lines, expected) << c.counter;
  }
}

TEST_F(FrameTest, TheTitleBarIsShortUnlessTheLayoutByteIsSet) {
  constexpr u64 kHud = 0x4007EC0622C11580;
  MessageBoxFrame(999);  // layout byte 0
  ASSERT_EQ(sprites.size(), 3u);
  // The short layout fills the rest of the bar with a plain sprite from 244 to 492. The title, up
  // to 264, overlaps it by 20 pixels and has the greater depth value.
  EXPECT_EQ(sprites[1], (Sprite{64, 64, 64, 96, X(244), Y(156), X(492), Y(164), kDepth, 0.0f, 0.5f,
                                0, 0x30234000}));
  EXPECT_EQ(sprites[2], (Sprite{10, 20, 30, 128, X(148), Y(156), X(264), Y(164), 19200640, 4.0f,
                                4.2f, kHud, kSprite}));

  entry[0x28] = 0xFF;  // signed: any value but 0
  sprites.clear();
  MessageBoxFrame(999);
  ASSERT_EQ(sprites.size(), 5u);
  // Five edges bound four pieces that join without a gap; with the interior this makes the five
  // sprites.
  const i32 edges[] = {148, 156, 244, 484, 492};
  for (i32 i = 0; i < 4; ++i) {
    EXPECT_EQ(sprites[1 + i], (Sprite{10, 20, 30, 128, X(edges[i]), Y(156), X(edges[i + 1]), Y(164),
                                      19200640, static_cast<float>(i), i + 0.2f, kHud, kSprite}));
  }

  PlayerRecords[1]->spec->mission_entry = nullptr;  // no entry counts as short
  sprites.clear();
  MessageBoxFrame(999);
  EXPECT_EQ(sprites.size(), 3u);
}

}  // namespace
}  // namespace lifted
