// Draws that read or write memory in another format than they name: channel shuffles and Z drawn
// as colour, through the front end and the Vulkan renderer, against the software GS.
#include <gtest/gtest.h>

#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "runtime/gs/registers.h"
#include "support/gs/gif_builder.h"
#include "support/renderer/test_renderer.h"

namespace ps2host {
namespace {

using gs::GifReg;
using gs::Psm;
using gs::Reg;

// The common set-up: a 64 x 64 colour buffer at page 0 and a depth buffer at page 4, both with
// made-up contents, and a depth-tested sprite that makes the GPU keep both.
test::GifBuilder Prepared() {
  test::GifBuilder gif;
  gif.Upload({.base = 0, .buffer_width = 1, .psm = Psm::kCt32, .width = 64, .height = 64},
             [](int x, int y) {
               return static_cast<u32>(x) * 0x01020304u + static_cast<u32>(y) * 0x40302010u;
             });
  gif.Upload({.base = 4 * 32, .buffer_width = 1, .psm = Psm::kZ32, .width = 64, .height = 64},
             [](int x, int y) {
               return 0x10000u + static_cast<u32>(x) * 0x0301u + static_cast<u32>(y) * 0x050007u;
             });
  gif.Write({{Reg::kFrame_1, gs::Frame{.fbw = 1}.Encode()},
             {Reg::kScissor_1, gs::Scissor{0, 63, 0, 63}.Encode()},
             {Reg::kZbuf_1, gs::Zbuf{.zbp = 4}.Encode()},
             {Reg::kXyOffset_1, 0},
             {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kGreaterEqual}.Encode()}});
  const gs::Quadword sprite[] = {gs::PackedRgba{10, 20, 30, 40}.Encode(),
                                 gs::PackedXyz{0, 0, 0}.Encode(),
                                 gs::PackedXyz{64 * 16, 64 * 16, 0}.Encode()};
  gif.Packed({.type = gs::PrimType::kSprite}, {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2},
             sprite);
  return gif;
}

// Runs the GIF stream on the software GS and through the front end, and compares the colour
// buffer's memory.
void ExpectSameMemory(const std::vector<u32>& gif, u32 page, Psm psm) {
  gs::Gs software;
  software.GifData(3, gif);
  software.FinishJobs();

  test::TestRenderer renderer;
  gs::Gs model;
  GpuFrontEndState fe;
  fe.renderer.reset(&*renderer);
  fe.gs = &model;
  fe.gpu_instead = true;
  SetFrontEnd(&fe);
  InstallGpuHooks(fe);
  model.GifData(3, gif);
  MemoryForCpu(fe, 0, gpu_frontend::kBlocks, false, ~0u);
  SetFrontEnd(nullptr);
  (void)fe.renderer.release();

  int different = 0;
  for (u32 y = 0; y < 64; ++y) {
    for (u32 x = 0; x < 64; ++x) {
      const u32 expected = gs::ReadPixel(software.memory(), page * 32, 1, x, y, psm);
      const u32 actual = gs::ReadPixel(model.memory(), page * 32, 1, x, y, psm);
      if (expected != actual && different++ < 4)
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << std::hex << actual << ", not "
                      << expected;
    }
  }
  EXPECT_EQ(different, 0);
}

TEST(Reinterpret, AShuffleMovesDepthHalvesIntoAColourView) {
  test::GifBuilder gif = Prepared();
  gif.Write({{Reg::kFrame_1, gs::Frame{.fbw = 1, .psm = Psm::kCt16, .fbmsk = 0x00FF00FF}.Encode()},
             {Reg::kZbuf_1, gs::Zbuf{.zbp = 4, .zmsk = true}.Encode()},
             {Reg::kTest_1, gs::Test{.atst = gs::AlphaTest::kAlways}.Encode()},
             {Reg::kTex0_1, gs::Tex0{.tbp0 = 4 * 32,
                                     .tbw = 1,
                                     .psm = Psm::kZ16,
                                     .tw = 6,
                                     .th = 7,
                                     .tcc = true,
                                     .tfx = gs::TextureFunction::kDecal}
                                .Encode()}});
  // One texel per pixel, from texel centres, 8 columns to the right.
  const gs::Quadword sprite[] = {
      gs::PackedUv{8 * 16 + 8, 8}.Encode(), gs::PackedXyz{0, 0, 0}.Encode(),
      gs::PackedUv{64 * 16 + 8, 64 * 16 + 8}.Encode(), gs::PackedXyz{56 * 16, 64 * 16, 0}.Encode()};
  gif.Packed({.type = gs::PrimType::kSprite, .tme = true, .fst = true},
             {GifReg::kUv, GifReg::kXyz2, GifReg::kUv, GifReg::kXyz2}, sprite);
  ExpectSameMemory(gif.words(), 0, Psm::kCt32);
}

TEST(Reinterpret, DepthInTheFramesOwnMemoryIsDrawnAsColour) {
  test::GifBuilder gif = Prepared();
  // Z at the frame's own base: the depth values land in the colour buffer.
  gif.Write({{Reg::kZbuf_1, gs::Zbuf{.zbp = 0, .psm = Psm::kZ24}.Encode()},
             {Reg::kTest_1,
              gs::Test{.atst = gs::AlphaTest::kAlways, .zte = true, .ztst = gs::DepthTest::kAlways}
                  .Encode()}});
  const gs::Quadword sprite[] = {gs::PackedRgba{1, 2, 3, 4}.Encode(),
                                 gs::PackedXyz{8 * 16, 8 * 16, 0x123456}.Encode(),
                                 gs::PackedXyz{40 * 16, 24 * 16, 0x123456}.Encode()};
  gif.Packed({.type = gs::PrimType::kSprite}, {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2},
             sprite);
  ExpectSameMemory(gif.words(), 0, Psm::kCt32);
}

}  // namespace
}  // namespace ps2host
