/*
 * Checks what HudReplay draws for a player by replacing the drawing routines with stubs that
 * record their arguments. The fixture plants distinct texture words, colours and texture
 * coordinates, so the recorded values show which table entries were read. A test sets the player's
 * sheet byte and record, calls HudReplay, then compares the banner glyphs, the sprite corners and
 * the printed figure. The sheet byte ends up in the global HudSheetSelector, and the banner's
 * layout and texture follow from it.
 */
#include "lifted/hud/markers/records.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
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
  std::vector<i32> colour;
  friend bool operator==(const Text&, const Text&) = default;
};

class ReplayTest : public GameTest {
 protected:
  ReplayTest() {
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    // The word encodes its index, so a recorded 0x1003 means that entry 3 was chosen.
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1000 + i;
    PlantString(ReplayApFormat, "%d");
    // Quarters are exact in binary floating point, so the copies can be compared for equality.
    PlantFloats(&ReplaySpriteTexCoords, {0.25, 0.5, 0.75, 1.0});
    HudTextDrawerTable[0] = text_routine;
    HudTextDrawerTable[1] = HudTextDrawer{0xF3100};  // not the replay's
    for (i32 p : {0, 1}) {
      // The block must reach past offset 0x28, where SetSheetByte writes.
      PlayerRecords[p]->spec->mission_entry = New<u8>(0x40);
      // Player 0 gets colour entry 2 and player 1 entry 3, whose reds of 20 and 30 tell the two
      // apart in the recorded text.
      PlayerProfiles[p]->hud_colour = static_cast<i8>(2 + p);
    }
    HudColourTable[2]->r = 20;
    HudColourTable[3]->r = 30;
    HudAlertColour->r = 99;
    element->enabled = 1;
    element->x = 100;
    element->y = 40;
  }

  // HudReplay takes this byte as signed, so 0xFF becomes selector -1. The write needs the
  // mission_entry block that the constructor allocates.
  void SetSheetByte(i32 player, u8 value) {
    PlayerRecords[player]->spec->mission_entry.Load()[0x28] = value;
  }
  std::vector<i32> Colour() const {
    return {element->values[0], element->values[1], element->values[2], element->values[3]};
  }

  const Ptr<HudElementRecord> element = HudElementTable[1];
  const HudTextDrawer text_routine{0xF3000};
  std::vector<Glyph> glyphs;
  std::vector<Text> texts;
  const Calls<u64>& textures = Stub(HudSetTexture);
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyph_calls = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> c, F32 u, F32 v) {
        // Glyphs must be given the element's own colour words, not a copy.
        EXPECT_EQ(c.address, Ptr<i32>(element->values).address);
        glyphs.push_back({x, y, w, h, HostFloat(u), HostFloat(v)});
      });
  std::vector<std::vector<i32>> sprite_corners;
  std::vector<std::vector<float>> sprite_st;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u64, Ptr<TexCoordPair>>& sprites =
      Stub(HudDrawSpriteDepthFFFE,
           [this](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v, u64, Ptr<TexCoordPair> st) {
             sprite_corners.push_back({v->first->x, v->first->y, v->second->x, v->second->y});
             sprite_st.push_back(HostFloats(st));
           });
  const Calls<Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>>& text_calls =
      Stub(text_routine, [this](Ptr<FlatColourWords> c, Ptr<HudTextPosition> at, Ptr<char> text) {
        texts.push_back({at->x, at->y, HostString(text), {c->r, c->g, c->b, c->a}});
      });
};

TEST_F(ReplayTest, ADisabledElementDrawsAndWritesNothing) {
  element->enabled = 0;
  // The 7 and the 5 are sentinels. The sheet byte of 0 set below would replace the 5 if the
  // selector were written.
  element->values[0] = 7;
  HudSheetSelector = 5;
  SetSheetByte(0, 0);
  HudReplay(element, 0);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(element->values[0], 7);
  EXPECT_EQ(HudSheetSelector, 5);
}

TEST_F(ReplayTest, SheetZeroBannerSpriteAndTextOfThePlayerOnTheRight) {
  SetSheetByte(1, 0xFF);  // -1: sheet 0
  PlayerRecords[1]->ap = 400;
  HudReplay(element, 1);

  EXPECT_EQ(HudSheetSelector, -1);
  EXPECT_THAT(
      StubCallNames(),
      ElementsAre("HudPacketBegin", "HudSetAlpha", "HudSetTexture", "HudDrawGlyph", "HudDrawGlyph",
                  "HudDrawGlyph", "HudDrawGlyph", "HudDrawGlyph", "HudSetTexture", "HudPacketFlush",
                  "HudDrawSpriteDepthFFFE", "F_000F3000"));
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x1000u), FieldsAre(0x1000u)));
  // Player 1's banner starts 448 columns right of player 0's, at 464 instead of 16, and the text
  // moves by the same amount. The element's own position of (100, 40) moves only the sprite.
  EXPECT_THAT(glyphs, ElementsAre(Glyph{464, 16, 32, 44, 216, 64}, Glyph{496, 16, 32, 44, 220, 64},
                                  Glyph{528, 16, 32, 44, 220, 64}, Glyph{560, 16, 32, 44, 220, 64},
                                  Glyph{592, 16, 32, 44, 224, 64}));
  // (100 + 448) * 16 + 0x6C50 and 40 * 8 + 0x7910.
  EXPECT_THAT(sprite_corners, ElementsAre(ElementsAre(0x8E90, 0x7A50, 0x9010, 0x7A90)));
  EXPECT_THAT(sprite_st, ElementsAre(ElementsAre(0.25, 0.5, 0.75, 1.0)));
  EXPECT_EQ(std::get<2>(sprites[0]), 0x1000u);
  EXPECT_THAT(texts, ElementsAre(Text{469, 28, "100", {30, 0, 0, 0}}));
}

TEST_F(ReplayTest, SheetThreeBannerOfPlayerZero) {
  SetSheetByte(0, 0);
  HudReplay(element, 0);
  EXPECT_EQ(HudSheetSelector, 0);
  // Selector 0 takes the banner from texture 3, while the sprite still uses texture 0.
  EXPECT_THAT(textures, ElementsAre(FieldsAre(0x1003u), FieldsAre(0x1000u)));
  EXPECT_THAT(glyphs, ElementsAre(Glyph{16, 16, 20, 48, 24, 52}, Glyph{36, 16, 64, 48, 32, 52},
                                  Glyph{100, 16, 32, 40, 60, 52}, Glyph{132, 16, 44, 40, 60, 52}));
  // 100 * 16 + 0x6C80 and 40 * 8 + 0x7A18.
  EXPECT_THAT(sprite_corners, ElementsAre(ElementsAre(0x72C0, 0x7B58, 0x7440, 0x7B98)));
  EXPECT_THAT(texts, ElementsAre(Text{21, 20, "0", {20, 0, 0, 0}}));
}

TEST_F(ReplayTest, TheApIsAQuarterRoundedUpByThreeAndTheAlertColourMarksADestroyedMachine) {
  // The figure is (ap + 3) / 4, truncated toward zero: 5 gives 8 / 4 = 2, -6 gives -3 / 4 = 0 and
  // -7 gives -4 / 4 = -1.
  const std::pair<i32, const char*> cases[] = {{0, "0"}, {1, "1"},  {4, "1"},
                                               {5, "2"}, {-6, "0"}, {-7, "-1"}};
  for (const auto& [ap, shown] : cases) {
    PlayerRecords[0]->ap = ap;
    HudReplay(element, 0);
    // The vector grows across the loop, so its last entry is the latest draw's figure.
    EXPECT_EQ(texts.back().text, shown) << ap;
  }
  PlayerRecords[0]->status = MachineRecord::kLowAp;
  HudReplay(element, 0);
  EXPECT_EQ(texts.back().colour[0], 99);
}

}  // namespace
}  // namespace lifted
