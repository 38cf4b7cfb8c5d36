// Our decoding of block-compressed DDS files held against ffmpeg's. Linux only: the tool runs
// there.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "runtime/gpu_frontend/texture_pack/block_codecs.h"
#include "support/files/scratch.h"
#include "support/gpu_frontend/dds_file.h"

namespace ps2host::texture_pack {
namespace {

TEST(ReplacementImages, BlockDecodingAgreesWithFfmpeg) {
  const test::ScratchDirectory scratch;
  // The fixed seed gives the same blocks on every run, so a mismatch can be reproduced.
  std::mt19937 random(3);
  for (const char* code : {"DXT1", "DXT3", "DXT5"}) {
    const u32 size = 32;
    // DXT1 packs a block of 4x4 pixels into 8 bytes, the other two into 16, so the 64 blocks take
    // 512 or 1024 bytes.
    const size_t bytes = BlockLevelBytes(code[3] == '1' ? 1 : 2, size, size);
    std::vector<u8> file = test::Dds(code, size, size, 1, bytes);
    // Random bytes begin after the 128 bytes of magic and header, which must stay valid for ffmpeg
    // to read the file.
    for (size_t i = 128; i < file.size(); ++i) file[i] = static_cast<u8>(random());
    const std::string path = scratch.Write(std::string(code) + ".dds", file);
    const std::string raw = scratch / (std::string(code) + ".raw");
    test::RunTool("ffmpeg", {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgba", raw});
    const std::vector<u8> theirs = test::ReadBytes(raw);
    const BlockFormat format = code[3] == '1'   ? BlockFormat::kBc1
                               : code[3] == '3' ? BlockFormat::kBc2
                                                : BlockFormat::kBc3;
    const std::vector<u8> ours = DecodeBlocks(format, std::span(file).subspan(128), size, size);
    ASSERT_EQ(ours.size(), theirs.size()) << code;
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - theirs[i]));
    // Decoders may round the colours interpolated between a block's end points differently, so a
    // difference of one step per channel is accepted.
    EXPECT_LE(worst, 1) << code;
  }
}

}  // namespace
}  // namespace ps2host::texture_pack
