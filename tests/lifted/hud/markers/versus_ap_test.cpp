/*
 * Checks HudVsAp, which draws a plate of glyphs, a marker sprite and an AP figure. It is passed
 * only the element; the player and the layout come from the globals CurrentPlayer and
 * HudSheetSelector, so both must be set before the call. Stubs copy the arguments of the draws
 * into vectors, which the tests compare with the expected layout. The glyphs go out between
 * HudPacketBegin and HudPacketFlush, while the marker and the text follow the flush.
 */
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

struct Glyph {
  i32 x, y, w, h;
  float u, v;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};
struct Text {
  i32 x, y;
  std::string text;
  // Red alone is enough to name the colour's source, since the fixture gives each source its own
  // red.
  i32 red;
  friend bool operator==(const Text&, const Text&) = default;
};

class VersusApTest : public GameTest {
 protected:
  VersusApTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    // The last digit names the entry, so 0x1002 is texture 2.
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1000 + i;
    PlantString(ReplayApFormat, "%d");
    PlantFloats(&ApMarkerTexCoords, {0.25, 0.5, 0.75, 1.0});
    PlantFloats(&ReplaySpriteTexCoords, {0.0, 0.0, 0.0, 0.0});  // the replay's own
    HudTextDrawerTable[0] = text_routine;
    // A third player is set up because the layout test also draws index 2, which is told apart by
    // red 40.
    for (i32 p : {0, 1, 2}) {
      PlayerProfiles[p]->hud_colour = static_cast<i8>(2 + p);
      // This shows as (1200 + 3) / 4 = 300.
      PlayerRecords[p]->ap = 1200;
    }
    HudColourTable[2]->r = 20;
    HudColourTable[3]->r = 30;
    HudColourTable[4]->r = 40;
    HudAlertColour->r = 99;
    element->enabled = 1;
    // With this nonzero selector, tests that leave it alone get the five-glyph plate for player 0
    // and the two-glyph plate for player 1.
    HudSheetSelector = 1;
  }

  // Empties only the fixture's own vectors. The call records behind textures and alphas keep
  // growing, so a test that reads those after several draws must count from an earlier size.
  void Clear() { glyphs.clear(), texts.clear(), corners.clear(), st.clear(); }

  const Ptr<HudElementRecord> element = HudElementTable[1];
  const HudTextDrawer text_routine{0xF3000};
  std::vector<Glyph> glyphs;
  std::vector<Text> texts;
  std::vector<std::vector<i32>> corners;
  std::vector<std::vector<float>> st;
  const Calls<u64, i32, i32, i32, u64>& alphas = Stub(HudSetAlpha);
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyph_calls = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
        glyphs.push_back({x, y, w, h, HostFloat(u), HostFloat(v)});
      });
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>>& sprites =
      Stub(HudDrawSpriteDepthFFFE,
           [this](Ptr<FlatColourWords> c, Ptr<FlatVertexPair> v, u64, Ptr<TexCoordPair> s) {
             // The marker is tinted with the same words as the plate, the element's values.
             EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
             corners.push_back({v->first->x, v->first->y, v->second->x, v->second->y});
             st.push_back(HostFloats(s));
           });
  const Calls<Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>>& text_calls =
      Stub(text_routine, [this](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> text) {
        texts.push_back({at->x, at->y, HostString(text), c->r});
      });
};

TEST_F(VersusApTest, ADisabledElementDrawsNothingAndKeepsItsColour) {
  element->enabled = 0;
  element->values[0] = 7;
  HudVsAp(element);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(element->values[0], 7);
}

TEST_F(VersusApTest, TheFirstPlayersPlateMarkerAndFigure) {
  CurrentPlayer = 0;
  // A position off zero shows what follows the element: the marker moves by 3 columns and 5 lines,
  // while the plate and the text stay put.
  element->x = 3;
  element->y = 5;
  HudVsAp(element);
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture", "HudDrawGlyph", "HudDrawGlyph",
                  "HudDrawGlyph", "HudDrawGlyph", "HudDrawGlyph", "HudSetTexture", "HudPacketFlush",
                  "HudDrawSpriteDepthFFFE", "F_000F3000"));
  EXPECT_THAT(alphas, ElementsAre(FieldsAre(0, 1, 0, 1, 0)));
  // The first word is the plate's texture and the second the marker's, which is set before the
  // flush though the marker is drawn after it.
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x1000u), FieldsAre(0x1000u)));
  EXPECT_THAT(glyphs, ElementsAre(Glyph{176, 16, 32, 44, 216, 64}, Glyph{208, 16, 32, 44, 220, 64},
                                  Glyph{240, 16, 32, 44, 220, 64}, Glyph{272, 16, 32, 44, 220, 64},
                                  Glyph{304, 16, 32, 44, 224, 64}));
  // (3 + 160) * 16 + 0x6C50 and 5 * 8 + 0x7910.
  EXPECT_THAT(corners, ElementsAre(ElementsAre(0x7680, 0x7938, 0x7800, 0x7978)));
  EXPECT_THAT(st, ElementsAre(ElementsAre(0.25, 0.5, 0.75, 1.0)));
  EXPECT_EQ(std::get<2>(sprites[0]), 0x1000u);
  EXPECT_THAT(texts, ElementsAre(Text{181, 28, "300", 20}));
}

// The marker does not keep step with the plate. From player 0 to player 1 the plate and the text
// move 128 columns, as from 176 to 304, but the marker moves 0xFB0 / 16 = 251.
TEST_F(VersusApTest, EachPlayerAndStyleHasItsPlateAndPlaces) {
  struct Case {
    i32 player, style;
    u64 texture;
    std::vector<Glyph> plate;
    std::vector<i32> marker;
    Text text;
  };
  const Case cases[] = {
      {0,
       0,
       0x1003,
       {{176, 16, 20, 48, 24, 52},
        {196, 16, 64, 48, 32, 52},
        {260, 16, 32, 40, 60, 52},
        {292, 16, 44, 40, 60, 52}},
       {0x7680, 0x7A18, 0x7800, 0x7A58},
       {181, 20, "300", 20}},
      {1,
       -1,
       0x1002,
       {{304, 16, 80, 44, 92, 212}, {384, 16, 80, 44, 96, 212}},
       {0x8600, 0x7910, 0x8780, 0x7950},
       {309, 28, "300", 30}},
      {1,
       0,
       0x1002,
       {{304, 16, 48, 40, 0, 208}, {352, 16, 40, 48, 8, 208}, {392, 16, 72, 48, 20, 208}},
       {0x8630, 0x7A18, 0x87B0, 0x7A58},
       {309, 20, "300", 30}},
      // Any index but 0 is laid out as the other player.
      {2,
       0,
       0x1002,
       {{304, 16, 48, 40, 0, 208}, {352, 16, 40, 48, 8, 208}, {392, 16, 72, 48, 20, 208}},
       {0x8630, 0x7A18, 0x87B0, 0x7A58},
       {309, 20, "300", 40}},
  };
  for (const Case& c : cases) {
    CurrentPlayer = c.player;
    HudSheetSelector = c.style;
    Clear();
    const size_t before = textures.size();
    HudVsAp(element);
    // One draw sets two textures, the plate's and the marker's. A failure must stop the test here,
    // because the next lines index both.
    ASSERT_EQ(textures.size(), before + 2) << c.player << c.style;
    EXPECT_EQ(std::get<0>(textures[before]), c.texture) << c.player << c.style;
    EXPECT_EQ(std::get<0>(textures[before + 1]), 0x1000u);
    EXPECT_EQ(glyphs, c.plate) << c.player << c.style;
    EXPECT_THAT(corners, ElementsAre(ElementsAreArray(c.marker))) << c.player << c.style;
    EXPECT_THAT(texts, ElementsAre(c.text)) << c.player << c.style;
  }
}

TEST_F(VersusApTest, TheFigureIsAQuarterRoundedUpAndADestroyedMachineTurnsOnlyTheColour) {
  CurrentPlayer = 1;
  const std::pair<i32, const char*> cases[] = {{0, "0"},      {1, "1"},  {4, "1"},  {5, "2"},
                                               {1200, "300"}, {-6, "0"}, {-7, "-1"}};
  for (const auto& [ap, shown] : cases) {
    PlayerRecords[1]->ap = ap;
    HudVsAp(element);
    EXPECT_EQ(texts.back().text, shown) << ap;
  }
  // The loop leaves the AP at -7, so the next figure is -1.
  Clear();
  PlayerRecords[1]->status = MachineRecord::kLowAp;
  PlayerRecords[0]->ap = 4;  // another player's
  HudVsAp(element);
  EXPECT_EQ(element->values[0], 99);
  EXPECT_THAT(texts, ElementsAre(Text{309, 28, "-1", 99}));
  // Two glyphs and one marker are what this layout draws without the status too.
  EXPECT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(corners.size(), 1u);
}

}  // namespace
}  // namespace lifted
