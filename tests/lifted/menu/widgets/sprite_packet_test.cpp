/*
 * Emits sprite packets from one record and checks them as raw words and as decoded GS register
 * writes. EmitSpritePacket takes texture registers from MenuTextureList by index and the rest from
 * the record, writes at MenuSubChain2Ptr and moves that pointer past the packet. Its last argument
 * becomes the packet's DMA tag ID.
 */
#include "lifted/kit/packet.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

class SpritePacketTest : public GameTest {
 protected:
  SpritePacketTest() {
    MenuSubChain2Ptr = packet_;
    MenuTextureList[3]->tex0 = 0x1122334455667788;
    // All ones, here and in blend below, show which bits reach the GS registers.
    MenuTextureList[3]->tex1 = ~u64{0};
    sprite_->u0 = 32, sprite_->v0 = 144, sprite_->u1 = 64, sprite_->v1 = 176;
    // Two corners from offset 0x10, each x, y, depth and an unused-looking zero lane, then the
    // colour at 0x30; fractions and values outside a byte show how they are converted.
    PlantFloats(sprite_.As<void>(0x10), {0, 0, 1.9, 0, 640, 448, 3, 0});
    PlantFloats(sprite_.As<void>(0x30), {255.9, 256, -1, 300});
    sprite_->blend = ~u64{0};
    sprite_->blended = 1;
  }

  const Ptr<void> packet_ = NewBytes(0x400);
  const Ptr<MenuSpriteRecord> sprite_ = New<MenuSpriteRecord>();
};

TEST_F(SpritePacketTest, ASpriteIsItsTagItsRegistersAndTwoCornersInTheGssWords) {
  EmitSpritePacket(3, sprite_, 1);
  // 240 bytes: the DMA tag and the 14 quadwords it counts.
  EXPECT_EQ(MenuSubChain2Ptr.Load(), packet_.As<void>(240));
  const Ptr<u32> words = packet_.As<u32>();
  EXPECT_EQ(std::vector<u32>({words[0], words[1], words[2], words[3]}),
            std::vector<u32>({0x1000000E, 0, 0, 0}));
  EXPECT_EQ(std::vector<u32>({words[4], words[5], words[6], words[7]}),
            std::vector<u32>({0, 0, 0x11000000, 0x5100000D}));
  // Five register writes follow this tag. The second tag, at 128, sets PRIM itself and lists UV,
  // RGBAQ and XYZF2 twice, once per corner.
  EXPECT_EQ(packet_.As<u64>(32)[0], 0x1000000000000005u);
  EXPECT_EQ(packet_.As<u64>(128)[0], 0x60AF400000008001u);
  EXPECT_EQ(packet_.As<u64>(128)[1], 0x413413u);

  const gs::Prim sprite{
      .type = gs::PrimType::kSprite, .iip = true, .tme = true, .abe = true, .fst = true};
  // Colours are truncated and cut to their low byte, not clamped: 256 gives 0, -1 gives 0xFF, and
  // 300 gives 300 - 256 = 44.
  const u64 colour = 0xFF | 0x00 << 8 | 0xFF << 16 | u64{44} << 24;  // 255.9, 256, -1, 300
  const std::vector<DecodedWrite> writes = DecodeGif(packet_.As<void>(32), 13);
  ASSERT_EQ(writes.size(), 12u);
  EXPECT_EQ(writes[0], Writes(gs::Reg::kTex0_1, 0x1122334455667788));
  EXPECT_EQ(writes[1], Writes(gs::Reg::kTex1_1, 0xFFF001803FD));
  EXPECT_EQ(writes[2], Writes(gs::Reg::kClamp_1, 5));
  EXPECT_EQ(writes[3], Writes(gs::Reg::kAlpha_1, 0xFF000000FF));
  EXPECT_EQ(writes[4], Writes(gs::Reg::kPabe, 0));
  EXPECT_EQ(writes[5], Writes(gs::Reg::kPrim, sprite));
  // The first corner is moved by half a texel, 32 * 16 + 8 = 0x208; the second is not, 64 * 16 =
  // 0x400.
  EXPECT_EQ(writes[6], Writes(gs::Reg::kUv, gs::Uv{.u = 0x208, .v = 0x908}));
  EXPECT_EQ(writes[7].value & 0xFFFFFFFF, colour);
  EXPECT_EQ(writes[8], Writes(gs::Reg::kXyzf2, gs::Xyzf{.x = 0x6C00, .y = 0x7900, .z = 1}));
  EXPECT_EQ(writes[9], Writes(gs::Reg::kUv, gs::Uv{.u = 0x400, .v = 0xB00}));
  EXPECT_EQ(writes[10].value & 0xFFFFFFFF, colour);
  EXPECT_EQ(writes[11], Writes(gs::Reg::kXyzf2, gs::Xyzf{.x = 0x9400, .y = 0x8700, .z = 3}));
}

TEST_F(SpritePacketTest, CornersTruncateTowardZeroAndTheFlagAndTagChooseThePrimAndTheEnd) {
  struct Case {
    double x0, y0;
    u8 blended;
    u32 tag_id;
    u32 x_word, y_word;
    u64 gif;
  };
  // Truncation comes before scaling: -0.75 becomes 0 and stays at 0x6C00, and 223.5 becomes 223,
  // 223 * 8 = 0x6F8 above 0x7900. Any nonzero flag, such as 0xFF, sets the blending bit.
  const Case cases[] = {
      {-0.75, 223.5, 0, 6, 0x6C00, 0x7FF8, 0x608F400000008001},
      {12.9, 0, 0xFF, 1, 0x6CC0, 0x7900, 0x60AF400000008001},
  };
  for (const Case& c : cases) {
    MenuSubChain2Ptr = packet_;
    sprite_->x0 = GuestFloat(c.x0);
    sprite_->y0 = GuestFloat(c.y0);
    sprite_->blended = c.blended;
    EmitSpritePacket(3, sprite_, c.tag_id);
    EXPECT_EQ(*packet_.As<u32>(), c.tag_id << 28 | 14);
    // Quadword 11 is the first corner's position, after the second tag, UV and colour.
    EXPECT_EQ(packet_.As<u32>(176)[0], c.x_word);
    EXPECT_EQ(packet_.As<u32>(176)[1], c.y_word);
    EXPECT_EQ(packet_.As<u64>(128)[0], c.gif);
  }
  // The pointer is not rewound here, so this packet begins at 240, where the loop's last one
  // ended.
  EmitSpritePacket(3, sprite_, 1);  // a second packet right after the first
  EXPECT_EQ(MenuSubChain2Ptr.Load(), packet_.As<void>(480));
  EXPECT_EQ(*packet_.As<u32>(240), 0x1000000Eu);
}

}  // namespace
}  // namespace lifted
