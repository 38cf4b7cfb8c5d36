/*
 * Compares GS memory with the frame and depth that a scene expects, and gathers three groups of
 * scenes into one list that is built on first use and then shared.
 */
#include "support/gs/scenes.h"

#include "base/text.h"
#include "support/gs/scene_builder.h"

namespace test {

std::string GsScene::Differences(const LocalMemory& memory) const {
  constexpr int kMostLines = 10;
  std::string text;
  int lines = 0;
  const auto compare = [&](const char* what, u32 page, Psm psm, const std::vector<u32>& expected) {
    for (int i = 0; i < kSceneSize * kSceneSize; ++i) {
      const int x = i % kSceneSize;
      const int y = i / kSceneSize;
      const u32 actual = ReadPixel(memory, page * kBlocksPerPage, 1, x, y, psm);
      // Only a mismatch raises the count. Frame and depth share it, so after ten bad frame pixels
      // no depth pixel is reported.
      if (actual == expected[i] || ++lines > kMostLines) continue;
      text += ps2host::Format("%s: %s (%d, %d) is %08X, not %08X\n", name.c_str(), what, x, y,
                              actual, expected[i]);
    }
  };
  compare("frame", kSceneFramePage, frame_psm, frame);
  compare("depth", kSceneDepthPage, depth_psm, depth);
  return text;
}

const std::vector<GsScene>& GsScenes() {
  static const std::vector<GsScene> scenes = [] {
    std::vector<GsScene> all;
    AddShapeScenes(all);
    AddTextureScenes(all);
    AddPixelScenes(all);
    return all;
  }();
  return scenes;
}

}  // namespace test
