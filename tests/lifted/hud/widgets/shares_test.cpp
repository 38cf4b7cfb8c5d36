// The percent formatter and the two share readouts: the clamp, the sums each side takes, and the
// sprites and sheets of each style.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/library/format/routines.h"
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
  friend bool operator==(const Text&, const Text&) = default;
};

// Replaces the drawing routines below HudVsP1 and HudVsP2 with recorders, but leaves the
// arithmetic and the number formatting real, so the tests compare finished strings and positions.
class ShareReadouts : public GameTest {
 protected:
  ShareReadouts() {
    PlantString(PercentFormat, "%d.%d");
    // The word "full" marks the string made with the second format, which lets a test see which
    // format was chosen and not just the digits.
    PlantString(PercentFullFormat, "full %d.%d");
    Stub(HudPacketBegin);
    Stub(HudPacketFlush);
    Stub(HudSetAlpha);
    // Six distinct sheet words, so a recorded texture names its slot: 0x1001 is slot 1.
    for (i32 i = 0; i < 6; ++i) HudTextureWords[i] = 0x1000 + i;
    HudTextDrawerTable[2] = text_routine;
    PlayerProfiles[1]->hud_colour = 3;
    HudColourTable[3]->r = 33;
  }

  // The ratios lie flat in memory, three for player 0 followed by three for player 1.
  void Scores(std::initializer_list<double> ratios) { PlantFloats(&StatRatios, ratios); }
  void Clear() { glyphs.clear(), texts.clear(), textures.clear(); }

  // Must be declared before text_calls, whose initialiser stubs it, because members are built in
  // declaration order. The constructor's body then puts it in the drawer table, through which the
  // readouts reach it.
  const HudTextDrawer text_routine{0xF3000};
  std::vector<Glyph> glyphs;
  std::vector<Text> texts;
  std::vector<u64> textures;
  const Calls<i32, i32, i32, i32, u64, Ptr<FlatColourWords>, F32, F32>& glyph_calls = Stub(
      HudDrawGlyph, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords>, F32 u, F32 v) {
        glyphs.push_back({x, y, w, h, HostFloat(u), HostFloat(v)});
      });
  const Calls<u64>& texture_calls = Stub(HudSetTexture, [this](u64 t) { textures.push_back(t); });
  const Calls<Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>>& text_calls =
      Stub(text_routine, [this](Ptr<FlatColourWords>, Ptr<HudTextPosition> at, Ptr<char> text) {
        texts.push_back({at->x, at->y, HostString(text)});
      });
};

// 99.99 gives "99.9", since the digits are cut rather than rounded, and only a value held at
// exactly 100 takes the full format. Negative values become "0.0", so no minus sign is printed.
TEST_F(ShareReadouts, ThePercentIsHeldToAHundredThenToZeroAndTruncatedToTenths) {
  struct Case {
    float value;
    std::string text;
  };
  for (const Case& c :
       {Case{150.0f, "full 100.0"}, Case{100.0f, "full 100.0"}, Case{99.99f, "99.9"},
        Case{12.34f, "12.3"}, Case{-3.0f, "0.0"}, Case{0.05f, "0.0"}}) {
    const Ptr<char> text = NewBytes(32).As<char>();
    HudFormatPercent(text, F32::FromBits(std::bit_cast<u32>(c.value)));
    EXPECT_EQ(HostString(text), c.text) << c.value;
  }
}

TEST_F(ShareReadouts, EachReadoutDividesItsSideByBothAndAddsItsOffset) {
  CurrentPlayer = 1;
  Scores({1.0, 0.5, 0.5, 3.0, 2.0, 1.0});  // the other player 2, the current player 6
  PlantFloats(&VsP1ShareOffset, {0.0, 0.5});
  const Ptr<HudElementRecord> p1 = HudElementTable[12], p2 = HudElementTable[13];
  p1->enabled = 1;
  p2->enabled = 1;
  HudVsP1(p1);
  HudVsP2(p2);
  EXPECT_THAT(texts, ElementsAre(Text{200, 44, "75.0"}, Text{388, 44, "25.5"}));
  // The readout also copies the current player's palette colour into its element; row 3 has red
  // 33.
  EXPECT_EQ(p1->values[0], 33);

  // Nothing scored: the quotient is the largest float, shown as a full hundred on both sides.
  Clear();
  Scores({0, 0, 0, 0, 0, 0});
  HudVsP1(p1);
  HudVsP2(p2);
  EXPECT_THAT(texts, ElementsAre(Text{200, 44, "full 100.0"}, Text{388, 44, "full 100.0"}));
}

TEST_F(ShareReadouts, EachStyleHasItsLabelAndTheUnderlineSheetIsSetWhereNeeded) {
  struct Case {
    i32 style;
    std::vector<u64> p1_textures, p2_textures;
    Glyph p1_label, p2_label;
  };
  // In style 1 HudVsP1 sets the same sheet twice and HudVsP2 once. In style 0 the label uses
  // another sheet, so both must switch back to slot 0 before the underline.
  const Case cases[] = {
      {1, {0x1000, 0x1000}, {0x1000}, {196, 40, 60, 20, 4, 52}, {384, 40, 60, 20, 4, 72}},
      {0,
       {0x1001, 0x1000},
       {0x1001, 0x1000},
       {196, 40, 60, 20, 128, 64},
       {384, 40, 60, 20, 128, 84}},
  };
  // Both readouts are given this same element, so the differences in position come from the
  // routines and not from the record.
  const Ptr<HudElementRecord> element = HudElementTable[12];
  element->enabled = 1;
  for (const Case& c : cases) {
    HudSheetSelector = c.style;
    Clear();
    HudVsP1(element);
    EXPECT_EQ(textures, c.p1_textures);
    EXPECT_THAT(glyphs, ElementsAre(c.p1_label, Glyph{195, 62, 32, 8, 192, 248}));
    Clear();
    HudVsP2(element);
    EXPECT_EQ(textures, c.p2_textures);
    EXPECT_THAT(glyphs, ElementsAre(c.p2_label, Glyph{405, 62, 40, 8, 152, 248}));
  }
  // Forgets the calls made above, so the emptiness check covers just the two disabled readouts.
  // The 7 is a marker that shows they leave the element's colour alone too.
  ForgetStubCalls();
  element->enabled = 0;
  element->values[0] = 7;
  HudVsP1(element);
  HudVsP2(element);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(element->values[0], 7);
}

}  // namespace
}  // namespace lifted
