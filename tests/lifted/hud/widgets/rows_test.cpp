// The indicator rows and the weapon readout's strips and labels: where each piece lies and which
// band of its sheet it shows.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// One recorded sprite. The corners are x, y, z, w of the first vertex and then of the second, and
// the texture coordinates are kept as raw float bits so that a rounding difference in the last
// place fails the test.
struct Drawn {
  std::vector<i32> corners;
  std::vector<u32> st;
  u64 sheet;
  u32 tag;
};

// Catches everything the row, strip and label routines draw by stubbing HudDrawSprite, the routine
// they share. Vertices and coordinates are copied during the call, so later writes to the same
// storage can't change what was recorded.
class HudPieces : public GameTest {
 protected:
  HudPieces() {
    Stub(HudDrawSprite, [&](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v, u64 sheet,
                            Ptr<TexCoordPair> st, u32 tag) {
      std::vector<i32> corners;
      for (i32 i = 0; i < 8; ++i) corners.push_back(v.As<i32>()[i]);
      std::vector<u32> texels;
      for (i32 i = 0; i < 4; ++i) texels.push_back(st.As<u32>()[i]);
      drawn.push_back({corners, texels, sheet, tag});
    });
  }
  std::vector<Drawn> drawn;
};

// Divides in F32 rather than in host floats, so the expected bits carry the same rounding as the
// routines' own division.
u32 Over255(i32 texels) { return (ToFloat(texels) / F32(255.0f)).bits; }

TEST_F(HudPieces, EachIndicatorListPlacesItsRowsSixLinesApartOnTheirOwnBands) {
  HudTextureWords[2] = 0x3333;
  // Five consecutive floats starting at BoostRowS1 supply the S edges of all four lists. Distinct
  // values show which edge each list reads: the boost row ends at 0.5, for instance, and the sub
  // weapon row starts at 0.875.
  PlantFloats(&BoostRowS1, {0.5, 0.625, 0.75, 0.875, 0.375});
  const Ptr<HudOrigin> origin = New<HudOrigin>();
  // One origin serves all four calls. Each expected corner is measured from these same values, so
  // a routine that moved the origin would shift the rows after it.
  origin->x = 0x9000, origin->y = 0x8100;
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const auto bits = [](float f) { return std::bit_cast<u32>(f); };

  HudDrawBoostRow(colour, origin, 2);
  HudDrawSubWeaponRow(colour, origin, 3);
  HudDrawVsIndicatorRow(colour, origin, 0);
  // A row of -1 is accepted and lands above the origin: -1 * 96 = -96 units, which is six lines of
  // 16.
  HudDrawVsSubWeaponRow(colour, origin, -1);
  ASSERT_EQ(drawn.size(), 4u);
  // T is the band's texel row over 255, rounded toward zero.
  EXPECT_THAT(drawn[0].corners,
              ElementsAre(0x9000, 0x81C0, 0xFFFE0, 0, 0x9A80, 0x8210, 0xFFFE0, 0));
  // 0x3F24A4A4 is 164 / 255 cut off after the last bit, where rounding to nearest would end in A5.
  // The band runs from texel row 164 to 174, ten rows shown on five lines (0x81C0 to 0x8210).
  EXPECT_THAT(drawn[0].st, ElementsAre(0, 0x3F24A4A4, bits(0.5f), 0x3F2EAEAE));
  EXPECT_EQ(drawn[0].sheet, 0x3333u);
  EXPECT_EQ(drawn[0].tag, 0x302B4000u);
  EXPECT_THAT(drawn[1].corners, ElementsAre(0x9000, 0x8100 + 288, 0xFFFE0, 0, 0x9000 + 1792,
                                            0x8100 + 368, 0xFFFE0, 0));
  EXPECT_EQ(drawn[1].st[0], bits(0.875f));
  EXPECT_EQ(drawn[1].st[2], bits(1.0f));
  EXPECT_THAT(drawn[2].corners,
              ElementsAre(0x9000, 0x8100, 0xFFFE0, 0, 0x9000 + 1728, 0x8100 + 80, 0xFFFE0, 0));
  EXPECT_EQ(drawn[2].st[0], bits(0.75f));
  EXPECT_EQ(drawn[2].st[2], bits(0.625f));
  EXPECT_THAT(drawn[3].corners,
              ElementsAre(0x9000, 0x8100 - 96, 0xFFFE0, 0, 0x9000 + 1344, 0x8100 - 16, 0xFFFE0, 0));
  EXPECT_EQ(drawn[3].st[2], bits(0.375f));
  const F32 band = F32(138.0f) / F32(255.0f);
  EXPECT_EQ(drawn[3].st[1], band.bits);
  std::vector<u32> returns;
  // The return addresses, in call order, tell the four call sites apart, so each sprite is known
  // to come from its own routine.
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  EXPECT_THAT(returns, ElementsAre(0x11532C, 0x1154FC, 0x115410, 0x1155DC));
}

// The argument packs two numbers. 0x10005 is mode 1, band 5, while plain 5 is mode 0, band 5. The
// mode chooses the width, the right S edge and the first texel row.
TEST_F(HudPieces, AStripTakesItsBandFromTheLowHalfwordAndItsModeFromTheHighOne) {
  HudTextureWords[1] = 0x2222;
  PlantFloats(&LabelEdges, {0.5, 0.25});
  const Ptr<HudOrigin> origin = New<HudOrigin>();
  // A negative x checks that the right corner is found by signed addition, with no clamping at the
  // left edge.
  origin->x = -0x100, origin->y = 0x8000;
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  HudDrawStrip(colour, origin, 5);
  HudDrawStrip(colour, origin, 0x10005);
  HudDrawStrip(colour, origin, 0x10000);
  HudDrawStrip(colour, origin, 0x20000);  // no such mode: nothing is drawn
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_THAT(drawn[0].corners,
              ElementsAre(-0x100, 0x8000, 0xFFFE0, 0, -0x100 + 0xBC0, 0x8040, 0xFFFE0, 0));
  // Band 5 in mode 0 starts at 5 * 8 = 40 texels, 40 / 255 being 0x3E20A0A0, and ends at 48.
  EXPECT_THAT(drawn[0].st, ElementsAre(0, 0x3E20A0A0, std::bit_cast<u32>(0.5f), 0x3E40C0C0));
  EXPECT_EQ(drawn[0].sheet, 0x2222u);
  EXPECT_EQ(drawn[1].corners[4], -0x100 + 0x800);
  // Mode 1 starts its bands at texel row 64, so band 5 runs from 64 + 5 * 8 = 104 to 112. Band 0
  // below confirms the 64.
  EXPECT_THAT(drawn[1].st, ElementsAre(0, Over255(104), std::bit_cast<u32>(0.25f), Over255(112)));
  EXPECT_EQ(drawn[2].st[1], Over255(64));
  EXPECT_EQ(stub_calls()[0].return_address, 0x114E3Cu);
}

TEST_F(HudPieces, ThePlateAndTheLabelsMeetWhereTheirPiecesSplit) {
  HudTextureWords[0] = 0x1111, HudTextureWords[2] = 0x3333;
  // The first two edges belong to the strips and are left at zero. The other nine are distinct, so
  // a swapped edge shows up in the coordinates.
  PlantFloats(&LabelEdges, {0, 0, 0.75, 0.5, 0.125, 0.25, 0.375, 0.0625, 0.625, 0.875, 0.9375});
  const Ptr<HudOrigin> origin = New<HudOrigin>();
  origin->x = 0x9000, origin->y = 0x8000;
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const auto bits = [](float f) { return std::bit_cast<u32>(f); };
  HudDrawPlate(colour, origin, 0x10002);
  HudDrawTwoPieceLabel(colour, origin, 1);
  HudDrawSplitLabel(colour, origin, 0);
  HudDrawSplitLabel(colour, origin, 3);
  // One sprite for the plate, two for the two-piece label and two for each of the split labels.
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_THAT(drawn[0].corners,
              ElementsAre(0x9000, 0x8000, 0xFFFD0, 0, 0x9000 + 1728, 0x8100, 0xFFFD0, 0));
  // Band 2 of the plate is 32 texel rows high and starts at 2 * 32 = 64.
  EXPECT_THAT(drawn[0].st, ElementsAre(0, Over255(64), bits(0.75f), Over255(96)));
  EXPECT_EQ(drawn[0].sheet, 0x3333u);
  // Two-piece label: 72 then 36 pixels, the second from the first's right S.
  EXPECT_THAT(drawn[1].corners,
              ElementsAre(0x9000, 0x8000, 0xFFFE0, 0, 0x9480, 0x8060, 0xFFFE0, 0));
  EXPECT_THAT(drawn[1].st, ElementsAre(bits(0.125f), Over255(160), bits(0.5f), Over255(172)));
  EXPECT_THAT(drawn[2].corners,
              ElementsAre(0x9480, 0x8000, 0xFFFE0, 0, 0x96C0, 0x8060, 0xFFFE0, 0));
  EXPECT_THAT(drawn[2].st, ElementsAre(bits(0.5f), bits(0.25f), bits(1.0f), bits(0.375f)));
  EXPECT_EQ(drawn[1].sheet, 0x1111u);
  // Split label: band 0 splits at 58 pixels, band 3 at 64.
  EXPECT_EQ(drawn[3].corners[4], 0x9000 + 928);
  EXPECT_THAT(drawn[3].st, ElementsAre(bits(0.0625f), Over255(148), Over255(206), Over255(160)));
  // The second piece starts where the first ends and runs to the same right edge for either split,
  // 108 pixels from the origin. Band 0 is therefore 58 + 50 pixels and band 3 is 64 + 44.
  EXPECT_THAT(drawn[4].corners,
              ElementsAre(0x9000 + 928, 0x8000, 0xFFFE0, 0, 0x96C0, 0x8060, 0xFFFE0, 0));
  EXPECT_THAT(drawn[4].st, ElementsAre(bits(0.625f), bits(0.875f), bits(1.0f), bits(0.9375f)));
  EXPECT_EQ(drawn[5].corners[4], 0x9000 + 1024);
  // Bands are 12 texel rows apart, so band 3 starts at 148 + 3 * 12 = 184.
  EXPECT_THAT(drawn[5].st, ElementsAre(bits(0.0625f), Over255(184), Over255(212), Over255(196)));
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  // The last two addresses repeat because both split labels go through the same pair of call
  // sites.
  EXPECT_THAT(returns,
              ElementsAre(0x114EF8, 0x114FF0, 0x115060, 0x1151B0, 0x115230, 0x1151B0, 0x115230));
}

}  // namespace
}  // namespace lifted
