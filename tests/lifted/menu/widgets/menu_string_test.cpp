/*
 * Draws short texts with MenuStringSpanGrouping and checks the packets it appends to a menu
 * sub-chain. The fixture supplies the chain and the parameter record. Draw sets the text, rewinds
 * the chain pointer and returns the width; Sprites then decodes the bytes between the chain's
 * start and the moved pointer, so it must follow the Draw it describes. The remap table and the
 * parameters keep their values between draws within a test.
 */
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

// As a GlyphRemapTable entry this leaves the byte its own glyph. The fixture fills all 93 entries
// with it, for bytes 0x21 to 0x7D.
constexpr u32 kSameCase = 0x1CF040;

class MenuStringTest : public GameTest {
 protected:
  MenuStringTest() {
    MenuSubChain2Ptr = sub_chain_;
    for (i32 i = 0; i < 93; ++i) GlyphRemapTable[i] = kSameCase;
    // The first two floats are the pen's start, x 100 and y 40, from which the expected corners
    // below are counted.
    PlantFloats(params_, {100, 40, 1, 0, 200, 150, 100, 128});
    params_->blend_selectors = 0x48;
    params_->blended = 1;
  }

  // The line's width, and the sprites it appended: texture, texels and corners.
  struct Sprite {
    u64 tex0;
    u32 u0, v0, u1, v1, x0, y0, x1, y1;
    friend bool operator==(const Sprite&, const Sprite&) = default;
  };
  i32 Draw(const std::string& text) {
    params_->text = NewString(text).As<u8>();
    // Rewinding here makes each call's packets start at sub_chain_, where Sprites begins to read.
    MenuSubChain2Ptr = sub_chain_;
    return MenuStringSpanGrouping(params_);
  }
  std::vector<Sprite> Sprites() {
    std::vector<Sprite> sprites;
    // One sprite takes 240 bytes: 32 bytes of tags, then 13 quadwords of GIF data.
    for (i32 at = 0; at < BytesBetween(sub_chain_, MenuSubChain2Ptr); at += 240) {
      const std::vector<DecodedWrite> writes = DecodeGif(sub_chain_.As<void>(at + 32), 13);
      const std::vector<u64> uv = ValuesOf(gs::Reg::kUv, writes);
      const std::vector<u64> xy = ValuesOf(gs::Reg::kXyzf2, writes);
      const auto first = gs::Uv::Decode(uv[0]), second = gs::Uv::Decode(uv[1]);
      const auto a = gs::Xyzf::Decode(xy[0]), b = gs::Xyzf::Decode(xy[1]);
      // Converts back to texels and menu units. The first UV carries an extra half texel (8 of 16)
      // and the second does not. Positions have 16 steps per unit across but 8 down, from the
      // origin 0x6C00, 0x7900.
      sprites.push_back({ValuesOf(gs::Reg::kTex0_1, writes)[0], (first.u - 8) / 16,
                         (first.v - 8) / 16, second.u / 16, second.v / 16, (a.x - 0x6C00) / 16,
                         (a.y - 0x7900) / 8, (b.x - 0x6C00) / 16, (b.y - 0x7900) / 8});
    }
    return sprites;
  }
  static constexpr u64 kFont = 0x1111, kSymbols = 0x2222;

  const Ptr<void> sub_chain_ = NewBytes(0x1000);
  const Ptr<MenuStringParams> params_ = NewBytes(0x40).As<MenuStringParams>();
};

TEST_F(MenuStringTest, EachGlyphIsACellOfTheFontAndThePenMovesByItsAdvance) {
  MenuTextureList[1]->tex0 = kFont;
  MenuTextureList[2]->tex0 = kSymbols;
  struct Case {
    std::string text;
    i8 font;
    i32 width;
    std::vector<Sprite> sprites;
  };
  // Font 0 has cells 8 high and font 1 cells 16 high, most of them 12 wide. In "A B" the space
  // appends no sprite but moves the pen by 4, so B starts at 100 + 12 + 4 = 116. Symbols come from
  // the second texture, are 16 square and sit 8 above the line.
  const Case cases[] = {
      {"", 0, 0, {}},
      {"AB",
       0,
       24,
       {{kFont, 0, 48, 12, 56, 100, 40, 112, 48}, {kFont, 12, 48, 24, 56, 112, 40, 124, 48}}},
      {"A B",
       1,
       28,
       {{kFont, 0, 0, 12, 16, 100, 40, 112, 56}, {kFont, 12, 0, 24, 16, 116, 40, 128, 56}}},
      {"I", 0, 4, {{kFont, 100, 48, 104, 56, 100, 40, 104, 48}}},
      {"W", 0, 12, {{kFont, 12, 56, 24, 64, 100, 40, 112, 48}}},
      // '1' is drawn 4 wide in the middle of a whole cell.
      {"11",
       0,
       24,
       {{kFont, 76, 56, 80, 64, 104, 40, 108, 48}, {kFont, 76, 56, 80, 64, 116, 40, 120, 48}}},
      {"9", 1, 12, {{kFont, 168, 16, 180, 32, 100, 40, 112, 56}}},
      {"\x8E\xB1", 0, 16, {{kSymbols, 0, 0, 16, 16, 100, 32, 116, 48}}},
      {"\xB6", 0, 16, {{kSymbols, 16, 16, 32, 32, 100, 32, 116, 48}}},
      {"\x12", 1, 12, {{kFont, 132, 32, 144, 48, 100, 40, 112, 56}}},
      {"\x01", 0, 0, {}},  // no glyph: passed over
  };
  for (const Case& c : cases) {
    params_->font = c.font;
    EXPECT_EQ(Draw(c.text), c.width) << c.text;
    // The width is also left as a float in register f0.
    EXPECT_EQ(F32::FromBits(context.fpr[0]), ToFloat(c.width)) << c.text;
    EXPECT_EQ(Sprites(), c.sprites) << c.text;
    // The shared sprite block's x0 ends as the pen position after the last glyph.
    EXPECT_EQ(StringSpriteBlock->x0, GuestFloat(100 + c.width)) << c.text;
  }
}

TEST_F(MenuStringTest, TheRemapTableNamesEachBytesGlyphAndTheInsetSqueezesLetters) {
  GlyphRemapTable['!' - 0x21] = 0x1CEF88 + 8;      // '"': narrow
  GlyphRemapTable['#' - 0x21] = 0x1CF000 + 8 * 5;  // code 0x15
  GlyphRemapTable['$' - 0x21] = 0x1CF030;          // ':'
  params_->inset = 2.0f;
  params_->font = 1;
  EXPECT_EQ(Draw("!#$A"), 4 + 12 + 12 + 12);
  const std::vector<Sprite> sprites = Sprites();
  ASSERT_EQ(sprites.size(), 4u);
  EXPECT_EQ(sprites[0].u0, 196u);
  EXPECT_EQ(sprites[0].x1, 104u);
  // Codes such as 0x15 count cells from 7 in the row at v 32: 12 * 14 = 168.
  EXPECT_EQ(sprites[1].u0, 12u * (0x15 - 7));
  EXPECT_EQ(sprites[1].v0, 32u);
  EXPECT_EQ(sprites[2].u0, 12u * (':' - 0x27));
  EXPECT_EQ(std::pair(sprites[2].y0, sprites[2].y1), std::pair(40u, 56u));  // no inset
  // The inset of 2 moves top and bottom inwards, 40 to 42 and 56 to 54, while the texels still
  // span all 16 rows.
  EXPECT_EQ(std::pair(sprites[3].y0, sprites[3].y1), std::pair(42u, 54u));
  EXPECT_EQ(std::pair(sprites[3].v0, sprites[3].v1), std::pair(0u, 16u));

  // A fractional start: the packet truncates, the pen keeps the fraction.
  params_->x = 10.5f;
  EXPECT_EQ(Draw("A"), 12);
  EXPECT_EQ(Sprites()[0].x0, 10u);
  EXPECT_EQ(StringSpriteBlock->x0, GuestFloat(22.5));

  GlyphRemapTable['A' - 0x21] = 0x1CEE68 + 0x100;  // a place inside that is no case
  // An entry that matches no case stops the run with a message.
  EXPECT_NE(StopTextOf([&] { Draw("A"); }), "");
}

}  // namespace
}  // namespace lifted
