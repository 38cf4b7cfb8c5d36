// Our BC7 decoding against the GPU's own sampling of the same blocks: every mode, and in the
// modes with subsets every partition.
#include <gtest/gtest.h>

#include <random>

#include "runtime/gpu_frontend/texture_pack/block_codecs.h"
#include "support/renderer/test_renderer.h"

namespace ps2host {
namespace {

using test::Picture;

constexpr u32 kSide = 64;  // 256 blocks

// Random blocks, each of the mode that its number picks, with the partition that it names in the
// modes that have them; the last block has no mode.
std::vector<u8> Blocks() {
  std::mt19937 random(7);
  std::vector<u8> blocks(kSide / 4 * kSide / 4 * 16);
  for (u8& byte : blocks) byte = static_cast<u8>(random());
  for (size_t b = 0; b * 16 < blocks.size(); ++b) {
    u8* block = &blocks[b * 16];
    const u32 mode = b % 8;
    const u32 partition = b / 8 % 64;
    u32 first = (block[0] & ~((2u << mode) - 1)) | 1u << mode;
    first |= block[1] << 8;
    // Modes 0 (four bits) and 1, 2, 3, 7 (six) carry the partition next.
    const u32 partition_bits = mode == 0 ? 4 : (mode <= 3 || mode == 7) ? 6 : 0;
    if (partition_bits) {
      const u32 mask = ((1u << partition_bits) - 1) << (mode + 1);
      first = (first & ~mask) | (partition % (1u << partition_bits)) << (mode + 1);
    }
    block[0] = static_cast<u8>(first);
    block[1] = static_cast<u8>(first >> 8);
  }
  blocks[blocks.size() - 16] = 0;
  return blocks;
}

TEST(Bc7, OurDecodingIsTheGpus) {
  test::TestRenderer renderer(test::DrawingPath{.anisotropy = false});
  ASSERT_TRUE(renderer->BlockCompression());
  const std::vector<u8> blocks = Blocks();
  const std::vector<u8> ours =
      texture_pack::DecodeBlocks(texture_pack::BlockFormat::kBc7, blocks, kSide, kSide);

  ps2gpu::DrawState state = test::StateFor(0, kSide, kSide);
  renderer.Texture(state, 1, test::Filled(4, 4, 0));
  renderer->UseReplacement(1, 9);
  ASSERT_TRUE(renderer->UploadReplacement(9, ps2gpu::ReplacementFormat::kBc7, kSide, kSide, 1,
                                          blocks.data(), blocks.size()));
  renderer.Draw(state, {0, 0, kSide, kSide});
  const Picture picture = renderer.Read(state);

  u32 differing = 0;
  for (u32 y = 0; y < kSide; ++y) {
    for (u32 x = 0; x < kSide; ++x) {
      const u8* texel = &ours[(y * kSide + x) * 4];
      const u32 expected = texel[0] | texel[1] << 8 | texel[2] << 16 | u32{texel[3]} << 24;
      const u32 block = y / 4 * (kSide / 4) + x / 4;
      if (!test::Alike(picture.At(x, y), expected, 0) && ++differing <= 8)
        ADD_FAILURE() << "texel " << x << "," << y << " of block " << block << " (mode "
                      << block % 8 << "): " << std::hex << picture.At(x, y) << " against "
                      << expected;
    }
  }
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace ps2host
