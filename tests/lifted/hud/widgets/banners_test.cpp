// The centre banners: their runs by frame count, the alpha and size of each sprite, where they
// stand, and how each run ends.
#include <bit>

#include "lifted/hud/markers/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::Each;
using ::testing::ElementsAreArray;

// One drawn sprite: two opposite corners in GS words, 16 to a pixel across and 8 to a line down,
// and the alpha of the colour passed with it.
struct Sprite {
  i32 x0, y0, x1, y1, alpha;
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

// Each banner is a timer on its element: a call advances the frame count, draws for the new count
// and returns 0 once the run is over. RunAt places a banner at any count, so the tests can sample
// a run without playing it through.
class HudBanners : public GameTest {
 protected:
  HudBanners() {
    Stub(SetAlphaBlend);
    HudTextureWords[3] = 0x3333;
    // Sprites and texture coordinates are pushed together, so the same index in both lists belongs
    // to one draw.
    Stub(HudDrawSpriteDepthFFFD, [this](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> v,
                                        u64 sheet, Ptr<TexCoordPair> st) {
      EXPECT_EQ(sheet, 0x3333u);
      sprites.push_back({v->first->x, v->first->y, v->second->x, v->second->y, colour->a});
      texcoords.push_back(
          {HostFloat(st->s0), HostFloat(st->t0), HostFloat(st->s1), HostFloat(st->t1)});
    });
    // The banners advance their count when the world steps; with 0 here the count would stand
    // still and RunAt would draw one frame too early.
    GameModeFlags->world_steps = 1;
  }

  // Runs a banner at the given count (which it advances by one first).
  template <typename Banner>
  i32 RunAt(Banner banner, Ptr<HudElementRecord> element, i32 frames) {
    // The lists hold the latest call alone, which lets a test look at sprites[0] after a loop and
    // see its last case.
    sprites.clear();
    texcoords.clear();
    // A banner that reaches its end disables itself, so it has to be enabled again for each
    // sample.
    element->enabled = 1;
    element->frames = frames - 1;
    return banner(element);
  }

  std::vector<i32> Alphas() const {
    std::vector<i32> alphas;
    for (const Sprite& s : sprites) alphas.push_back(s.alpha);
    return alphas;
  }

  std::vector<Sprite> sprites;
  std::vector<std::vector<float>> texcoords;
};

float Over255(float texel) {
  // The division is done in F32, not in the host's float, so the expected bits come from the
  // game's arithmetic type.
  const F32 q = F32::FromBits(std::bit_cast<u32>(texel)) / 255.0f;
  return std::bit_cast<float>(q.bits);
}

TEST_F(HudBanners, ADisabledBannerDrawsAndChangesNothing) {
  // Neither 0 nor 1, the two values the banners write, so any write would show.
  GameModeFlags->input_locked = 7;
  for (const i32 row : {27, 28, 29, 30, 31, 32}) HudElementTable[row]->frames = 5;
  EXPECT_EQ(HudStartBanner(HudElementTable[27]), 0);
  EXPECT_EQ(HudPostStartBanner(HudElementTable[28]), 0);
  EXPECT_EQ(HudPostStartBannerTick(), 0);
  EXPECT_EQ(HudVictoryBanner(HudElementTable[29]), 0);
  EXPECT_EQ(HudDefeatBanner(HudElementTable[30]), 0);
  HudTieBanner(HudElementTable[31]);
  HudTimeUpBanner(HudElementTable[32]);
  HudBanner(HudElementTable[24]);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(GameModeFlags->input_locked, 7);
  for (const i32 row : {27, 28, 29, 30, 31, 32}) EXPECT_EQ(HudElementTable[row]->frames, 5);
}

TEST_F(HudBanners, TheStartLettersPopInOneAfterAnotherHoldAndFadeTogether) {
  const Ptr<HudElementRecord> element = HudElementTable[27];
  element->x = 10;
  element->y = 20;
  struct Case {
    i32 frames;
    std::vector<i32> alphas;
  };
  // Each letter gains 16 a frame up to 128 and starts 3 frames after the one before. At frame 8
  // that gives 8 * 16 = 128, 5 * 16 = 80 and 2 * 16 = 32, with the last two letters still at 0. At
  // frame 19 the fifth has 7 * 16 = 112. The fade is shared: 64 at frame 45 and 0 at frame 50.
  for (const Case& c : {Case{1, {16, 0, 0, 0, 0}}, Case{8, {128, 80, 32, 0, 0}},
                        Case{19, {128, 128, 128, 128, 112}}, Case{20, {128, 128, 128, 128, 128}},
                        Case{45, {64, 64, 64, 64, 64}}, Case{50, {0, 0, 0, 0, 0}}}) {
    GameModeFlags->input_locked = 0;
    EXPECT_EQ(RunAt(HudStartBanner, element, c.frames), 1);
    EXPECT_EQ(Alphas(), c.alphas) << c.frames;
    EXPECT_EQ(GameModeFlags->input_locked, 1);
    // The element is left with the alpha of the last letter drawn.
    EXPECT_EQ(element->alpha, c.alphas.back());
  }
  // At the first frame letter 0 is an eighth of its size: trunc(25 / 8) of its 25 half-pixels.
  RunAt(HudStartBanner, element, 1);
  // A letter is 0x320 words wide, 50 pixels, and 0x120 high, 36 lines. Of the half width 25, 3
  // remain, so each side moves in by 22 pixels; of the half height 18, trunc(18 / 8) = 2 remain,
  // so top and bottom move in by 16 lines.
  EXPECT_EQ(sprites[0],
            (Sprite{(10 * 16 + 0x6C00) + 16 * 22, (20 * 8 + 0x7900) + 8 * 16,
                    (10 * 16 + 0x6C00) + 0x320 - 16 * 22, (20 * 8 + 0x7900) + 0x120 - 8 * 16, 16}));
  // Held, the letters stand full size 50 pixels apart, each on its 26-texel cell.
  PlantFloats(&StartLetterHoldT, {0.25, 0.5});
  RunAt(HudStartBanner, element, 30);
  // Letter 4 stands 4 * 50 = 200 pixels to the right of the element.
  EXPECT_EQ(sprites[4].x0, (10 + 200) * 16 + 0x6C00);
  EXPECT_EQ(sprites[4].x1 - sprites[4].x0, 0x320);
  EXPECT_THAT(texcoords[1], ElementsAre(Over255(86.0f), 0.25f, Over255(112.0f), 0.5f));
}

TEST_F(HudBanners, TheStartRunEndsAt51ByStartingTheNextBannerAndHoldsWhileNotStepping) {
  const Ptr<HudElementRecord> element = HudElementTable[27];
  // Frame 50 already draws at alpha 0, but the run is not over: the element stays enabled and the
  // next banner is not started yet.
  RunAt(HudStartBanner, element, 50);
  EXPECT_EQ(element->enabled, 1);
  EXPECT_EQ(HudElementTable[28]->enabled, 0);
  // Called directly, without RunAt, so the count goes on from 50 to 51. The list now holds the
  // letters of both frames, and all of them are at alpha 0.
  HudStartBanner(element);
  EXPECT_THAT(Alphas(), Each(0));
  EXPECT_EQ(element->enabled, 0);
  EXPECT_EQ(element->frames, 0);
  EXPECT_EQ(HudElementTable[28]->enabled, 1);

  // RunAt sets the count to 9, and with no world step neither of the two calls moves it.
  GameModeFlags->world_steps = 0;
  RunAt(HudStartBanner, element, 10);
  HudStartBanner(element);
  EXPECT_EQ(element->frames, 9);
}

TEST_F(HudBanners, ThePostStartBannerPopsInThenGrowsAsItFades) {
  const Ptr<HudElementRecord> element = HudElementTable[28];
  // Growth is measured outward from the nominal box, so a negative value means the sprite is
  // smaller than that.
  struct Case {
    i32 frames, alpha, grown_x, grown_y;  // how far each edge moves out, in GS words
  };
  // The box is 144 pixels by 44 lines, so its halves are 72 and 22. At frame 1 the scale is a
  // sixteenth, as is the alpha, 8 of 128: trunc(72 / 16) = 4 and trunc(22 / 16) = 1 remain. At
  // frame 65 each edge has moved out by a whole half, 72 * 16 = 1152 and 22 * 8 = 176, which
  // doubles the size.
  for (const Case& c : {Case{1, 8, -16 * 72 + 16 * 4, -8 * 22 + 8 * 1}, Case{30, 128, 0, 0},
                        Case{65, 64, 1152, 176}}) {
    // Locked beforehand, as the start banner leaves it, to show that this banner releases the
    // input.
    GameModeFlags->input_locked = 1;
    EXPECT_EQ(RunAt(HudPostStartBanner, element, c.frames), 1);
    EXPECT_EQ(GameModeFlags->input_locked, 0);
    EXPECT_EQ(sprites[0], (Sprite{0x6C00 - c.grown_x, 0x7900 - c.grown_y, 0x7500 + c.grown_x,
                                  0x7A60 + c.grown_y, c.alpha}))
        << c.frames;
  }
  EXPECT_EQ(RunAt(HudPostStartBanner, element, 76), 0);
  // The last frame is still drawn, at alpha 0 and three times the nominal size: 2304 words, a full
  // width, are added on each side.
  EXPECT_EQ(sprites[0], (Sprite{0x6C00 - 2304, 0x7900 - 352, 0x7500 + 2304, 0x7A60 + 352, 0}));
  EXPECT_EQ(element->enabled, 0);
  EXPECT_EQ(element->frames, 0);
}

TEST_F(HudBanners, TheTickRunsThePostStartTimerWithoutDrawing) {
  const Ptr<HudElementRecord> element = HudElementTable[28];
  element->enabled = 1;
  element->frames = 74;
  GameModeFlags->world_steps = 0;
  GameModeFlags->input_locked = 1;
  // Even with the world standing still, the tick reports a running banner and releases the input;
  // the count alone is held.
  EXPECT_NE(HudPostStartBannerTick(), 0);
  EXPECT_EQ(element->frames, 74);
  EXPECT_EQ(GameModeFlags->input_locked, 0);
  GameModeFlags->world_steps = 1;
  // This tick goes from 74 to 75 and is still running. The next one reaches 76, returns 0 and
  // resets the element, the same end as when the banner is drawn.
  EXPECT_NE(HudPostStartBannerTick(), 0);
  EXPECT_EQ(HudPostStartBannerTick(), 0);
  EXPECT_EQ(element->frames, 0);
  EXPECT_EQ(element->enabled, 0);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(HudBanners, VictoryAndDefeatFadeInAndOutAsTheirSizesChange) {
  // Half widths are in pixels. A full width in GS words is therefore 32 times as much: two sides
  // of 16 words to the pixel.
  struct Case {
    i32 frames, alpha;
    i32 victory_half_width, defeat_half_width;  // pixels each side of the centre
  };
  // Victory: 29 half-pixels scaled; defeat: 51.
  for (const Case& c : {Case{1, 3, 29 + 113, 51 + 1}, Case{20, 64, 29 + 71, 51 + 25},
                        Case{70, 128, 58, 51 + 48}, Case{110, 64, 29 + 14, 51 + 126}}) {
    EXPECT_EQ(RunAt(HudVictoryBanner, HudElementTable[29], c.frames), 1);
    EXPECT_EQ(sprites[0].alpha, c.alpha) << c.frames;
    EXPECT_EQ(sprites[0].x1 - sprites[0].x0, 32 * c.victory_half_width) << c.frames;
    EXPECT_EQ(RunAt(HudDefeatBanner, HudElementTable[30], c.frames), 1);
    EXPECT_EQ(sprites[0].alpha, c.alpha) << c.frames;
    EXPECT_EQ(sprites[0].x1 - sprites[0].x0, 32 * c.defeat_half_width) << c.frames;
  }
  // The frame that ends the run draws one more sprite, at alpha 0. Defeat is sampled one frame
  // later than victory to show that its end is not tied to hitting the exact count.
  EXPECT_EQ(RunAt(HudVictoryBanner, HudElementTable[29], 120), 0);
  EXPECT_EQ(sprites[0].alpha, 0);
  EXPECT_EQ(RunAt(HudDefeatBanner, HudElementTable[30], 121), 0);  // already past its end
  EXPECT_EQ(sprites[0].alpha, 0);
  for (const i32 row : {29, 30}) {
    EXPECT_EQ(HudElementTable[row]->enabled, 0);
    EXPECT_EQ(HudElementTable[row]->frames, 0);
  }
}

TEST_F(HudBanners, InASplitBattleVictoryAndDefeatStandOverOppositeHalves) {
  struct Case {
    GameMode mode;
    u8 result;
    i32 victory_x0, defeat_x0, defeat_y0;
  };
  // At the hold victory is at its nominal size; defeat is 3 pixels in and 1 line down.
  for (const Case& c : {Case{GameMode::kSplitVersus, 1, 0x6200, 0x7600 + 48, 0x7900 + 8},
                        Case{GameMode::kSplitVersus, 0, 0x7600, 0x6200 + 48, 0x7900 + 8},
                        Case{GameMode::kComputerDuel, 1, 0x6C00, 0x6C00 + 48, 0x79A0 + 8}}) {
    GameModeFlags->mode = c.mode;
    GameModeFlags->result_side = c.result;
    RunAt(HudVictoryBanner, HudElementTable[29], 50);
    // A width of 0x740 is 116 pixels, twice the half width of 58 seen at the hold.
    EXPECT_EQ(sprites[0], (Sprite{c.victory_x0, 0x7900, c.victory_x0 + 0x740, 0x7A40, 128}));
    RunAt(HudDefeatBanner, HudElementTable[30], 50);
    EXPECT_EQ(sprites[0].x0, c.defeat_x0);
    EXPECT_EQ(sprites[0].y0, c.defeat_y0);
  }
}

TEST_F(HudBanners, TheTieGlyphsFadeIn8FramesApartFromTheirTableAndOutTogether) {
  const Ptr<HudElementRecord> element = HudElementTable[31];
  // Four values for each glyph, of which the first two give its texture corner. The distinct
  // numbers show the glyph each sprite was read from.
  PlantFloats(TieBannerGlyphTable, {10, 20, 0, 0, 40, 50, 0, 0, 70, 80, 0, 0, 100, 110, 0, 0});
  // A marker to show that the banner fades through colour words other than the element's own.
  element->values[3] = 77;
  struct Case {
    i32 frames;
    std::vector<i32> alphas;
  };
  // Each glyph gains 128 / 20 = 6.4 a frame and starts 8 frames after the one before: at frame 9
  // the first has trunc(57.6) = 57 and the second 6. At frame 39 the last has had 15 steps, which
  // makes 96. At frame 40 the hold begins and sets it to 128 at once, with no steps in between.
  for (const Case& c : {Case{1, {6, 0, 0, 0}}, Case{9, {57, 6, 0, 0}},
                        Case{39, {128, 128, 128, 96}}, Case{40, {128, 128, 128, 128}},
                        Case{95, {128, 128, 128, 128}}, Case{110, {64, 64, 64, 64}}}) {
    EXPECT_EQ(RunAt(HudTieBanner, element, c.frames), 1);
    EXPECT_EQ(Alphas(), c.alphas) << c.frames;
  }
  EXPECT_EQ(element->values[3], 77);  // its own colour is left alone
  // Glyph 1 starts at its table entry (40, 50) and covers 24 by 19 texels, which gives the far
  // corner (64, 69).
  EXPECT_THAT(texcoords[1], ElementsAre(Over255(40), Over255(50), Over255(64), Over255(69)));
  // Glyphs stand 50 pixels apart, so glyph 2 is at 100. It is 48 pixels wide and carries the alpha
  // 64 of frame 110, the last case of the loop.
  EXPECT_EQ(sprites[2], (Sprite{0x6C00 + 16 * 100, 0x7900, 0x6F00 + 16 * 100, 0x7A20, 64}));
  EXPECT_EQ(RunAt(HudTieBanner, element, 120), 0);
  EXPECT_EQ(element->enabled, 0);
  EXPECT_EQ(element->frames, 0);
}

TEST_F(HudBanners, TheTimeUpGlyphsTakeTheirEdgesFromTheTableAndChangeBandAt40) {
  const Ptr<HudElementRecord> element = HudElementTable[32];
  element->x = 100;
  // Eight edges bound seven glyphs, and neighbours share an edge. The first row gives the places
  // on screen and the second the places in the texture.
  PlantFloats(&TimeUpGlyphTable, {0, 10.5, 20.25, 30, 40, 50, 60, 70,  //
                                  0, 8, 16, 24, 32, 40, 48, 56});
  PlantFloats(TimeUpBannerT0, {0.125, 0.625});
  struct Case {
    i32 frames;
    std::vector<i32> alphas;
    float t0;
  };
  // Each glyph gains 16 a frame and starts 5 frames after the one before: at frame 31 the sixth
  // has 6 * 16 = 96 and the seventh 1 * 16 = 16. From frame 40 the top of the texture band comes
  // from the second entry of TimeUpBannerT0.
  for (const Case& c :
       {Case{1, {16, 0, 0, 0, 0, 0, 0}, 0.125f},
        Case{31, {128, 128, 128, 128, 128, 96, 16}, 0.125f},
        Case{40, std::vector<i32>(7, 128), 0.625f}, Case{90, std::vector<i32>(7, 64), 0.625f}}) {
    EXPECT_EQ(RunAt(HudTimeUpBanner, element, c.frames), 1);
    EXPECT_EQ(Alphas(), c.alphas) << c.frames;
    EXPECT_EQ(texcoords[0][1], c.t0);
    EXPECT_EQ(element->alpha, c.alphas.back());
  }
  // Glyph 1 runs from 10.5 to 20.25: it starts at pixel 10 and is trunc(9.75) = 9 wide.
  EXPECT_EQ(sprites[1], (Sprite{0x6C00 + 16 * 110, 0x7900, 0x6C00 + 16 * 119, 0x79E0, 64}));
  // The texture edges 8 and 16 of glyph 1 land 104 texels further along, at 112 and 120.
  EXPECT_THAT(texcoords[1], ElementsAre(Over255(112), 0.625f, Over255(120), 1.0f));
  EXPECT_EQ(RunAt(HudTimeUpBanner, element, 120), 0);
  EXPECT_EQ(element->enabled, 0);
  EXPECT_EQ(element->frames, 0);
}

TEST_F(HudBanners, ThePlateLaysNinePiecesAroundTheElementAndRepeatsTheCornerStrip) {
  const Ptr<HudElementRecord> element = HudElementTable[24];
  element->enabled = 1;
  element->y = 3;  // an odd line moves every piece by half a field line
  std::vector<double> edges;
  for (i32 k = 0; k < 15; ++k) edges.push_back(0.5 + k);
  // Entry k holds k + 0.5, so a coordinate in the checks below names the entry it was read from:
  // 6.5 is entry 6.
  PlantFloats(BannerPlateEdges, edges);
  HudBanner(element);
  ASSERT_EQ(sprites.size(), 9u);
  EXPECT_EQ(sprites[0], (Sprite{0x6C00, 0x7940 + 24, 0x6CC0, 0x7A60 + 24, 0}));
  EXPECT_EQ(sprites[4], (Sprite{0x6D20, 0x7900 + 24, 0x78E0, 0x79E0 + 24, 0}));
  // The first coordinate is larger than the third, so this piece is drawn mirrored from left to
  // right.
  EXPECT_THAT(texcoords[0], ElementsAre(2.5, 1.5, 0.5, 3.5));
  EXPECT_THAT(texcoords[2], ElementsAre(0.5, 1.5, 1.0, 3.5));
  EXPECT_THAT(texcoords[4], ElementsAre(0.0, 0.0, 8.5, 6.5));
  EXPECT_EQ(texcoords[6], texcoords[5]);
  EXPECT_THAT(texcoords[8], ElementsAre(13.5, 6.5, 14.5, 7.5));
}

TEST_F(HudBanners, TheSmallPlateFollowsItsElementAndTheDrawerSetsItsColourFirst) {
  const Ptr<HudElementRecord> element = HudElementTable[25];
  element->enabled = 0x80;  // any byte but 0 shows it
  element->x = 3;
  element->y = 5;
  std::vector<double> edges;
  for (i32 k = 0; k < 7; ++k) edges.push_back(0.25 + k);
  // Entry k holds k + 0.25, so the fraction marks a value taken from the table and a plain 0.0 one
  // that was not.
  PlantFloats(SmallPlateEdges, edges);
  HudBannerPlate(element);
  ASSERT_EQ(sprites.size(), 4u);
  // The element's offset is 3 * 16 = 0x30 across and 5 * 8 = 0x28 down. The first piece stands a
  // further 0x940 words, 148 pixels, to the right of the left square.
  EXPECT_EQ(sprites[0].x0, 0x7570);
  EXPECT_EQ(sprites[0].y0, 0x7928);
  EXPECT_EQ(sprites[2].x0, 0x6C30);  // the left square is drawn third
  EXPECT_THAT(texcoords,
              ElementsAre(ElementsAre(0.25, 0.0, 1.25, 2.25), ElementsAre(5.25, 3.25, 0.25, 4.25),
                          ElementsAre(1.25, 0.0, 6.25, 2.25), ElementsAre(0.25, 3.25, 6.25, 4.25)));

  // The drawer ignores the enable byte, and colours the plate for the mode first.
  element->enabled = 0;
  CurrentPlayer = 1;
  PlayerProfiles[1]->hud_colour = 4;
  HudColourTable[4]->r = 44;
  struct Case {
    GameMode mode;
    std::vector<i32> colour;
  };
  // In the mission the plate takes the current player's colour, whose red is 44 and whose other
  // words were left at 0. In a link battle it takes a fixed colour, and the player's setting plays
  // no part.
  for (const Case& c : {Case{GameMode::kMission, {44, 0, 0, 0}},
                        Case{GameMode::kLinkVersus, {208, 143, 24, 128}}}) {
    sprites.clear();
    texcoords.clear();
    GameModeFlags->mode = c.mode;
    HudDrawBannerPlate(element, 2, 160);
    EXPECT_EQ((std::vector<i32>{element->values[0], element->values[1], element->values[2],
                                element->values[3]}),
              c.colour);
    ASSERT_EQ(sprites.size(), 4u);
    // The two arguments are added to the element's position: 3 + 2 = 5 pixels across, and 5 + 160
    // lines down, where 0x7900 + 160 * 8 = 0x7E00. The alpha is the fourth word of the colour just
    // set.
    EXPECT_EQ(sprites[2], (Sprite{5 * 16 + 0x6C00, 5 * 8 + 0x7E00, 5 * 16 + 0x6D80, 5 * 8 + 0x7EC0,
                                  c.colour[3]}));
  }
  HudBannerPlate(element);
  EXPECT_EQ(sprites.size(), 4u);  // disabled, the element draws nothing itself
}

TEST_F(HudBanners, ThePanelsDarkenAFixedBoxThenLayTheirFramesAndFaintBars) {
  struct Rect {
    std::vector<i32> colour, corners;
    u32 tag;
    bool operator==(const Rect&) const = default;
  };
  std::vector<Rect> rects;
  // The colour and the corners are copied while the call runs, because the pointers are not kept
  // beyond it.
  Stub(DrawFlatRect, [&rects](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u32 tag) {
    rects.push_back({{c->r, c->g, c->b, c->a},
                     {v->first->x, v->first->y, v->first->z, v->first->w, v->second->x,
                      v->second->y, v->second->z, v->second->w},
                     tag});
  });
  const auto& blends = Stub(SetAlphaBlend);
  const Ptr<HudElementRecord> panel = HudElementTable[24];
  panel->enabled = 1;
  panel->x = 10;
  panel->y = 20;
  for (i32 i = 0; i < 4; ++i) panel->values[i] = 100 + i;
  HudPanelBanner(panel);
  // The darkened box keeps its place although the panel is at 10, 20; the frame pieces below do
  // move with the panel.
  EXPECT_THAT(rects, ElementsAre(Rect{{64, 64, 64, 128},
                                      {0x78C0, 0x7EA0, 0xFFFF28, 16, 0x8380, 0x80C0, 0xFFFF28, 16},
                                      kBlendedRect}));
  ASSERT_EQ(sprites.size(), 9u);
  // The panel's offset is 10 * 16 across and 20 * 8 down, 0xA0 both ways, added to 0x6C00 and
  // 0x7940.
  EXPECT_EQ(sprites[0].x0, 0x6CA0);
  EXPECT_EQ(sprites[0].y0, 0x79E0);
  // Seven pieces take the panel's own alpha, 103. The last two are the faint bars at 48, and the
  // panel's value must still read 103 afterwards.
  EXPECT_THAT(Alphas(), ElementsAre(103, 103, 103, 103, 103, 103, 103, 48, 48));
  EXPECT_EQ(texcoords[6], texcoords[5]);
  EXPECT_EQ(panel->values[3], 103);
  ASSERT_EQ(blends.size(), 2u);
  EXPECT_EQ(std::get<0>(blends[0]), gs::BlendColour::kZero);  // subtracting, then ordinary
  EXPECT_EQ(std::get<0>(blends[1]), gs::BlendColour::kSource);

  ForgetStubCalls();
  rects.clear();
  sprites.clear();
  // Stubbed so that the plate sends no sprites of its own; the indices into sprites below count
  // the panel's eight pieces alone.
  const Calls<Ptr<HudElementRecord>, i32, i32>& plates = Stub(HudDrawBannerPlate);
  const Ptr<HudElementRecord> plate_panel = HudElementTable[26];
  plate_panel->enabled = 1;
  plate_panel->values[3] = 90;
  HudPlatePanelBanner(plate_panel);
  // The order matters: the box is darkened under the subtracting blend, and the ordinary blend
  // must be back before the panel's frame is drawn over it.
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("SetAlphaBlend", "DrawFlatRect", "HudDrawBannerPlate", "SetAlphaBlend",
                  "HudDrawSpriteDepthFFFD", "HudDrawSpriteDepthFFFD", "HudDrawSpriteDepthFFFD",
                  "HudDrawSpriteDepthFFFD", "HudDrawSpriteDepthFFFD", "HudDrawSpriteDepthFFFD",
                  "HudDrawSpriteDepthFFFD", "HudDrawSpriteDepthFFFD"));
  // The plate drawn is element 25, although the panel itself is element 26.
  EXPECT_EQ(std::get<0>(plates[0]).address, Ptr<HudElementRecord>(HudElementTable[25]).address);
  EXPECT_EQ(rects[0].corners[0], 0x7500);
  EXPECT_EQ(rects[0].corners[5], 0x8100);
  EXPECT_EQ(sprites[3], (Sprite{0x80C0, 0x7940, 0x8180, 0x7B60, 90}));
  EXPECT_EQ(sprites[7], (Sprite{0x7910, 0x7B20, 0x7D90, 0x7B60, 90}));

  // Disabled, neither panel darkens or draws anything.
  ForgetStubCalls();
  panel->enabled = 0;
  plate_panel->enabled = 0;
  HudPanelBanner(panel);
  HudPlatePanelBanner(plate_panel);
  // Not even a blend change is sent, so a hidden panel leaves the drawing state as it was.
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
