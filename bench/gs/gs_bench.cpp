/*
 * Measures three parts of the GS model: rasterising with worker threads against none, writing
 * pixels by rows against one at a time, and taking in a frame's packets with drawing switched off.
 * Strip builds the packets for the first and the last, which feed them to the model as a game's
 * would arrive. The first two results are ratios of times, the third a multiple of real time.
 */
#include <numeric>
#include <random>
#include <vector>

#include "harness/figure.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/raster/job_pool.h"
#include "runtime/gs/registers.h"
#include "runtime/gs/ring/gs_threads.h"

namespace ps2host::gs {
namespace {

constexpr u32 kWidth = 640;
constexpr u32 kHeight = 448;

// A textured, shaded strip of `vertices` vertices that zigzags to the right from (x, y).
std::vector<u32> Strip(u32 vertices, u32 x, u32 y, u32 step) {
  std::vector<u32> words;
  const auto add = [&](Quadword quadword) {
    for (const u32 word : quadword.Words()) words.push_back(word);
  };
  const Prim prim{.type = PrimType::kTriangleStrip, .iip = true, .tme = true, .abe = true};
  // The tag promises `vertices` loops of three registers, so the loop below must add exactly ST,
  // RGBAQ and XYZF2 per vertex, in that order. A strip of 50 vertices is 151 quadwords with the
  // tag.
  add(GifTag{.nloop = vertices,
             .eop = true,
             .pre = true,
             .prim = static_cast<u32>(prim.Encode()),
             .nreg = 3,
             .regs = GifRegs({GifReg::kSt, GifReg::kRgbaq, GifReg::kXyzf2})}
          .ToQuadword());
  for (u32 i = 0; i < vertices; ++i) {
    add(PackedStq{static_cast<float>(i / 2) / 8, static_cast<float>(i % 2) / 8, 1}.Encode());
    add(PackedRgba{i * 8 % 256, 128, 64, 0x60}.Encode());
    // Positions have four fraction bits, hence the 16. Pairs of vertices share a column: with step
    // 32 from (0, 0), vertex 4 is at (64, 0) and vertex 5 at (64, 32).
    add(PackedXyzf{(x + i / 2 * step) * 16, (y + i % 2 * step) * 16, 1000 + i}.Encode());
  }
  return words;
}

// One layer of blended, filtered, depth-tested triangles over the whole picture.
double BandsVsSerial() {
  constexpr u32 kStep = 32;
  Gs model;
  std::mt19937 random(1);
  for (u8& byte : model.memory().bytes()) byte = static_cast<u8>(random());
  model.WriteRegister(Reg::kFrame_1, Frame{.fbw = kWidth / kBufferWidthUnit}.Encode());
  // The picture covers 10 by 14 pages of 64 by 32 pixels, so depth starts right behind it at page
  // 140. Depth ends by page 280, which is block 8960, below the texture at block 9000.
  model.WriteRegister(Reg::kZbuf_1, Zbuf{.zbp = 140}.Encode());
  model.WriteRegister(Reg::kScissor_1, Scissor{0, kWidth - 1, 0, kHeight - 1}.Encode());
  // Depth always passes, so repeated rounds draw the same pixels whatever depths the previous
  // round left.
  model.WriteRegister(Reg::kTest_1, Test{.zte = true, .ztst = DepthTest::kAlways}.Encode());
  model.WriteRegister(
      Reg::kAlpha_1,
      Alpha{.b = BlendColour::kDestination, .d = BlendColour::kDestination}.Encode());
  model.WriteRegister(Reg::kTex0_1, Tex0{.tbp0 = 9000, .tbw = 4, .tw = 8, .th = 8}.Encode());
  model.WriteRegister(Reg::kTex1_1, Tex1{.mmag = true}.Encode());

  std::vector<std::vector<u32>> strips;
  // 14 strips of 42 vertices, each 32 rows high and reaching x = 640.
  for (u32 y = 0; y < kHeight; y += kStep)
    strips.push_back(Strip(2 * (kWidth / kStep + 1), 0, y, kStep));
  const auto draw_with = [&](JobPool& pool) {
    model.rasteriser().UsePool(pool);
    for (const std::vector<u32>& strip : strips) model.GifData(1, strip);
    // Waits inside the timed work; otherwise bands still being drawn would go uncounted.
    model.FinishJobs();
  };
  JobPool alone(0);
  JobPool four_workers(4);
  return bench::TimeRatio([&] { draw_with(alone); }, [&] { draw_with(four_workers); });
}

// Both ways write the same 640 by 448 picture: 286,720 calls of WritePixel against 448 of
// WriteRow.
double UploadRowsVsPixels() {
  LocalMemory memory;
  std::vector<u32> row(kWidth);
  std::iota(row.begin(), row.end(), 0);
  constexpr u32 kBufferWidth = kWidth / kBufferWidthUnit;
  const auto by_pixel = [&] {
    for (u32 y = 0; y < kHeight; ++y) {
      for (u32 x = 0; x < kWidth; ++x)
        WritePixel(memory, 0, kBufferWidth, x, y, Psm::kCt32, row[x]);
    }
  };
  const auto by_row = [&] {
    for (u32 y = 0; y < kHeight; ++y) WriteRow(memory, 0, kBufferWidth, 0, y, Psm::kCt32, row);
  };
  return bench::TimeRatio(by_pixel, by_row);
}

// 100,000 vertices a frame, in packets of the size that VU1 makes, as a multiple of 60 frames a
// second.
double SubmitRealtime() {
  constexpr u32 kStripVertices = 50;
  constexpr u32 kStrips = 100'000 / kStripVertices;
  const std::vector<u32> strip = Strip(kStripVertices, 10, 10, 8);
  Gs model;
  // With the rasteriser off and empty hooks, the time is that of parsing and assembling draws.
  model.software_raster = false;
  model.hooks.on_draw = [](const DrawCall&) {};
  model.hooks.on_draw_run = [](const DrawRunCall&) {};
  GsThreads threads(model);
  threads.Start(GsThreads::Mode::kSingle);
  const double seconds = bench::Seconds([&] {
    for (u32 i = 0; i < kStrips; ++i) threads.Input().GifData(1, strip);
    threads.Input().FrameEnd(0);
    // Part of the timed work, so that it ends when the packets are processed and not merely
    // queued.
    threads.Drain();
  });
  // A frame that takes 2 ms gives 1 / (60 * 0.002), about 8.3.
  return 1 / (60 * seconds);
}

const bench::Figure kBandsVsSerial("gs.bands_vs_serial", bench::AtLeast(2.5), BandsVsSerial);
const bench::Figure kUploadRowsVsPixels("gs.upload_rows_vs_pixels", bench::AtLeast(4),
                                        UploadRowsVsPixels);
const bench::Figure kSubmitRealtime("gs.submit_realtime", bench::AtLeast(8), SubmitRealtime);

}  // namespace
}  // namespace ps2host::gs
