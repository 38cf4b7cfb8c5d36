// The sprite and rectangle drawers: the packets they send, read back as GS register writes, and the
// return address at which the send is known.
#include <tuple>

#include "lifted/menu/element_menus/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::GifReg;
using gs::PrimType;
using gs::Reg;
using testing::ElementsAreArray;
using testing::IsEmpty;

// These are the code addresses that the kind table holds for its sprite and rectangle entries; the
// walk branches by the table word, so the fixture has to plant them.
constexpr u32 kSpriteCase = 0x27239C;
constexpr u32 kRectCase = 0x2723AC;

// Each send is read back when it is made: the packet of `quadwords` at the current buffer.
class Menu2DDrawers : public GameTest {
 protected:
  // The two buffers are 0x110 quadwords apart. The send stub decodes a packet at once, since its
  // buffer is used again two sends later, and then flips the index between 0 and 1 so that the
  // next packet goes into the other buffer.
  Menu2DDrawers() {
    Menu2DPacketTable[0] = buffers;
    Menu2DPacketTable[1] = buffers + 0x110;
    Menu2DKindTable[0] = kSpriteCase;
    Menu2DKindTable[4] = kRectCase;
    Stub(MenuGifPath3, [this](i32 quadwords) {
      const Ptr<void> buffer = Menu2DPacketTable[Menu2DPacketIndex];
      sends.push_back(quadwords);
      packets.push_back(DecodeGif(buffer, static_cast<u32>(quadwords)));
      tags.push_back(*buffer.As<u32>());
      last_sent = buffer.As<u32>();
      Menu2DPacketIndex = 1 - Menu2DPacketIndex;
    });
  }

  // One element of `kind` in a list of one, drawn by the walk.
  Ptr<Menu2DElement> Element(u8 kind) {
    const Ptr<Menu2DElement> element = New<Menu2DElement>();
    element->in_use = 1;
    element->visible = 1;
    element->kind = kind;
    return element;
  }

  // The packet that went last, and `count` of its words from `first`.
  Ptr<u32> Words() const { return last_sent; }
  // Raw words are needed beside the decoded writes, because decoding keeps only 8 bits of each
  // colour while the packet carries whole words.
  std::vector<u32> Row(i32 first, i32 count) const {
    std::vector<u32> words;
    for (i32 i = first; i < first + count; ++i) words.push_back(last_sent[i]);
    return words;
  }

  Ptr<Quadword> buffers = New<Quadword>(0x220);
  std::vector<i32> sends;
  std::vector<std::vector<DecodedWrite>> packets;
  std::vector<u32> tags;  // The first word of each packet sent.
  Ptr<u32> last_sent;
};

// Each vertex colour is expected with a Q of 1.0, so a packet that left Q at another value would
// not match.
DecodedWrite Colour(u32 r, u32 g, u32 b, u32 a) {
  return Writes(Reg::kRgbaq, gs::Rgbaq{r, g, b, a, 1.0f});
}

DecodedWrite At(u32 x, u32 y, u32 z) { return Writes(Reg::kXyz2, gs::Xyz{x, y, z}); }

// X is 0x6C00 plus the coordinate and Y is 0x7900 plus half of it: 0x100 gives 0x6D00, 0x120 gives
// 0x7990. The halving must be an arithmetic shift, which rounds -0x41 down to -0x21.
TEST_F(Menu2DDrawers, ASolidRectangleIsASpriteInSixteenthsOfAPixelAndKnownAtTheWalksCall) {
  const Ptr<Menu2DElement> element = Element(kMenu2DRectKind);
  const Ptr<Menu2DRect> rect = element->data.As<Menu2DRect>();
  rect->x0 = 0x100;
  rect->y0 = -0x41;  // Halved with its sign: -0x21.
  rect->x1 = 0x300;
  rect->y1 = 0x120;
  rect->alpha = 0x80;
  rect->colour = 0x12345678;
  rect->depth = 7;
  DrawMenu2DElements(element, 1);

  ASSERT_THAT(sends, ElementsAre(5));
  const gs::Prim sprite{.type = PrimType::kSprite, .iip = true, .fst = true};
  EXPECT_THAT(packets[0], ElementsAre(Writes(Reg::kPrim, sprite), Colour(0x34, 0x56, 0x78, 0x80),
                                      At(0x6D00, 0x7900 - 0x21, 7), Colour(0x34, 0x56, 0x78, 0x80),
                                      At(0x6F00, 0x7990, 7)));
  // The red word carries the colour's whole upper half; the tag is the game's own.
  EXPECT_EQ(Words()[0], 0x8002u);
  // The tag word holds two registers a loop, the PRE bit and the primitive 0x10E: sprite 6,
  // shading 8 and fixed texture coordinates 0x100. The next word, 0x51, names colour first and
  // position second, lowest digit first.
  EXPECT_EQ(Words()[1], 0x20874000u);
  EXPECT_EQ(Words()[2], 0x51u);
  EXPECT_EQ(Words()[4], 0x1234u);
  // The return address lies in the walk and not in the drawer, because the drawer jumps to the
  // send as its last act.
  EXPECT_THAT(stub_calls(), ElementsAre(FieldsAre(MenuGifPath3.pc, "MenuGifPath3", 0x2723C4)));
}

// Sizes are in sixteenths, so 16 is one pixel and 17 is the least that makes a sprite. Either side
// alone is enough to make a point, and so is a negative width. Only an alpha of exactly 0x80
// counts as opaque: 0x81 and 0 both set the blend bit, 0x200000 in the tag word.
TEST_F(Menu2DDrawers, ASolidRectangleOfOnePixelOrLessIsAPointAndBlendsUnlessOpaque) {
  struct Case {
    i32 width, height, alpha;
    i32 quadwords;
    u32 word1;
  };
  for (const Case& c : {Case{16, 17, 0x80, 3, 0x20804000}, Case{17, 16, 0x80, 3, 0x20804000},
                        Case{17, 17, 0x80, 5, 0x20874000}, Case{17, 17, 0x81, 5, 0x20A74000},
                        Case{17, 17, 0, 5, 0x20A74000}, Case{-5, 40, 0x7F, 3, 0x20A04000}}) {
    // The drawer runs once a case, so the earlier packets must go or packets[0] would still be
    // that of the first case.
    sends.clear();
    packets.clear();
    const Ptr<Menu2DRect> rect = New<Menu2DRect>();
    rect->x0 = 32;
    rect->y0 = 64;
    rect->x1 = 32 + c.width;
    rect->y1 = 64 + c.height;
    rect->alpha = c.alpha;
    rect->colour = 0xFF;
    DrawMenu2DSolidRect(rect);
    ASSERT_THAT(sends, ElementsAre(c.quadwords)) << c.width << " x " << c.height;
    EXPECT_EQ(Words()[1], c.word1) << c.width << " x " << c.height << " alpha " << c.alpha;
    // A point sends one vertex, the first corner. For 17 by 17 the far corner is 17 on in X but 8
    // in Y, since 81 / 2 is cut to 40.
    EXPECT_EQ(packets[0].back(),
              c.quadwords == 3 ? At(0x6C20, 0x7920, 0) : At(0x6C20 + 17, 0x7920 + 8, 0));
  }
}

TEST_F(Menu2DDrawers, AGradientRectangleIsAStripOverWholePixelsFromTheLeftColourToTheRight) {
  const Ptr<Menu2DElement> element = Element(kMenu2DRectKind);
  const Ptr<Menu2DRect> rect = element->data.As<Menu2DRect>();
  // With a gradient the corners are whole pixels, unlike the sixteenths of a solid rectangle: x is
  // multiplied by 16 and y by 8, so 10 gives 0x6CA0 and 20 gives 0x79A0.
  rect->x0 = 10;
  rect->y0 = 20;
  rect->x1 = 110;
  rect->y1 = 60;
  rect->gradient = 1;
  rect->alpha = 0x80;  // Blends all the same.
  rect->colour = 0x102030;
  rect->second_colour = 0x405060;
  rect->depth = 3;
  DrawMenu2DElements(element, 1);

  // One tag and four vertices of two quadwords each make nine. The strip goes left, right, left,
  // right, so each side keeps its own colour.
  ASSERT_THAT(sends, ElementsAre(9));
  const gs::Prim strip{.type = PrimType::kTriangleStrip, .iip = true, .abe = true, .fst = true};
  const DecodedWrite left = Colour(0x10, 0x20, 0x30, 0x80);
  const DecodedWrite right = Colour(0x40, 0x50, 0x60, 0x80);
  EXPECT_THAT(packets[0], ElementsAre(Writes(Reg::kPrim, strip), left, At(0x6CA0, 0x79A0, 3), right,
                                      At(0x72E0, 0x79A0, 3), left, At(0x6CA0, 0x7AE0, 3), right,
                                      At(0x72E0, 0x7AE0, 3)));
  EXPECT_EQ(Words()[1], 0x20A64000u);
  // Called, not jumped to: the send returns into the drawer.
  EXPECT_NE(stub_calls().back().return_address, 0x2723D4u);
}

TEST_F(Menu2DDrawers, ASpriteSetsItsTextureThenDrawsTexelsTimesSixteen) {
  const Ptr<Menu2DElement> element = Element(kMenu2DSpriteKind);
  const Ptr<Menu2DSprite> sprite = element->data.As<Menu2DSprite>();
  sprite->tex0 = 0x123456789A;
  sprite->x = 0x200;
  // The field is unsigned but is read with its sign: -0x20 halves to -0x10, above the origin.
  sprite->y = static_cast<u16>(-0x20);
  sprite->width = 0x100;
  sprite->height = 0x60;
  sprite->tex_left = 1;
  sprite->tex_top = 2;
  sprite->tex_right = 33;
  sprite->tex_bottom = 18;
  sprite->alpha = 0x40;
  // The value is 256, the first that is no longer a grey level; it is split into bytes and gives
  // green 1.
  sprite->colour = 0x000100;
  sprite->depth = 9;
  sprite->blend_mode = 1;
  DrawMenu2DElements(element, 1);

  // Nine quadwords: a tag and the texture register, then a second tag and two vertices of three
  // registers each. The second tag starts at word 8, so its primitive bits are in word 9.
  ASSERT_THAT(sends, ElementsAre(9));
  const gs::Prim textured{.type = PrimType::kSprite, .tme = true, .abe = true, .fst = true};
  const DecodedWrite colour = Colour(0, 1, 0, 0x40);
  EXPECT_THAT(packets[0],
              ElementsAre(DecodedWrite{Reg::kTex0_1, 0x123456789A}, Writes(Reg::kPrim, textured),
                          Writes(Reg::kUv, gs::Uv{16, 32}), colour, At(0x6E00, 0x7900 - 0x10, 9),
                          Writes(Reg::kUv, gs::Uv{33 * 16, 18 * 16}), colour,
                          At(0x6F00, 0x7900 + 0x20, 9)));
  EXPECT_EQ(Words()[0], 1u);  // The texture's tag does not end the packet.
  EXPECT_EQ(Words()[9], 0x30AB4000u);
  // As with the solid rectangle, the send returns into the walk, this time just after the sprite
  // case.
  EXPECT_THAT(stub_calls(), ElementsAre(FieldsAre(MenuGifPath3.pc, "MenuGifPath3", 0x2723A4)));
}

TEST_F(Menu2DDrawers, ASpriteBlendsUnlessItAsksToOnlyWhenTranslucentAndIsOpaque) {
  struct Case {
    i8 blend_mode;
    i32 alpha, colour;
    u32 word1, grey;
  };
  // Mode 1 drops blending at alpha 0x80 and keeps it at 0x7F, while modes 0 and 2 blend at any
  // alpha. The comparison with 256 is signed, so a colour of -1 counts as a grey level and fills
  // all three words with 0xFFFFFFFF.
  for (const Case& c :
       {Case{1, 0x80, 200, 0x308B4000, 200}, Case{0, 0x80, 200, 0x30AB4000, 200},
        Case{2, 0x80, -1, 0x30AB4000, 0xFFFFFFFF}, Case{1, 0x7F, 255, 0x30AB4000, 255}}) {
    const Ptr<Menu2DSprite> sprite = New<Menu2DSprite>();
    sprite->blend_mode = c.blend_mode;
    sprite->alpha = c.alpha;
    sprite->colour = static_cast<u32>(c.colour);
    DrawMenu2DSprite(sprite);
    EXPECT_EQ(Words()[9], c.word1) << int{c.blend_mode} << " " << c.alpha;
    // A grey level goes unchanged into each of the three words.
    EXPECT_THAT(Row(16, 3), ElementsAre(c.grey, c.grey, c.grey));
  }
}

// A 16 x 8 mask of cells 8 pixels wide and high at (100, 50), its window over the whole bitmap.
class Menu2DMaskDrawer : public Menu2DDrawers {
 protected:
  Menu2DMaskDrawer() {
    mask->bits = bits;
    mask->view = window;
    mask->x = 100;
    mask->y = 50;
    mask->width = 16;
    mask->cell_width = 8;
    mask->cell_height = 8;
    mask->colour = 0x909000;
    mask->alpha = 0x80;
    mask->depth = 100;
    window->columns = 16;
    window->rows = 8;
  }

  // A row of 16 cells takes 2 bytes and the lowest bit is the leftmost cell, so cell (3, 2) is bit
  // 3 of byte 4.
  void Set(i32 x, i32 y) { bits[y * 2 + x / 8] = bits[y * 2 + x / 8] | 1 << x % 8; }

  // The first corner of each sprite sent, as (X, Y).
  std::vector<std::pair<u32, u32>> Corners() const {
    std::vector<std::pair<u32, u32>> corners;
    for (const auto& packet : packets) {
      // Write 0 is the primitive; after it each sprite has colour, corner, colour, corner. The
      // first corners are therefore writes 2, 6, 10 and so on.
      for (size_t i = 2; i < packet.size(); i += 4) {
        const gs::Xyz at = gs::Xyz::Decode(packet[i].value);
        corners.emplace_back(at.x, at.y);
      }
    }
    return corners;
  }

  Ptr<Menu2DMask> mask = New<Menu2DMask>();
  Ptr<u8> bits = New<u8>(64);
  Ptr<Menu2DMaskWindow> window = New<Menu2DMaskWindow>();
};

TEST_F(Menu2DMaskDrawer, EachSetCellIsASpritePlacedByItsPlaceInTheWindowInWholePixels) {
  Set(0, 0);
  Set(3, 2);
  DrawMenu2DMask(mask);

  ASSERT_THAT(sends, ElementsAre(9));
  const gs::Prim flat{.type = PrimType::kSprite, .fst = true};
  const DecodedWrite colour = Colour(0x90, 0x90, 0, 0x80);
  EXPECT_THAT(packets[0], ElementsAre(Writes(Reg::kPrim, flat), colour, At(0x7240, 0x7A90, 100),
                                      colour, At(0x72C0, 0x7AD0, 100), colour,
                                      At(0x73C0, 0x7B10, 100), colour, At(0x7440, 0x7B50, 100)));
  EXPECT_EQ(Words()[0], 0x8004u);
  EXPECT_EQ(Words()[1], 0x20834000u);
  EXPECT_EQ(stub_calls().back().return_address, 0x275D74u);

  // A window from bitmap column 3, row 2 puts that cell at the origin; any alpha but 0x80 blends.
  sends.clear();
  packets.clear();
  window->column = 3;
  window->row = 2;
  window->columns = 2;
  window->rows = 1;
  mask->alpha = 0x81;
  DrawMenu2DMask(mask);
  EXPECT_THAT(Corners(), ElementsAre(std::pair{0x7240u, 0x7A90u}));
  EXPECT_EQ(Words()[1], 0x20A34000u);
}

TEST_F(Menu2DMaskDrawer, FortyEightSpritesFillAPacketAndTheNextStartsWithAFreshTag) {
  // The 49 cells fill rows 0 to 2 and the first place of row 3, one sprite more than a packet
  // takes.
  for (i32 n = 0; n < 49; ++n) Set(n % 16, n / 16);
  DrawMenu2DMask(mask);
  // A full packet is one tag plus 48 sprites of 4 quadwords, 193 in all, and its tag counts 96
  // vertices, 0x60. The rest is a tag and one sprite.
  EXPECT_THAT(sends, ElementsAre(193, 5));
  EXPECT_THAT(tags, ElementsAre(0x8060u, 0x8002u));
  // The send from inside the loop and the closing one are two separate calls, hence the two return
  // addresses.
  EXPECT_EQ(stub_calls()[0].return_address, 0x275CC0u);
  EXPECT_EQ(stub_calls()[1].return_address, 0x275D74u);
  // The 49th cell, column 0 of row 3, opens the second packet.
  EXPECT_EQ(Corners()[48], (std::pair{0x7240u, 0x7A90u + 3 * 64}));

  // Exactly 48: one full packet, and nothing left to send.
  sends.clear();
  // Byte 6 is the start of row 3, so this removes the 49th cell. The fresh tag then counts no
  // vertices and must not be sent.
  bits[6] = 0;
  DrawMenu2DMask(mask);
  EXPECT_THAT(sends, ElementsAre(193));
}

TEST_F(Menu2DMaskDrawer, NothingIsSentForAnEmptyWindowButItsTagIsWritten) {
  Set(1, 1);
  for (const auto& [columns, rows] : {std::pair{0, 8}, std::pair{16, 0}, std::pair{-1, -1}}) {
    window->columns = columns;
    window->rows = rows;
    // The word is cleared first, so the 0x8000 found afterwards, an end mark with a count of zero,
    // must have been written by this call.
    Menu2DPacketTable[Menu2DPacketIndex].As<u32>()[0] = 0;
    DrawMenu2DMask(mask);
    EXPECT_THAT(sends, ElementsAre()) << columns << " x " << rows;
    EXPECT_EQ(Menu2DPacketTable[Menu2DPacketIndex].As<u32>()[0], 0x8000u);
  }
}

TEST_F(Menu2DMaskDrawer, ColumnsLeftOfTheBitmapAndRowStridesFollowSignedDivision) {
  // Columns -7 to -1 name bits above the byte; -8 reads bit 0 of the byte before the row.
  bits[3] = 0xFF;  // Row 1, columns 8 to 15.
  // Column -8 of row 2 reads byte 4 - 1 = 3 and bit 0. For -7 to -1 the division gives 0 and the
  // remainder is negative, so those columns find nothing although all of byte 3 is set.
  window->column = -8;
  window->row = 2;
  window->columns = 8;
  window->rows = 1;
  DrawMenu2DMask(mask);
  EXPECT_THAT(Corners(), ElementsAre(std::pair{0x7240u, 0x7A90u}));

  // A width of 12 makes rows one byte apart: column 8 of row 0 is column 0 of row 1.
  packets.clear();
  bits[3] = 0;
  // 12 / 8 is cut to 1, so the stride is one byte. Column 8 then reads byte 1, which is also where
  // row 1 begins.
  mask->width = 12;
  bits[1] = 0x01;
  window->column = 8;
  window->row = 0;
  window->columns = 1;
  DrawMenu2DMask(mask);
  EXPECT_THAT(Corners(), ElementsAre(std::pair{0x7240u, 0x7A90u}));
}

TEST_F(Menu2DMaskDrawer, ColoursOfTwoFiftySixOrMoreAreSplitAndTheRedWordIsNotMasked) {
  Set(0, 0);
  // The last value has its top bit set and is negative as a signed number, thus below 256, so it
  // goes whole into all three words. For 0x1FF0000 the shift by 16 leaves 0x1FF with no mask
  // applied.
  for (const auto& [word, r, g, b] :
       {std::tuple{255u, 255u, 255u, 255u}, std::tuple{256u, 0u, 1u, 0u},
        std::tuple{0x1FF0000u, 0x1FFu, 0u, 0u},
        std::tuple{0x80000001u, 0x80000001u, 0x80000001u, 0x80000001u}}) {
    mask->colour = word;
    DrawMenu2DMask(mask);
    EXPECT_THAT(Row(4, 4), ElementsAre(r, g, b, 0x80u)) << std::hex << word;
  }
}

TEST_F(Menu2DDrawers, AnOutlineIsAClosedStripOneUnitOutsideWithItsDepthRisingByVertex) {
  const Ptr<Menu2DOutline> outline = New<Menu2DOutline>();
  outline->x0 = 10;
  outline->y0 = 20;
  outline->x1 = 110;
  outline->y1 = 60;
  outline->colour = 0xFF8040;
  outline->alpha = 0x80;
  outline->depth = 100;
  DrawMenu2DRectOutline(outline);

  // Five vertices of two quadwords follow the tag: the four corners and the first again, which
  // closes the strip. The closing vertex has a depth of its own, 104.
  ASSERT_THAT(sends, ElementsAre(11));
  const gs::Prim strip{.type = PrimType::kLineStrip, .fst = true};
  const DecodedWrite colour = Colour(0xFF, 0x80, 0x40, 0x80);
  // One unit outside turns the left edge 10 into 9, 9 * 16 + 0x6C00 = 0x6C90, and the top 20 into
  // 19, 19 * 8 + 0x7900 = 0x7998.
  EXPECT_THAT(packets[0],
              ElementsAre(Writes(Reg::kPrim, strip), colour, At(0x6C90, 0x7998, 100), colour,
                          At(0x72F0, 0x7998, 101), colour, At(0x72F0, 0x7AE8, 102), colour,
                          At(0x6C90, 0x7AE8, 103), colour, At(0x6C90, 0x7998, 104)));
  EXPECT_EQ(Words()[0], 0x8005u);
  EXPECT_EQ(Words()[1], 0x20814000u);
  EXPECT_EQ(stub_calls().back().return_address, 0x275A50u);
  EXPECT_EQ(outline->x0, 10);  // The widening is done on a copy.

  // Alpha is compared and sent as a whole word: 0x180 differs from 0x80, so the strip blends, and
  // the word keeps its ninth bit.
  outline->alpha = 0x180;
  outline->colour = 0x1FF8040;
  DrawMenu2DRectOutline(outline);
  EXPECT_EQ(Words()[1], 0x20A14000u);
  EXPECT_THAT(Row(4, 4), ElementsAre(0x1FFu, 0x80u, 0x40u, 0x180u));
}

// Eight pieces of two styles, each of its own texture and size, placed by the eight rules in order.
class Menu2DBorderDrawer : public Menu2DDrawers {
 protected:
  // Each word is the address of a placing rule inside the drawer, and piece n is placed by word n;
  // the order is four corners, top, bottom, left, right.
  static constexpr u32 kRules[8] = {0x274F90, 0x274FB0, 0x274FC4, 0x274FD8,
                                    0x275004, 0x275034, 0x275078, 0x2750A8};

  // Fields are copied out while the stubbed call runs, so later changes to the same record do not
  // alter what was noted.
  struct Piece {
    u64 tex0;
    i32 x, y, width, height;
    u32 colour;
    i32 alpha;
    i8 blend_mode;
  };

  Menu2DBorderDrawer() {
    for (i32 i = 0; i < 8; ++i) Menu2DBorderRuleTable[i] = kRules[i];
    // Textures and sizes are numbered through both tables of eight, so a piece shows which table
    // it came from: 0x100 to 0x107 or 0x108 to 0x10F.
    for (i32 n = 0; n < 16; ++n) {
      const Ptr<Menu2DSprite> sprite = Menu2DBorderPieces[n]->sprite.As<Menu2DSprite>();
      sprite->tex0 = 0x100 + n;
      sprite->width = static_cast<i16>(0x80 + n);
      sprite->height = static_cast<i16>(0x80 + n);
    }
    Stub(DrawMenu2DSprite, [this](Ptr<void> record) {
      const Ptr<Menu2DSprite> s = record.As<Menu2DSprite>();
      // Positions are stored unsigned; the cast gives back the sign of a piece that lies left of
      // or above the origin.
      pieces.push_back({s->tex0, static_cast<i16>(s->x.Load()), static_cast<i16>(s->y.Load()),
                        s->width, s->height, s->colour, s->alpha, s->blend_mode});
    });
    box->rect->x0 = GuestFloat(10.9);
    box->rect->y0 = GuestFloat(20.0);
    box->rect->x1 = GuestFloat(110.0);
    box->rect->y1 = GuestFloat(60.0);
    box->strip_half_width = GuestFloat(8.0);
    box->alpha = GuestFloat(128.0);
    box->depth = 0xF4440;
    box->strip_mode = 1;
    box->highlight = 3;
  }

  Ptr<Menu2DPopupBoxElement> box = New<Menu2DPopupBoxElement>();
  std::vector<Piece> pieces;
};

TEST_F(Menu2DBorderDrawer, CornersKeepTheirSizeAndEdgesStretchBetweenThemInSixteenths) {
  DrawMenu2DBorder(box->data);
  ASSERT_EQ(pieces.size(), 8u);
  // The corners follow from the box and the 8-pixel strip: left 10, cut from 10.9, right 110 - 8 =
  // 102, top 20, bottom 60 - 8 = 52. The edges start 8 further in, at 18 and 28.
  const i32 at[8][2] = {{10, 20}, {102, 20}, {10, 52}, {102, 52},
                        {18, 20}, {18, 52},  {10, 28}, {102, 28}};
  for (i32 i = 0; i < 8; ++i) {
    EXPECT_EQ(pieces[i].tex0, 0x100u + i) << i;
    EXPECT_EQ(pieces[i].x, at[i][0] * 16) << i;
    EXPECT_EQ(pieces[i].y, at[i][1] * 16) << i;
    // The highlight number picks a single piece, here 3, to take the other colour; the test below
    // uses 8, which picks none.
    EXPECT_EQ(pieces[i].colour, i == 3 ? 0xF06E0Fu : 0x26377u) << i;
    EXPECT_EQ(pieces[i].alpha, 128);
    EXPECT_EQ(pieces[i].blend_mode, 1);
  }
  // The top and bottom edges take the inner width, 99.1 - 16 truncated; the sides the height.
  EXPECT_EQ(pieces[4].width, 83 * 16);
  EXPECT_EQ(pieces[5].width, 83 * 16);
  EXPECT_EQ(pieces[6].height, 24 * 16);
  EXPECT_EQ(pieces[7].height, 24 * 16);
  // Only the stretched direction of an edge is replaced; a corner keeps the size from its table,
  // 0x80 for piece 0.
  EXPECT_EQ(pieces[0].width, 0x80);
  for (const StubCall& call : stub_calls()) EXPECT_EQ(call.return_address, 0x275110u);
}

TEST_F(Menu2DBorderDrawer, OtherStylesTakeTheSecondTableAndStyleZeroPushesTheFarEdgesOut) {
  for (const u8 style : {0, 2}) {
    pieces.clear();
    box->strip_mode = style;
    box->highlight = 8;
    box->alpha = GuestFloat(127.9);
    DrawMenu2DBorder(box->data);
    ASSERT_EQ(pieces.size(), 8u);
    // Style 0 moves just the bottom and right edges by 48 pixels, to 100 and 150. Corner 3 stays
    // at 102, so the shift does not belong to the whole side.
    const i32 shift = style == 0 ? 48 : 0;
    EXPECT_EQ(pieces[0].tex0, 0x108u);
    EXPECT_EQ(pieces[5].y, (52 + shift) * 16) << int{style};
    EXPECT_EQ(pieces[7].x, (102 + shift) * 16) << int{style};
    EXPECT_EQ(pieces[3].x, 102 * 16);
    for (const Piece& piece : pieces) EXPECT_EQ(piece.colour, 0x26377u);
    // The float alpha is cut and not rounded: 127.9 becomes 127.
    EXPECT_EQ(pieces[0].alpha, 127);
  }
}

TEST_F(Menu2DBorderDrawer, ARuleWordOutsideTheDrawerGoesOnThereAndDrawsNoFurtherPiece) {
  constexpr u32 kElsewhere = 0x100500;
  // Entry 2 is read only when piece 2 is placed, so pieces 0 and 1 have already been drawn when
  // the jump leaves the drawer.
  Menu2DBorderRuleTable[2] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void()>(kElsewhere));
  DrawMenu2DBorder(box->data);
  EXPECT_EQ(elsewhere.size(), 1u);
  // Pieces 0 and 1 only: the jump ends the drawer before piece 2 is sent.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].tex0, 0x101u);
}

class Menu2DHeaderTextDrawer : public Menu2DDrawers {
 protected:
  Menu2DHeaderTextDrawer() {
    header->x = 100;
    header->y = 50;
    header->colour = 0xFF8000;
    header->alpha = 0x40;
    header->depth = 5;
  }

  // The drawer reads its text through a pointer in the record, so each call plants a new string
  // there before it runs.
  void Draw(std::string_view text) {
    header->text = NewString(text).As<u8>();
    MenuHeaderText(header);
  }

  Ptr<Menu2DHeaderText> header = New<Menu2DHeaderText>();
};

TEST_F(Menu2DHeaderTextDrawer, EachGlyphIsASpriteOfItsCellOnTheFontPage) {
  Draw("AB");
  ASSERT_THAT(sends, ElementsAre(15));
  const gs::Prim glyph{
      .type = PrimType::kSprite, .iip = true, .tme = true, .abe = true, .fst = true};
  const DecodedWrite colour = Colour(0xFF, 0x80, 0, 0x40);
  // A glyph is 12 pixels wide but samples 13 texels, 0 to 208 / 16, so neighbours on the page
  // overlap by one texel. 'B' starts at texel 12 and pixel 112. Its height is 16 lines, 128 units
  // of Y.
  EXPECT_THAT(
      packets[0],
      ElementsAre(DecodedWrite{Reg::kTex0_1, 0x8007908621412A40}, Writes(Reg::kPrim, glyph),
                  Writes(Reg::kUv, gs::Uv{0, 0}), colour, At(0x6C00 + 1600, 0x7900 + 400, 5),
                  Writes(Reg::kUv, gs::Uv{208, 256}), colour, At(0x6C00 + 1792, 0x7900 + 528, 5),
                  Writes(Reg::kUv, gs::Uv{192, 0}), colour, At(0x6C00 + 1792, 0x7900 + 400, 5),
                  Writes(Reg::kUv, gs::Uv{25 * 16, 256}), colour,
                  At(0x6C00 + 1984, 0x7900 + 528, 5)));
  // The sprite tag counts vertices, two for each glyph, and sits at word 8, after the texture's
  // tag and register.
  EXPECT_EQ(Words()[8], 0x8004u);
  EXPECT_THAT(stub_calls(), ElementsAre(FieldsAre(MenuGifPath3.pc, "MenuGifPath3", 0x272FE4)));
}

TEST_F(Menu2DHeaderTextDrawer, NarrowGlyphsAndGapsMoveThePenLessAndOtherBytesAreGlyphNumbers) {
  header->font = 1;
  Draw("I_ !7\xff");
  // Six characters give four glyphs, since the underscore and the space draw nothing.
  ASSERT_THAT(sends, ElementsAre(3 + 4 * 6));
  const auto uvs = ValuesOf(Reg::kUv, packets[0]);
  const auto positions = ValuesOf(Reg::kXyz2, packets[0]);
  // 'I' is glyph 8 of the small font, 4 texels in from each side of its cell.
  EXPECT_EQ(uvs[0], GsValue(gs::Uv{100 * 16, 48 * 16}).word);
  // Glyph 8 starts at texel 8 * 12 = 96; with 4 texels off the left it runs from 100 to 105, five
  // texels for four pixels.
  EXPECT_EQ(uvs[1], GsValue(gs::Uv{105 * 16, 56 * 16}).word);
  EXPECT_EQ(positions[1], GsValue(gs::Xyz{(100 + 4 + 0x6C0) * 16, 0x7900 + 400 + 64, 5}).word);
  // '_' then a space: the pen moves 4 and 12. '!' is glyph 33, narrowed; so is '7', full width.
  EXPECT_EQ(positions[2], GsValue(gs::Xyz{(120 + 0x6C0) * 16, 0x7900 + 400, 5}).word);
  EXPECT_EQ(uvs[2], GsValue(gs::Uv{(12 * 12 + 4) * 16, (48 + 8) * 16}).word);
  // Digits follow the 26 letters, so '7' is 26 + 7 = 33, the cell that the byte '!' also names.
  // With 21 glyphs a row that is column 12 of row 1. The narrowing goes by the character, not by
  // the cell.
  EXPECT_EQ(uvs[4], GsValue(gs::Uv{12 * 12 * 16, (48 + 8) * 16}).word);
  EXPECT_EQ(positions[5], GsValue(gs::Xyz{(124 + 12 + 0x6C0) * 16, 0x7900 + 400 + 64, 5}).word);
  // 0xFF is glyph -1: column -1 of row 0, left of the page.
  EXPECT_EQ(Words()[3 * 4 + 3 * 6 * 4], static_cast<u32>(-12 * 16));
}

TEST_F(Menu2DHeaderTextDrawer, ALongTextGoesOutWhenABufferIsNearlyFullAndOnceAtTheEnd) {
  // Even an empty text sends its three opening quadwords: a tag, the texture and the sprite tag
  // with a count of zero.
  Draw("");
  EXPECT_THAT(sends, ElementsAre(3));
  sends.clear();
  Draw("   __");
  EXPECT_THAT(sends, ElementsAre(3));
  sends.clear();
  tags.clear();
  // After 42 glyphs the packet has 3 + 42 * 6 = 255 quadwords and goes out at once, even though no
  // glyph follows, which leaves a lone tag for the closing send.
  Draw(std::string(42, 'A'));
  EXPECT_THAT(sends, ElementsAre(255, 1));
  EXPECT_EQ(Words()[0], 0x8000u);  // The sprite tag alone.
  EXPECT_EQ(stub_calls()[stub_calls().size() - 2].return_address, 0x272F68u);
  sends.clear();
  Draw(std::string(42 + 43 + 1, 'A'));
  // A later packet opens with one tag instead of three quadwords: 42 glyphs make 253, which is not
  // yet enough, and the 43rd brings it to 259. The last glyph goes out as 1 + 6.
  EXPECT_THAT(sends, ElementsAre(255, 259, 7));
}

TEST_F(Menu2DHeaderTextDrawer, AFontWithoutCellsDrawsNothing) {
  // The font has no cell size, so the two letters add no vertices, but the opening quadwords are
  // sent all the same.
  header->font = 2;
  Draw("AB");
  EXPECT_THAT(sends, ElementsAre(3));
}

TEST_F(Menu2DHeaderTextDrawer, ANumberIsWrittenOutAndDrawnAsHeaderText) {
  const Ptr<Menu2DHeaderNumber> number = New<Menu2DHeaderNumber>();
  number->x = 100;
  number->y = 50;
  number->value = 12;
  number->show_sign = 1;
  number->width = 3;
  number->colour = 0x80;
  number->alpha = 0x80;
  number->depth = 5;
  // The stub writes the digits itself, so the test covers the handing over of value, sign and
  // width and the drawing, not the formatting.
  const auto& formats =
      Stub(FormatMenu2DNumber, [](Ptr<char> out, i32, i32, i32) { PlantString(out, "12"); });
  MenuHeaderNumber(number);
  EXPECT_THAT(formats, ElementsAre(FieldsAre(Ptr<char>(0x1D09480), 12, 1, 3)));
  ASSERT_THAT(sends, ElementsAre(15));
  // '1' is glyph 26 + 1 = 27, column 6 of row 1. The colour 0x80 is below 256 and so is a grey
  // level.
  EXPECT_EQ(packets[0][2], Writes(Reg::kUv, gs::Uv{(27 % 21) * 12 * 16, 16 * 16}));
  EXPECT_EQ(packets[0][3], Colour(0x80, 0x80, 0x80, 0x80));
  EXPECT_EQ(stub_calls().front().return_address, 0x273048u);
}

class Menu2DBoxDrawer : public Menu2DDrawers {
 protected:
  Menu2DBoxDrawer() {
    // The edges have fractions on purpose to be cut towards zero: 100.75 becomes 100 and -0.5
    // becomes 0, not -1.
    box->rect->x0 = GuestFloat(100.75);
    box->rect->y0 = GuestFloat(-0.5);
    box->rect->x1 = GuestFloat(200);
    box->rect->y1 = GuestFloat(40);
    box->colour = 0x57D96;
    box->alpha = 0x60;
    box->depth = 10;
  }

  void Draw(u8 variant) {
    box->variant = variant;
    sends.clear();
    packets.clear();
    DrawMenu2DBox(box->data);
  }

  static DecodedWrite Uv(u32 u, u32 v) { return Writes(Reg::kUv, gs::Uv{u, v}); }

  Ptr<Menu2DBoxElement> box = New<Menu2DBoxElement>();
};

TEST_F(Menu2DBoxDrawer, AnIconIsDrawnDarkBehindThenInItsColourAddedOver) {
  Draw(6);
  // Two passes of ten quadwords: a tag with the blend and texture registers, then a tag and a
  // sprite of two vertices. The dark pass lies one depth step behind, at 9.
  ASSERT_THAT(sends, ElementsAre(20));
  const gs::Prim sprite{.type = PrimType::kSprite, .tme = true, .abe = true, .fst = true};
  const DecodedWrite dark = Colour(0, 0, 0, 0x60);
  const DecodedWrite lit = Colour(0x05, 0x7D, 0x96, 0x60);
  const u32 right = 200 * 16 + 0x6C00;
  const u32 bottom = 40 * 8 + 0x7900;
  EXPECT_THAT(
      packets[0],
      ElementsAre(DecodedWrite{Reg::kAlpha_1, 0x44}, DecodedWrite{Reg::kTex0_1, 0x8007908621412A40},
                  Writes(Reg::kPrim, sprite), Uv(0x840, 0xE00), dark, At(0x7240, 0x7900, 9),
                  Uv(0xA40, 0x1000), dark, At(right, bottom, 9), DecodedWrite{Reg::kAlpha_1, 0x48},
                  DecodedWrite{Reg::kTex0_1, 0x8007908621412A40}, Writes(Reg::kPrim, sprite),
                  Uv(0x840, 0xE00), lit, At(0x7240, 0x7900, 10), Uv(0xA40, 0x1000), lit,
                  At(right, bottom, 10)));
  EXPECT_EQ(Words()[12], 2u);  // No tag ends the packet.
  EXPECT_EQ(stub_calls().back().return_address, 0x273454u);
  Draw(3);
  // Variant 3 takes its icon from another texture page and place than variant 6.
  EXPECT_EQ(packets[0][1], (DecodedWrite{Reg::kTex0_1, 0x8007908621412AC0}));
  EXPECT_EQ(packets[0][3], Uv(0, 0xE00));
}

TEST_F(Menu2DBoxDrawer, ABarIsTwoCapsAndAStretchedMiddleAndBlendsUnlessOpaque) {
  box->alpha = 0x80;
  Draw(1);
  ASSERT_THAT(sends, ElementsAre(21));
  EXPECT_EQ(Words()[9], 0x308B4000u);
  EXPECT_EQ(stub_calls().back().return_address, 0x273A3Cu);
  const auto uvs = ValuesOf(Reg::kUv, packets[0]);
  const auto at = ValuesOf(Reg::kXyz2, packets[0]);
  // The caps keep 16 pixels each, 100 to 116 and 184 to 200, and the middle stretches 64 texels
  // over the 68 pixels between them.
  const u32 x[6] = {100, 116, 116, 184, 184, 200};
  const u32 u[6] = {0, 16, 16, 80, 80, 96};
  for (i32 n = 0; n < 6; ++n) {
    EXPECT_EQ(uvs[n], GsValue(gs::Uv{u[n] * 16, (n % 2 == 0 ? 88u : 113u) * 16}).word) << n;
    EXPECT_EQ(gs::Xyz::Decode(at[n]).x, x[n] * 16 + 0x6C00) << n;  // 100.75 + 16 truncates to 116.
  }

  box->alpha = 0x7F;
  Draw(4);
  EXPECT_EQ(Words()[9], 0x30AB4000u);
  EXPECT_EQ(packets[0][0], (DecodedWrite{Reg::kTex0_1, 0x8007908621412AC0}));
  const auto wide = ValuesOf(Reg::kUv, packets[0]);
  const auto wide_at = ValuesOf(Reg::kXyz2, packets[0]);
  EXPECT_EQ(wide[1], GsValue(gs::Uv{157 * 16, 224 * 16}).word);  // 29 texels for 28 pixels.
  EXPECT_EQ(wide[2], GsValue(gs::Uv{156 * 16, 168 * 16}).word);
  // For variant 4 the middle ends at 148, so the right cap takes 52 pixels and is not a mirror of
  // the left one.
  EXPECT_EQ(gs::Xyz::Decode(wide_at[3]).x, 148u * 16 + 0x6C00);
}

TEST_F(Menu2DBoxDrawer, AVariantThatNoLookDefinesSendsEmptyPieces) {
  Draw(9);
  ASSERT_THAT(sends, ElementsAre(21));
  // The packet keeps its full 21 quadwords; with no look to give sizes, each vertex falls on the
  // origin, so the sprites cover no pixels.
  for (const u64 at : ValuesOf(Reg::kXyz2, packets[0])) {
    EXPECT_EQ(at, GsValue(gs::Xyz{0x6C00, 0x7900, 10}).word);
  }
}

// A rectangle from (10, 20) to (110, 60) ruled every 10 pixels and 10 half lines.
class Menu2DGridDrawer : public Menu2DDrawers {
 protected:
  // The four floats are used as left, top, right and bottom. The left edge 10.5 is cut to 10
  // before the lines are placed.
  Menu2DGridDrawer() {
    grid->rect->x = GuestFloat(10.5);
    grid->rect->y = GuestFloat(20);
    grid->rect->z = GuestFloat(110);
    grid->rect->w = GuestFloat(60);
    grid->interval = 1;
    grid->cell_width = 10;
    grid->cell_height = 10;
    grid->scale = 1;
    grid->colour = 0x40;
    grid->alpha = 0x80;
    grid->depth = 20;
    writes = &Stub(MenuGsRegisterWrite);
  }

  Ptr<Menu2DGrid> grid = New<Menu2DGrid>();
  const Calls<u64, u64>* writes;
};

TEST_F(Menu2DGridDrawer, VerticalLinesStandAPixelLeftAndSingleHorizontalOnesHalfAPixelUp) {
  MenuDisplayIndex = 0;
  DrawMenu2DGrid(grid);
  // The ends are included: x from 10 to 110 gives 11 lines and y from 20 to 60 gives 5. A line
  // takes four quadwords, two vertices of two, after the packet's tag.
  ASSERT_THAT(sends, ElementsAre(1 + 4 * 11, 1 + 4 * 5));
  const gs::Prim line{.type = PrimType::kLine, .fst = true};
  EXPECT_EQ(packets[0][0], Writes(Reg::kPrim, line));
  const auto vertical = ValuesOf(Reg::kXyz2, packets[0]);
  // One pixel is 16 units in X. In Y a line of the rectangle is 8 units, so the horizontal lines
  // move up by 8.
  EXPECT_EQ(vertical[0], GsValue(gs::Xyz{10 * 16 + 0x6C00 - 16, 20 * 8 + 0x7900, 20}).word);
  EXPECT_EQ(vertical[21], GsValue(gs::Xyz{110 * 16 + 0x6C00 - 16, 60 * 8 + 0x7900, 20}).word);
  const auto horizontal = ValuesOf(Reg::kXyz2, packets[1]);
  EXPECT_EQ(horizontal[2], GsValue(gs::Xyz{10 * 16 + 0x6C00, 30 * 8 + 0x7900 - 8, 20}).word);
  EXPECT_EQ(horizontal[9], GsValue(gs::Xyz{110 * 16 + 0x6C00, 60 * 8 + 0x7900 - 8, 20}).word);
  EXPECT_EQ(packets[1][1], Colour(0x40, 0x40, 0x40, 0x80));
  EXPECT_THAT(*writes, IsEmpty());
  EXPECT_EQ(stub_calls()[0].return_address, 0x27543Cu);
  EXPECT_EQ(stub_calls()[1].return_address, 0x27562Cu);

  // A phase moves the lines in by whole cells and drops the last.
  sends.clear();
  packets.clear();
  grid->column_phase = 1;
  grid->row_phase = 2;
  grid->alpha = 0x7F;
  DrawMenu2DGrid(grid);
  // Either phase takes off one line, whatever its size: a column phase of 1 leaves 10 lines from x
  // = 20 on, and a row phase of 2 leaves 4 from y = 40 on.
  ASSERT_THAT(sends, ElementsAre(1 + 4 * 10, 1 + 4 * 4));
  EXPECT_EQ(ValuesOf(Reg::kXyz2, packets[0])[0],
            GsValue(gs::Xyz{20 * 16 + 0x6C00 - 16, 20 * 8 + 0x7900, 20}).word);
  EXPECT_EQ(ValuesOf(Reg::kXyz2, packets[1])[0],
            GsValue(gs::Xyz{10 * 16 + 0x6C00, 40 * 8 + 0x7900 - 8, 20}).word);
  EXPECT_EQ(Words()[1], 0x20A0C000u);
}

TEST_F(Menu2DGridDrawer, OnTheSecondHalfTheHorizontalLinesAreDoubledAndHalfBlended) {
  MenuDisplayIndex = 1;
  DrawMenu2DGrid(grid);
  // Each of the five horizontal lines is now a pair, eight quadwords instead of four; the vertical
  // ones are as before.
  ASSERT_THAT(sends, ElementsAre(1 + 4 * 11, 1 + 8 * 5));
  // Word 0x21 with a fixed factor of 0x40, half of 0x80, averages source and picture. It must be
  // written before the horizontal packet and set back to 0x44 after it, or whatever is drawn next
  // would be averaged too.
  EXPECT_THAT(*writes, ElementsAre(FieldsAre(0x42u, 0x4000000021u), FieldsAre(0x42u, 0x44u)));
  EXPECT_EQ(Words()[1], 0x20A0C000u);  // Blended even when opaque.
  const auto doubled = ValuesOf(Reg::kXyz2, packets[1]);
  // The pair lies 16 units apart in Y, and its depth is 20 - 2 = 18, behind the vertical lines.
  EXPECT_EQ(doubled[0], GsValue(gs::Xyz{10 * 16 + 0x6C00, 20 * 8 + 0x7900 - 16, 18}).word);
  EXPECT_EQ(doubled[2], GsValue(gs::Xyz{10 * 16 + 0x6C00, 20 * 8 + 0x7900, 18}).word);
  EXPECT_THAT(StubCallNames(), ElementsAre("MenuGifPath3", "MenuGsRegisterWrite", "MenuGifPath3",
                                           "MenuGsRegisterWrite"));
  EXPECT_EQ(stub_calls()[2].return_address, 0x27581Cu);
}

TEST_F(Menu2DGridDrawer, FortyEightLinesFillAPacketAndAPairIsNeverSplit) {
  grid->rect->z = GuestFloat(610);  // 60 cells: 61 vertical lines.
  grid->rect->w = GuestFloat(270);  // 25 rows: 26 doubled lines.
  MenuDisplayIndex = 1;
  DrawMenu2DGrid(grid);
  // The 61 vertical lines split into 48 and 13. A pair counts as two lines, so 24 pairs fill a
  // packet and the other 2 of the 26 go into the next.
  EXPECT_THAT(sends, ElementsAre(193, 1 + 4 * 13, 193, 1 + 8 * 2));
  // Tags count vertices: 13 lines give 26, and two pairs give 8.
  EXPECT_THAT(tags, ElementsAre(0x8060u, 0x8000u + 26, 0x8060u, 0x8008u));
  EXPECT_EQ(stub_calls()[0].return_address, 0x2753A4u);
  EXPECT_EQ(stub_calls()[3].return_address, 0x275794u);
}

TEST_F(Menu2DGridDrawer, AZeroHorizontalStepDrawsNothingAndAZeroVerticalStepNoRows) {
  grid->cell_width = 0;
  // A zero cell width must end the drawer before it divides; the horizontal lines are skipped with
  // the vertical ones. An empty stop text means that the run was not stopped.
  EXPECT_EQ(StopTextOf([&] { DrawMenu2DGrid(grid); }), "");
  EXPECT_THAT(sends, IsEmpty());
  EXPECT_THAT(*writes, IsEmpty());

  grid->cell_width = 10;
  // The zero height is noticed only after the vertical lines, whose packet has already gone out.
  grid->cell_height = 0;
  MenuDisplayIndex = 0;
  DrawMenu2DGrid(grid);
  EXPECT_THAT(sends, ElementsAre(1 + 4 * 11));
}

TEST_F(Menu2DBoxDrawer, APlatePictureIsFilteredSmoothlyFourUnitsOutsideTheBox) {
  box->rect->x0 = GuestFloat(10.7);
  box->rect->y0 = GuestFloat(7);
  box->colour = static_cast<i32>(0xFF123456);
  box->variant = 6;
  DrawMenu2DRectPlate(box->data);
  // Twelve quadwords: a tag with filter and texture, a tag with two vertices, and a tag that sets
  // the filter back. 0x60 turns on linear filtering for both shrinking and enlarging; left on, it
  // would blur later pictures.
  ASSERT_THAT(sends, ElementsAre(12));
  const gs::Prim sprite{
      .type = PrimType::kSprite, .iip = true, .tme = true, .abe = true, .fst = true};
  const DecodedWrite colour = Colour(0x12, 0x34, 0x56, 0x60);
  EXPECT_THAT(
      packets[0],
      ElementsAre(DecodedWrite{Reg::kTex1_1, 0x60}, DecodedWrite{Reg::kTex0_1, 0x8007928621312F40},
                  Writes(Reg::kPrim, sprite), Uv(0x690, 0x800), colour,
                  At((6 + 1728) * 16, 0x7918, 10), Uv(0x900, 0xA80), colour,
                  At(204 * 16 + 0x6C00, 44 * 8 + 0x7900, 10), DecodedWrite{Reg::kTex1_1, 0}));
  // Red comes from a signed shift by 16, so 0xFF123456 leaves 0xFFFFFF12 in the word, and only its
  // low byte reaches the colour register.
  EXPECT_EQ(Words()[4 * 5], 0xFFFFFF12u);  // The colour is always split, its sign carried on.
  EXPECT_EQ(stub_calls().back().return_address, 0x273CF8u);
}

TEST_F(Menu2DBoxDrawer, APlateBarHasCapsOfItsStyle) {
  std::vector<std::vector<DecodedWrite>> bars;
  for (const u8 style : {0, 1, 2}) {
    packets.clear();
    box->variant = style;
    DrawMenu2DRectPlate(box->data);
    bars.push_back(packets[0]);
  }
  EXPECT_EQ(bars[0], bars[1]);
  EXPECT_EQ(bars[0][0], (DecodedWrite{Reg::kTex0_1, 0x8007910621312B40}));
  const auto wide = ValuesOf(Reg::kXyz2, bars[0]);
  const auto narrow = ValuesOf(Reg::kXyz2, bars[2]);
  const auto x = [](u64 word) { return gs::Xyz::Decode(word).x; };
  // 100.75 - 4 and + 28; 200 - 28 and + 4.
  EXPECT_THAT(
      (std::vector<u32>{x(wide[0]), x(wide[1]), x(wide[3]), x(wide[5])}),
      ElementsAre(96 * 16 + 0x6C00, 128 * 16 + 0x6C00, 172 * 16 + 0x6C00, 204 * 16 + 0x6C00));
  // Style 2 starts one pixel further left than the others, at 95, while its right end is the same
  // 204.
  EXPECT_EQ(x(narrow[0]), 95 * 16 + 0x6C00u);
  EXPECT_EQ(x(narrow[5]), 204 * 16 + 0x6C00u);
  EXPECT_EQ(ValuesOf(Reg::kUv, bars[2])[1], GsValue(gs::Uv{200 * 16, 40 * 16}).word);
  EXPECT_EQ(stub_calls().back().return_address, 0x2740DCu);
}

TEST_F(Menu2DBoxDrawer, AHeaderPanelIsAHeaderStripOverABodyWithAShadedLeftBorder) {
  Menu2DPanelBorderShade = GuestFloat(0.5);
  box->colour = 0x26377;
  box->alpha = 0x80;
  DrawMenu2DHeaderPanel(box->data);
  // A tag, the texture and the sprite tag, then 14 vertices of three quadwords: three sprites for
  // the header strip and four for the body.
  ASSERT_THAT(sends, ElementsAre(45));
  EXPECT_EQ(packets[0][0], (DecodedWrite{Reg::kTex0_1, 0x8007908621412A40}));
  EXPECT_EQ(Words()[9], 0x308B4000u);
  const auto colours = ValuesOf(Reg::kRgbaq, packets[0]);
  const auto at = ValuesOf(Reg::kXyz2, packets[0]);
  const auto uv = ValuesOf(Reg::kUv, packets[0]);
  ASSERT_EQ(at.size(), 14u);
  // The icon colour gives the header its own blue; the body is the colour split, its left border
  // at half brightness.
  EXPECT_EQ(colours[0], Colour(5, 125, 150, 0x80).value);
  // Half of 0x63 is cut to 0x31 and half of 0x77 to 0x3B; the border is shaded channel by channel
  // after the split.
  EXPECT_EQ(colours[6], Colour(1, 0x31, 0x3B, 0x80).value);
  EXPECT_EQ(colours[8], Colour(2, 0x63, 0x77, 0x80).value);
  EXPECT_EQ(at[0], GsValue(gs::Xyz{100 * 16 + 0x6C00, 0x7900, 10}).word);
  // The header is 15 lines high and its right cap takes the last 16 pixels. The body's left border
  // is one pixel wide and stops a line above the bottom.
  EXPECT_EQ(at[3], GsValue(gs::Xyz{184 * 16 + 0x6C00, 15 * 8 + 0x7900, 10}).word);
  EXPECT_EQ(at[7], GsValue(gs::Xyz{101 * 16 + 0x6C00, 39 * 8 + 0x7900, 10}).word);
  EXPECT_EQ(at[13], GsValue(gs::Xyz{200 * 16 + 0x6C00, 40 * 8 + 0x7900, 10}).word);
  EXPECT_EQ(uv[9], GsValue(gs::Uv{94 * 16, 142 * 16}).word);
  EXPECT_EQ(stub_calls().back().return_address, 0x27469Cu);

  // Here 100 is a grey level for the body, while the header takes a fixed colour of its own. The
  // same box at alpha 0x40 also sets the blend bit that 0x80 left off.
  box->colour = 100;
  box->alpha = 0x40;
  DrawMenu2DHeaderPanel(box->data);
  EXPECT_EQ(Words()[9], 0x30AB4000u);
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, packets.back())[0], Colour(23, 66, 109, 0x40).value);
  EXPECT_EQ(ValuesOf(Reg::kRgbaq, packets.back())[8], Colour(100, 100, 100, 0x40).value);
}

}  // namespace
}  // namespace lifted
