/*
 * Checks HudVsEnemyAp, which draws the opponent's AP figure among frame glyphs. CurrentPlayer
 * picks both the place on the screen and the opponent whose record is read, and HudSheetSelector
 * picks the frame. Both layouts tested are six frame pieces and then a strip, drawn inside a
 * packet, with the text after the flush. The stubs copy the draws into vectors and check that they
 * use the element's own colour words.
 */
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct Glyph {
  i32 x, y, w, h;
  float u, v;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};
struct Text {
  i32 x, y;
  std::string text;
  i32 red;
  friend bool operator==(const Text&, const Text&) = default;
};

class VersusEnemyApTest : public GameTest {
 protected:
  VersusEnemyApTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1000 + i;
    PlantString(ReplayApFormat, "%d");
    HudTextDrawerTable[0] = HudTextDrawer{0xF3100};  // the others'
    // Only entry 2 leads to the recording stub, so a figure drawn through entry 0 would not reach
    // texts.
    HudTextDrawerTable[2] = text_routine;
    // Different values tell the two records apart: 800 shows as 200 and 400 as 100.
    PlayerRecords[0]->ap = 800;
    PlayerRecords[1]->ap = 400;
    // Red 99 marks the alert colour and red 55 the usual one.
    HudAlertColour->r = 99;
    HudSecondaryColour->r = 55;
    element->enabled = 0;  // drawn all the same
  }

  const Ptr<HudElementRecord> element = HudElementTable[2];
  const HudTextDrawer text_routine{0xF3000};
  std::vector<Glyph> glyphs;
  std::vector<Text> texts;
  const Calls<u64, i32, i32, i32, u64>& alphas = Stub(HudSetAlpha);
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyph_calls = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
        glyphs.push_back({x, y, w, h, HostFloat(u), HostFloat(v)});
      });
  const Calls<Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>>& text_calls =
      Stub(text_routine, [this](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> text) {
        EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
        texts.push_back({at->x, at->y, HostString(text), c->r});
      });
};

TEST_F(VersusEnemyApTest, TheFirstPlayerSeesTheSecondPlayersApInTheSecondaryColour) {
  CurrentPlayer = 0;
  HudSheetSelector = 1;
  HudVsEnemyAp(element);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture", "HudDrawGlyph",
                          "HudDrawGlyph", "HudDrawGlyph", "HudDrawGlyph", "HudDrawGlyph",
                          "HudDrawGlyph", "HudDrawGlyph", "HudPacketFlush", "F_000F3000"));
  EXPECT_THAT(alphas, ElementsAre(FieldsAre(0, 1, 0, 1, 0)));
  // With selector 1 the frame and the strip share texture 0, so it is set once.
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x1000u)));
  EXPECT_THAT(glyphs, ElementsAre(Glyph{176, 60, 8, 20, 232, 108}, Glyph{184, 76, 64, 4, 140, 144},
                                  Glyph{248, 76, 20, 4, 140, 144}, Glyph{268, 76, 8, 8, 240, 124},
                                  Glyph{276, 80, 52, 4, 140, 144}, Glyph{328, 60, 8, 24, 248, 108},
                                  Glyph{187, 64, 88, 8, 120, 238}));
  // Player 0 is shown player 1's 400, as (400 + 3) / 4 = 100.
  EXPECT_THAT(texts, ElementsAre(Text{280, 64, "100", 55}));
}

TEST_F(VersusEnemyApTest, TheOtherStyleSwitchesToTextureZeroForTheStrip) {
  CurrentPlayer = 1;
  HudSheetSelector = 0;
  HudVsEnemyAp(element);
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x1003u), FieldsAre(0x1000u)));
  const std::vector<std::string> names = StubCallNames();
  // Begin, alpha, texture, six pieces, texture, strip, flush and text make 13. The count must hold
  // before the names are indexed.
  ASSERT_EQ(names.size(), 13u);
  EXPECT_EQ(names[9], "HudSetTexture");  // after the sixth piece
  EXPECT_EQ(names[10], "HudDrawGlyph");
  EXPECT_THAT(glyphs,
              ElementsAre(Glyph{304, 64, 32, 14, 112, 158}, Glyph{336, 64, 24, 14, 120, 158},
                          Glyph{360, 64, 24, 14, 120, 158}, Glyph{384, 64, 12, 14, 120, 158},
                          Glyph{396, 54, 40, 24, 0, 132}, Glyph{436, 54, 28, 24, 20, 132},
                          Glyph{309, 68, 88, 8, 120, 238}));
  // Player 1's own 400 would show as 100, so 200 can only come from player 0's 800.
  EXPECT_THAT(texts, ElementsAre(Text{410, 60, "200", 55}));
}

TEST_F(VersusEnemyApTest, TheFigureIsTheOpponentsAndItsDestructionTurnsTheColour) {
  HudSheetSelector = 1;
  struct Case {
    i32 player, ap;
    const char* shown;
  };
  // Any index but 0 faces player 0.
  for (const Case& c : {Case{0, 0, "0"}, Case{0, 1, "1"}, Case{0, 4, "1"}, Case{0, 5, "2"},
                        Case{2, -7, "-1"}, Case{1, -6, "0"}}) {
    CurrentPlayer = c.player;
    // The value goes into the opponent's record, where 5 shows as (5 + 3) / 4 = 2 and -7 as -4 / 4
    // = -1.
    PlayerRecords[c.player == 0 ? 1 : 0]->ap = c.ap;
    HudVsEnemyAp(element);
    EXPECT_EQ(texts.back().text, c.shown) << c.player << " " << c.ap;
  }
  CurrentPlayer = 0;
  PlayerRecords[0]->status = MachineRecord::kLowAp;  // the player's own does not count
  HudVsEnemyAp(element);
  EXPECT_EQ(texts.back().red, 55);
  // Player 0's status stays set through both draws, so the change from 55 to 99 comes from player
  // 1's alone.
  PlayerRecords[1]->status = MachineRecord::kLowAp;
  HudVsEnemyAp(element);
  EXPECT_EQ(texts.back().red, 99);
  // The alert colour is loaded into the element's words, where the glyphs take theirs too.
  EXPECT_EQ(element->values[0], 99);
}

}  // namespace
}  // namespace lifted
