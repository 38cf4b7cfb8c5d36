// The request for one post effect on a render target. Any thread may use it.
#pragma once

#include <array>

#include "base/types.h"

namespace ps2gpu {

// Any other value does nothing.
enum class EffectKind : u32 {
  kAmbientOcclusion = 1,
  kMotionBlur = 2,
  kBloom = 3,
  kFinish = 4,
  kSceneDepth = 5,
  kDepthOfField = 6,
  kReflections = 7,
  kTint = 240,
};

struct EffectRequest {
  EffectKind kind{};
  u32 argument = 0;  // the caller's own; no renderer reads it
  u32 fbp = 0;       // the target
  u32 fbw = 0;
  u32 psm = 0;
  u32 has_depth = 0;  // 1 when the next three name a depth buffer
  u32 zbp = 0;
  u32 z_width = 0;
  u32 z_height = 0;
  i32 x0 = 0;  // in GS pixels, ends exclusive
  i32 y0 = 0;
  i32 x1 = 0;
  i32 y1 = 0;
  std::array<float, 22> p{};  // each effect's shader names the ones that it reads
};
static_assert(sizeof(EffectRequest) == 140);

}  // namespace ps2gpu
