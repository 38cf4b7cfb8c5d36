// Which targets are drawn at the internal resolution. A renderer and its wrapper each keep a copy.
#pragma once

#include <algorithm>

#include "base/types.h"

namespace ps2gpu {

/// Frame bases [first_base, end_base), in pages, whose narrow targets are upscaled as well.
struct UpscaledRegion {
  u32 first_base = 0;
  u32 end_base = 0;
  u32 fbw = 0;

  bool operator==(const UpscaledRegion&) const = default;
};

struct ScaleRule {
  static constexpr u32 kMaxScale = 8;
  /// The widths of pictures. Narrower targets are scratch textures, wider ones raw memory.
  static constexpr u32 kMinPictureWidth = 321;
  static constexpr u32 kMaxPictureWidth = 1023;

  u32 scale = 1;
  UpscaledRegion region;

  static constexpr u32 ClampScale(u32 factor) { return std::clamp(factor, 1u, kMaxScale); }

  constexpr u32 ScaleFor(u32 base, u32 width) const {
    const bool picture = width >= kMinPictureWidth && width <= kMaxPictureWidth;
    const bool in_region = base >= region.first_base && base < region.end_base;
    return picture || (in_region && width <= u64{region.fbw} * 64) ? scale : 1;
  }
};

}  // namespace ps2gpu
