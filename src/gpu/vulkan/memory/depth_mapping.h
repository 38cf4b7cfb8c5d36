// The mapping between the GS's 32-bit Z and a float depth: see shaders/common/depth.glsl.
#pragma once

#include <algorithm>

#include "base/types.h"

namespace ps2gpu::vulkan {

inline constexpr u32 kHighZ = 0xFF800000;
inline constexpr double kHighDepth = 0.4990234375;

constexpr float DepthOfZ(u32 z) {
  return static_cast<float>(z < kHighZ ? z * 0x1p-33 : kHighDepth + (z - kHighZ) * 0x1p-24);
}

constexpr u32 ZOfDepth(float depth) {
  if (!(depth > 0)) return 0;
  if (depth < kHighDepth) return static_cast<u32>(depth * 0x1p33 + 0.5);
  return kHighZ + static_cast<u32>(std::min((depth - kHighDepth) * 0x1p24 + 0.5, 0x1p23 - 1));
}

}  // namespace ps2gpu::vulkan
