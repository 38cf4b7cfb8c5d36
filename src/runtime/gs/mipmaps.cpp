/*
 * Works out where a context's mip levels lie in memory, and packs the settings that choose among
 * them into a key. `MipLevels` and `MipmapKey` both start from `LastLevel`. Levels are placed in
 * rising order, since an automatic place builds on the level before it.
 */
#include "runtime/gs/mipmaps.h"

#include "base/switches.h"
#include "runtime/gs/memory/layout.h"

namespace ps2host::gs {
namespace {

constexpr u32 kLevelsPerRegister = 3;

u32 LastLevel(const Tex1& tex1) {
  const bool mipmaps =
      tex1.mmin >= MinFilter::kNearestMipmapNearest && tex1.mmin <= MinFilter::kLinearMipmapLinear;
  // Without a mipmap filter only level 0 counts. The cap fits `MipChain`'s arrays: an mxl of 7
  // becomes 6, the index of their last entry.
  return mipmaps ? std::min(tex1.mxl, kMaxMipLevels - 1) : 0;
}

// Places a level right behind the one before it.
void PlaceAutomatically(const Tex0& tex0, u32 level, MipChain& chain) {
  const u32 previous = level - 1;
  const u32 texels =
      std::max(tex0.Width() >> previous, 1u) * std::max(tex0.Height() >> previous, 1u);
  // After a level of 256 x 256 texels of 8 bits, the base moves on by 256 blocks.
  chain.base[level] = chain.base[previous] + texels * BitsPerPixel(tex0.psm) / (kBlockBytes * 8);
  chain.width[level] = std::max(chain.width[previous] / 2, 1u);
}

void PlaceByRegister(const ContextRegisters& context, u32 level, MipChain& chain) {
  const MipTbp places =
      MipTbp::Decode(level <= kLevelsPerRegister ? context.miptbp1 : context.miptbp2);
  // Level 3 takes slot 2 of the first register, and level 4 starts again at slot 0 of the second.
  const u32 slot = (level - 1) % kLevelsPerRegister;
  chain.base[level] = std::array{places.tbp1, places.tbp2, places.tbp3}[slot];
  chain.width[level] = std::array{places.tbw1, places.tbw2, places.tbw3}[slot];
}

}  // namespace

MipChain MipLevels(const ContextRegisters& context) {
  const Tex0 tex0 = Tex0::Decode(context.tex0);
  const Tex1 tex1 = Tex1::Decode(context.tex1);
  MipChain chain{.count = LastLevel(tex1) + 1, .base = {tex0.tbp0}, .width = {tex0.tbw}};
  for (u32 level = 1; level < chain.count; ++level) {
    if (tex1.mtba && level <= kLevelsPerRegister) {
      PlaceAutomatically(tex0, level, chain);
    } else {
      PlaceByRegister(context, level, chain);
    }
  }
  return chain;
}

u32 MipmapKey(const ContextRegisters& context) {
  static const bool forbidden = SwitchPresent("PS2HOST_NO_MIPMAPS");
  const Tex1 tex1 = Tex1::Decode(context.tex1);
  const u32 last_level = LastLevel(tex1);
  // With lcm set, k alone gives the level, so at 0 or below no smaller level is reached.
  if (forbidden || last_level == 0 || (tex1.lcm && tex1.k <= 0)) return 0;
  return MipKey{true, last_level, tex1.mmin, tex1.mmag, tex1.lcm, tex1.l, tex1.k}.Encode();
}

}  // namespace ps2host::gs
