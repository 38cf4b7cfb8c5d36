// Small scenes that between them use every primitive, texture format, CLUT mode, wrap mode, blend
// and test of the GS. Each says what it must draw, worked out from the GS's rules and not from any
// renderer's output, so every renderer can be held against them.
#pragma once

#include <string>
#include <vector>

#include "runtime/gs/memory/local_memory.h"

namespace test {

inline constexpr int kSceneSize = 64;
// Where every scene has its buffers, in pages. Both are 64 pixels wide.
inline constexpr u32 kSceneFramePage = 0;
inline constexpr u32 kSceneDepthPage = 4;

struct GsScene {
  std::string name;
  // Whole GIF packets for any path. They set all the state and memory that they rely on.
  std::vector<u32> gif;

  ps2host::gs::Psm frame_psm;
  ps2host::gs::Psm depth_psm;
  // The buffers afterwards, row by row, as `ReadPixel` gives them.
  std::vector<u32> frame;
  std::vector<u32> depth;

  // The first few pixels in which `memory` is not as it should be; empty when there are none.
  std::string Differences(const ps2host::gs::LocalMemory& memory) const;
};

const std::vector<GsScene>& GsScenes();

}  // namespace test
