// Pixels that a transfer writes into blocks whose newest contents are the GPU's, patched into the
// GPU's copy of memory by the Vulkan renderer rather than read back first.
#include <gtest/gtest.h>

#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/registers.h"
#include "support/gs/gif_builder.h"
#include "support/renderer/test_renderer.h"

namespace ps2host {
namespace {

using gpu_frontend::BlockState;
using gpu_frontend::TargetKind;

constexpr u32 kGrey = test::Rgba(40, 80, 120, 128);

TEST(MemoryPatches, APartWrittenGpuBlockGetsTheWrittenPixelsWithoutAReadBack) {
  test::TestRenderer renderer;
  gs::Gs model;
  GpuFrontEndState fe;
  fe.renderer.reset(&*renderer);
  fe.gs = &model;
  fe.gpu_instead = true;
  SetFrontEnd(&fe);
  InstallGpuHooks(fe);

  // A grey sprite over the first 64 x 32 pixels of a buffer at block 0, written back into the
  // GPU's copy: block 0 (pixels 0-7 of rows 0-7) is the GPU's.
  using namespace gs;
  const auto at = [](u32 x, u32 y) { return PackedXyz{x * 16, y * 16, 0, false}.Encode(); };
  const Quadword sprite[] = {PackedRgba{40, 80, 120, 128}.Encode(), at(0, 0), at(64, 32)};
  model.GifData(3, test::GifBuilder()
                       .Write({{Reg::kFrame_1, Frame{.fbp = 0, .fbw = 1}.Encode()},
                               {Reg::kScissor_1, Scissor{0, 63, 0, 31}.Encode()},
                               {Reg::kTest_1, gs::Test{.atst = AlphaTest::kAlways}.Encode()}})
                       .Packed({.type = PrimType::kSprite},
                               {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2}, sprite)
                       .words());
  gpu_frontend::GpuTarget* target = fe.targets.Find({0, 1, 0, TargetKind::kColour});
  ASSERT_NE(target, nullptr);
  WriteBackTarget(fe, *target);
  ASSERT_EQ(fe.blocks.state[0], BlockState::kGpuNewer);

  // The top half of that block, and all of block 1 (pixels 8-15), from the CPU.
  const auto pattern = [](int x, int y) { return test::Rgba(x * 16, y * 16, 200, 0x80); };
  model.GifData(3, test::GifBuilder()
                       .Upload({.base = 0, .buffer_width = 1, .width = 8, .height = 4}, pattern)
                       .words());
  model.GifData(
      3, test::GifBuilder()
             .Upload({.base = 0, .buffer_width = 1, .x = 8, .width = 8, .height = 8}, pattern)
             .words());
  EXPECT_EQ(fe.counters.blocks_read, 0u);
  EXPECT_EQ(fe.counters.patched_words, 32u);  // 8 x 4 pixels, and nothing of the whole block
  EXPECT_EQ(fe.counters.patch_batches, 1u);
  EXPECT_EQ(fe.blocks.state[0], BlockState::kGpuNewer);
  EXPECT_EQ(fe.blocks.state[1], BlockState::kCpuNewer);
  EXPECT_EQ(fe.blocks.channels[0], gpu_frontend::channel_bits::kAll);

  // The GPU's copy holds the written pixels beside the drawn ones; reading it back gives the CPU
  // the same.
  MemoryForCpu(fe, 0, 2, false, ~0u);
  EXPECT_EQ(fe.counters.blocks_read, 1u);
  for (u32 y = 0; y < 8; ++y) {
    for (u32 x = 0; x < 16; ++x) {
      const u32 expected =
          y < 4 || x >= 8 ? pattern(static_cast<int>(x % 8), static_cast<int>(y)) : kGrey;
      EXPECT_EQ(ReadPixel(model.memory(), 0, 1, x, y, Psm::kCt32), expected) << x << "," << y;
    }
  }

  SetFrontEnd(nullptr);
  (void)fe.renderer.release();
}

}  // namespace
}  // namespace ps2host
