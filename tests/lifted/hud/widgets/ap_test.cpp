// "AP" and "ENEMY AP": the frame of each style, the label bar, the figure and its colour.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// One HudDrawGlyph call as plain numbers. The texture word is dropped, and the colour is checked
// inside the stub instead.
struct Glyph {
  i32 x, y, w, h;
  float u, v;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};
// The routine is the address of the drawer that was called, which tells the entry of
// HudTextDrawerTable the widget used. Red alone identifies the colour, because the fixture gives
// each colour source its own red.
struct Text {
  u32 routine;
  i32 x, y;
  std::string text;
  i32 red;
  friend bool operator==(const Text&, const Text&) = default;
};

// Both widgets are run on the same element, row 1 of the table, and differ in whose AP they show.
// The stubs turn their draw calls into the lists below, which the tests compare with the expected
// pieces.
class ApWidgets : public GameTest {
 protected:
  ApWidgets() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    // Each word carries its own index, so 0x1003 in an expectation means entry 3.
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1000 + i;
    PlantString(ReplayApFormat, "%d");
    PlantFloats(&ApLabelTexCoords, {0.25, 0.5, 0.75, 1.0});
    for (const HudTextDrawer routine : {HudTextDrawer(0xF3000), HudTextDrawer(0xF3200)}) {
      Stub(routine,
           [this, routine](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> text) {
             // The pointed-to values are copied during the call, so nothing the widget writes
             // afterwards can change the record.
             texts.push_back({routine.pc, at->x, at->y, HostString(text), c->r});
           });
    }
    HudTextDrawerTable[0] = HudTextDrawer(0xF3000);
    HudTextDrawerTable[2] = HudTextDrawer(0xF3200);
    PlayerProfiles[0]->hud_colour = 2;
    PlayerProfiles[1]->hud_colour = 3;
    HudColourTable[2]->r = 20;
    HudColourTable[3]->r = 30;
    HudAlertColour->r = 99;
    // The figure drawn is a quarter of the AP, rounded up: 1200 gives "300" and 5 gives "2".
    PlayerRecords[0]->ap = 1200;
    PlayerRecords[1]->ap = 5;
    element->enabled = 1;
  }

  // Empties the four lists but not the calls the stubs record themselves; ForgetStubCalls is
  // needed for those.
  void Clear() { glyphs.clear(), texts.clear(), bars.clear(), textures.clear(); }

  const Ptr<HudElementRecord> element = HudElementTable[1];
  std::vector<Glyph> glyphs;
  std::vector<Text> texts;
  std::vector<std::vector<i32>> bars;
  std::vector<u64> textures;
  const Calls<u64>& texture_calls = Stub(HudSetTexture, [this](u64 t) { textures.push_back(t); });
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyph_calls = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        // Compared by address: the glyphs must be given the element's own colour words, not a copy
        // of them.
        EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
        glyphs.push_back({x, y, w, h, HostFloat(u), HostFloat(v)});
      });
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>>& sprites =
      Stub(HudDrawSpriteDepthFFFE,
           [this](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v, u64 sheet, Ptr<TexCoordPair> s) {
             EXPECT_EQ(sheet, 0x1000u);
             EXPECT_EQ(HostFloats(s), (std::vector<float>{0.25, 0.5, 0.75, 1.0}));
             bars.push_back({v->first->x, v->first->y, v->second->x, v->second->y});
           });
};

TEST_F(ApWidgets, TheApFrameBarAndFigureInEachStyle) {
  element->x = 3;
  element->y = 5;
  HudSheetSelector = 1;
  HudAp(element);
  // The frame glyphs go between the packet's begin and flush. The label bar and the figure are
  // drawn after the flush, by routines of their own.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture", "HudDrawGlyph",
                          "HudDrawGlyph", "HudDrawGlyph", "HudDrawGlyph", "HudDrawGlyph",
                          "HudPacketFlush", "HudDrawSpriteDepthFFFE", "F_000F3000"));
  EXPECT_EQ(textures, (std::vector<u64>{0x1000}));
  // Five pieces, each 32 wide, meet edge to edge from 16 to 176.
  EXPECT_THAT(glyphs, ElementsAre(Glyph{16, 16, 32, 44, 216, 64}, Glyph{48, 16, 32, 44, 220, 64},
                                  Glyph{80, 16, 32, 44, 220, 64}, Glyph{112, 16, 32, 44, 220, 64},
                                  Glyph{144, 16, 32, 44, 224, 64}));
  // 3 * 16 + 0x6DD0 and 5 * 8 + 0x7950 at the bar's far corner.
  EXPECT_THAT(bars, ElementsAre(ElementsAre(0x6E00 - 0x180, 0x7978 - 0x40, 0x6E00, 0x7978)));
  EXPECT_THAT(texts, ElementsAre(Text{0xF3000, 21, 28, "300", 20}));

  Clear();
  HudSheetSelector = 0;
  // The AP is still 1200, so the change of the figure's red from 20 to 99 comes from the status
  // and not from the amount.
  PlayerRecords[0]->status = MachineRecord::kLowAp;
  HudAp(element);
  EXPECT_EQ(textures, (std::vector<u64>{0x1003, 0x1000}));
  // Four pieces form the frame, from 16 to 176 as in the other style; the fifth, 24 by 8, comes
  // from the second texture.
  EXPECT_THAT(glyphs, ElementsAre(Glyph{16, 16, 20, 48, 24, 52}, Glyph{36, 16, 64, 48, 32, 52},
                                  Glyph{100, 16, 32, 40, 60, 52}, Glyph{132, 16, 44, 40, 60, 52},
                                  Glyph{24, 51, 24, 8, 184, 238}));
  EXPECT_THAT(bars, ElementsAre(ElementsAre(0x6E30 - 0x180, 0x7A80 - 0x40, 0x6E30, 0x7A80)));
  EXPECT_THAT(texts, ElementsAre(Text{0xF3000, 21, 20, "300", 99}));
}

TEST_F(ApWidgets, TheEnemyApShowsTheOtherPlayerInTheDrawingPlayersColour) {
  // The player is the one whose HUD is drawn. The ap and status are written to the other player's
  // record, while the expected red belongs to the drawing player's profile unless the alert colour
  // replaces it.
  struct Case {
    i32 player, style, ap;
    u16 status;
    Text text;
    std::vector<u64> textures;
    size_t glyphs;
  };
  // Quarters rounded up again: 5 gives "2", 4 gives "1" and 0 gives "0". An AP of -5 shows "0" as
  // well, not a negative figure.
  const Case cases[] = {
      {0, 1, 5, 0, {0xF3200, 120, 64, "2", 20}, {0x1000}, 7},
      {1, 0, 4, 0, {0xF3200, 122, 60, "1", 30}, {0x1003, 0x1000}, 7},
      {2, 1, 0, MachineRecord::kLowAp, {0xF3200, 120, 64, "0", 99}, {0x1000}, 7},
      {0, 1, -5, 0, {0xF3200, 120, 64, "0", 20}, {0x1000}, 7},
  };
  PlayerProfiles[2]->hud_colour = 2;
  for (const Case& c : cases) {
    Clear();
    CurrentPlayer = c.player;
    HudSheetSelector = c.style;
    // Player 0 is shown record 1, and other players are shown record 0, which is why player 2 also
    // reads record 0.
    const i32 other = c.player == 0 ? 1 : 0;
    PlayerRecords[other]->ap = c.ap;
    PlayerRecords[other]->status = c.status;
    HudEnemyAp(element);
    EXPECT_THAT(texts, ElementsAre(c.text)) << c.player;
    EXPECT_EQ(textures, c.textures);
    EXPECT_EQ(glyphs.size(), c.glyphs);
  }
  EXPECT_EQ(glyphs.back(), (Glyph{27, 64, 88, 8, 120, 238}));

  Clear();
  // The stubs have been recording since the start of the test, so their calls must be dropped
  // before the check that disabled widgets make none.
  ForgetStubCalls();
  element->enabled = 0;
  HudAp(element);
  HudEnemyAp(element);
  EXPECT_TRUE(stub_calls().empty());
}

}  // namespace
}  // namespace lifted
