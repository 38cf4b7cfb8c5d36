/*
 * Checks, word by word, the packet that EmitGlyphSpritePacket appends to the menu sub chain for
 * one textured sprite. Two calls with the same block show that the packet is built at the chain
 * pointer and that the pointer moves on behind it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/text/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

TEST_F(GameTest, AGlyphSpriteIsOnePacketOfItsTextureBlendAndCorners) {
  const Ptr<GlyphSpriteBlock> block = NewBytes(0x48).As<GlyphSpriteBlock>();
  block->left = -1.5f;
  block->top = 10.0f;
  block->right = 3e9f;  // beyond 32 bits: the largest word, then wrapped by the scaling
  block->bottom = 20.9f;
  block->red = 100.9f;
  block->green = 50.0f;
  block->blue = 0.0f;
  block->alpha = 128.0f;
  block->blend = 0xFFFFFFFF'FFFFFF48;  // only the low byte and FIX are read
  block->blend_fix = 0x30;
  block->u0 = 0;
  block->v0 = 24;
  block->u1 = 16;
  block->v1 = 48;
  const Ptr<void> sub_chain = NewBytes(0x200);
  MenuSubChain2Ptr = sub_chain;

  EmitGlyphSpritePacket(block, 0x11, 0x2D40);
  EmitGlyphSpritePacket(block, 1, 0x2D40);

  std::vector<u32> words;
  for (u32 i = 0; i < 60; ++i) words.push_back(sub_chain.As<u32>()[i]);
  // The product wraps in 32 bits to 0xFFFFFFF0, so with 0x6C00 added this is 0x6BF0, the same word
  // as the left edge gives when -1.5 is cut to -1.
  const u32 big_x = 0x7FFFFFFFu * 16 + 0x6C00;
  // Corners count 16 units a pixel across but 8 down: top 10 gives 0x7900 + 80 = 0x7950. Only the
  // first corner's texture coordinates get 8 added.
  const std::vector<u32> expected = {
      0x1000000E, 0,
      0,          0,
      0,          0,
      0x11000000, 0x5100000D,  // tag (ID 1 of 0x11), FLUSH, DIRECTHL
      0x00000005, 0x10000000,
      0xE,        0,  // five A+D writes
      0x21412D40, 0x800790A6,
      0x06,       0,  // TEX0_1
      0x60,       0,
      0x14,       0,  // TEX1_1
      5,          0,
      0x08,       0,  // CLAMP_1
      0x48,       0x30,
      0x42,       0,  // ALPHA_1
      0,          0,
      0x49,       0,  // PABE
      0x00008001, 0x60AF4000,
      0x413413,   0,  // the sprite
      8,          24 * 16 + 8,
      0,          0,  //
      100,        50,
      0,          128,  //
      0x6BF0,     0x7950,
      16,         0,  //
      16 * 16,    48 * 16,
      0,          0,  //
      100,        50,
      0,          128,  //
      big_x,      20 * 8 + 0x7900,
      16,         0,  //
  };
  EXPECT_THAT(words, ElementsAreArray(expected));
  // Fifteen quadwords a packet, 240 bytes, put the second packet's tag at word 60 and the pointer
  // at 480.
  EXPECT_EQ(sub_chain.As<u32>()[60], 0x1000000Eu);
  EXPECT_EQ(MenuSubChain2Ptr.Load().address, sub_chain.address + 480);
}

}  // namespace
}  // namespace lifted
