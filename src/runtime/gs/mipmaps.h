// Where a texture's mip levels lie, and whether a draw uses them. Any thread.
#pragma once

#include <array>

#include "runtime/gs/register_file.h"
#include "runtime/gs/registers/texture.h"

namespace ps2host::gs {

inline constexpr u32 kMaxMipLevels = 7;

// Entries from `count` on are 0.
struct MipChain {
  u32 count = 1;
  std::array<u32, kMaxMipLevels> base{};   // In blocks.
  std::array<u32, kMaxMipLevels> width{};  // The buffer's, in 64 texels.

  bool operator==(const MipChain&) const = default;
};

MipChain MipLevels(const ContextRegisters& context);

// All that the choice of a level depends on. The fields are those of `Tex1`.
struct MipKey {
  bool enabled = false;
  u32 mxl = 0;
  MinFilter mmin = MinFilter::kNearest;
  bool mmag = false;
  bool lcm = false;
  u32 l = 0;
  i32 k = 0;

  static constexpr void Layout(auto& r, auto field) {
    field(r.enabled, 1, 1);
    field(r.mxl, 2, 3);
    field(r.mmin, 5, 3);
    field(r.mmag, 8, 1);
    field(r.lcm, 9, 1);
    field(r.l, 10, 2);
    field(r.k, 16, 12);
  }
  static constexpr MipKey Decode(u32 word) { return DecodeFields<MipKey>(word); }
  constexpr u32 Encode() const { return static_cast<u32>(EncodeFields(*this)); }
};

// The encoded `MipKey`; 0 when only level 0 can be sampled, as always under PS2HOST_NO_MIPMAPS.
u32 MipmapKey(const ContextRegisters& context);

constexpr bool IsBilinear(MinFilter filter) {
  return filter == MinFilter::kLinear || filter == MinFilter::kLinearMipmapNearest ||
         filter == MinFilter::kLinearMipmapLinear;
}

// Whether level 0 is filtered in a draw whose key is 0.
constexpr bool IsBaseLevelBilinear(const Tex1& tex1) {
  return tex1.k > 0 ? IsBilinear(tex1.mmin) : tex1.mmag;
}

}  // namespace ps2host::gs
