// The GS scenes drawn through the front end by the Vulkan renderer, held against what the GS's
// rules say, within the renderer's rounding.
#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "gpu/memory_records.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "support/gs/scenes.h"
#include "support/renderer/test_renderer.h"

namespace ps2host {
namespace {

using gpu_frontend::kBlocks;

// Channels of 8 bits may differ by `tolerance`; other formats' values must agree.
int CountDifferent(const gs::LocalMemory& memory, u32 page, gs::Psm psm,
                   const std::vector<u32>& expected, int tolerance, std::string& first) {
  int different = 0;
  for (int i = 0; i < test::kSceneSize * test::kSceneSize; ++i) {
    const u32 actual =
        gs::ReadPixel(memory, page * 32, 1, i % test::kSceneSize, i / test::kSceneSize, psm);
    bool alike = actual == expected[i];
    if (!alike && (psm == gs::Psm::kCt32 || psm == gs::Psm::kCt24)) {
      alike = true;
      for (int c = 0; c < 4; ++c)
        alike &= std::abs(test::Channel(actual, c) - test::Channel(expected[i], c)) <= tolerance;
    }
    if (alike) continue;
    if (different++ == 0)
      first = Format("(%d, %d) is %08X, not %08X", i % test::kSceneSize, i / test::kSceneSize,
                     actual, expected[i]);
  }
  return different;
}

// Scenes in which the renderer differs from the GS by design, or where the difference is known and
// open. Each of them must still differ, so that a mended one is taken off the list.
const std::set<std::string> kKnownDifferences = {
    // The draw record carries no colour clamp: blended colours are always clamped to 0-255, never
    // wrapped.
    "blends_wrapping",
    // The draw record carries no alpha correction (FBA): the renderer never forces alpha bits, so
    // the cell drawn with FBA keeps the source's alpha bit.
    "buffers_32",
    "buffers_16",
    "buffers_16s",
    // Depth is kept as a float exact for the lowest 2^24 and the highest 2^23 values; the depth
    // from 0xF0000000 on here lies between and loses its low bits.
    "triangles",
};

class FrontEndScenes : public testing::TestWithParam<test::DrawingPath> {};

TEST_P(FrontEndScenes, MatchTheSoftwareGs) {
  const test::DrawingPath& path = GetParam();
  // One renderer draws at both scales, so that its pipelines are made once. Each scale begins with
  // the targets of the one before dropped (by SetScale) and local memory and the CLUT cleared, as
  // a renderer made for that scale would begin.
  test::TestRenderer renderer(path);
  const std::vector<u8> cleared(size_t{kBlocks} * gs::kBlockBytes);
  for (const u32 scale : {1u, 3u}) {
    renderer->SetScale(scale);
    renderer->MemoryWrite(0, kBlocks, cleared.data());
    renderer->UploadClut(cleared.data(), 0xFFFF);
    gs::Gs model;
    GpuFrontEndState fe;
    fe.renderer.reset(&*renderer);
    fe.gs = &model;
    fe.gpu_instead = true;
    fe.gpu().SetScale(scale);
    SetFrontEnd(&fe);
    InstallGpuHooks(fe);
    std::set<std::string> different;
    for (const test::GsScene& scene : test::GsScenes()) {
      model.GifData(3, scene.gif);
      fe.gpu().Flush();
      MemoryForCpu(fe, 0, kBlocks, false, ~0u);
      std::string first;
      const int frame = CountDifferent(model.memory(), test::kSceneFramePage, scene.frame_psm,
                                       scene.frame, 2, first);
      std::string depth_first;
      const int depth = CountDifferent(model.memory(), test::kSceneDepthPage, scene.depth_psm,
                                       scene.depth, 0, depth_first);
      if (frame == 0 && depth == 0) continue;
      different.insert(scene.name);
      if (kKnownDifferences.contains(scene.name)) continue;
      ADD_FAILURE() << scene.name << " at " << scale << "x: " << frame << " frame pixels differ, "
                    << first << "; " << depth << " depth pixels, " << depth_first;
    }
    for (const std::string& name : kKnownDifferences)
      EXPECT_TRUE(different.contains(name)) << name << " now matches";
    SetFrontEnd(nullptr);
    (void)fe.renderer.release();
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FrontEndScenes, testing::ValuesIn(test::AllDrawingPaths()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ps2host
