// The indicator rows: where each list's row lies and which band of the sheet it shows.
#include <bit>

#include "lifted/hud/widgets/routines.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;

struct Drawn {
  std::vector<i32> corners;
  std::vector<u32> st;
  u64 sheet;
  u32 tag;
};

TEST_F(GameTest, EachIndicatorListPlacesItsRowsSixLinesApartOnTheirOwnBands) {
  std::vector<Drawn> drawn;
  Stub(HudDrawSprite,
       [&](Ptr<FlatColourWords>, Ptr<FlatVertexPair> v, u64 sheet, Ptr<TexCoordPair> st, u32 tag) {
         std::vector<i32> corners;
         for (i32 i = 0; i < 8; ++i) corners.push_back(v.As<i32>()[i]);
         std::vector<u32> texels;
         for (i32 i = 0; i < 4; ++i) texels.push_back(st.As<u32>()[i]);
         drawn.push_back({corners, texels, sheet, tag});
       });
  HudTextureWords[2] = 0x3333;
  PlantFloats(&BoostRowS1, {0.5, 0.625, 0.75, 0.875, 0.375});
  const Ptr<HudOrigin> origin = New<HudOrigin>();
  origin->x = 0x9000, origin->y = 0x8100;
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const auto bits = [](float f) { return std::bit_cast<u32>(f); };

  HudDrawBoostRow(colour, origin, 2);
  HudDrawSubWeaponRow(colour, origin, 3);
  HudDrawVsIndicatorRow(colour, origin, 0);
  HudDrawVsSubWeaponRow(colour, origin, -1);
  ASSERT_EQ(drawn.size(), 4u);
  // T is the band's texel row over 255, rounded toward zero.
  EXPECT_THAT(drawn[0].corners,
              ElementsAre(0x9000, 0x81C0, 0xFFFE0, 0, 0x9A80, 0x8210, 0xFFFE0, 0));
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
  for (const StubCall& call : stub_calls()) returns.push_back(call.return_address);
  EXPECT_THAT(returns, ElementsAre(0x11532C, 0x1154FC, 0x115410, 0x1155DC));
}

}  // namespace
}  // namespace lifted
