// DDS replacement images, with block-compressed sampling on and off.
#include "fuzz/texture_check.h"
#include "support/gpu_frontend/dds_file.h"

namespace gv2::fuzz {
namespace {

// Decodes each input twice as a DDS image, first with the global block_compression flag off and
// then on, and hands whatever decodes to CheckImage. Input that does not decode is passed over,
// and the flag stays on after the run.
void Run(std::span<const u8> input) {
  for (const bool blocks : {false, true}) {
    ps2host::texture_pack::block_compression = blocks;
    if (const auto image = ps2host::texture_pack::DecodeImage(input, true)) CheckImage(*image);
  }
}

std::vector<Bytes> Seeds() {
  return {test::Dds("DXT1", 16, 8, 3, 64 + 16 + 8), test::Dds("DXT3", 8, 8, 0, 64),
          test::Dds("DXT5", 4, 4, 1, 16),           test::Dds("", 4, 2, 2, 32 + 8),
          test::Dds("", 2, 2, 0, 16, 0x000000FF),   test::Dds("DX10", 4, 4, 1, 16 + 20)};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(dds, gv2::fuzz::Run, gv2::fuzz::Seeds);
