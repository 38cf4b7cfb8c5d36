#include "runtime/gs/raster/pixel_pipeline.h"

namespace ps2host::gs {

using shading::kAllBits;
using shading::kTopBit;

std::optional<ConstantPixel> ConstantPixelOf(const RasterState& raster_state,
                                             const Fragment& fragment) {
  const ShadeState state(raster_state);
  if (state.tme) return std::nullopt;
  const std::optional<bool> passes = shading::MemoryTestsPass(state);
  if (!passes) return std::nullopt;
  if (!*passes) return ConstantPixel{};

  const Colour colour = shading::SourceColour(state, fragment, [] { return Colour{}; });
  const shading::Permission permission = shading::ApplyAlphaTest(state, colour.a);
  ConstantPixel pixel;
  if (permission.kept_bits != kAllBits) {
    if (permission.kept_bits != 0 || shading::Blends(state, colour)) return std::nullopt;
    pixel.frame = shading::FrameWord(state, colour.Pack() | (state.fba ? kTopBit : 0));
  }
  if (permission.depth) pixel.depth = fragment.z;
  return pixel;
}

bool ShadePixel(LocalMemory& memory, const RasterState& state, const Fragment& fragment) {
  return ShadeFragment(memory.words(), ShadeState(state), memory, fragment);
}

u64 ShadeSampledRow(LocalMemory& memory, const ShadeState& shared_state, Fragment first,
                    const SampledRow& shared_row) {
  // Copies, which the pixels' stores cannot change, so that the compiler keeps them out of memory.
  const ShadeState state = shared_state;
  const SampledRow row = shared_row;
  Fragment fragment = first;
  u32* const words = memory.words();
  u64 written = 0;
  for (size_t i = 0; i < row.us.size(); ++i) {
    fragment.u = row.us[i];
    const shading::Place place{row.frame_bits[i], state.test.zte ? row.depth_bits[i] : 0};
    written += shading::Shade(words, state, fragment, place,
                              [texel = row.texels[i]] { return Colour::Unpack(texel); });
    ++fragment.x;
  }
  return written;
}

}  // namespace ps2host::gs
