/*
 * Decides how fragments get shaded and shades them one at a time or a row at a time, with the
 * steps themselves coming from the inline `shading` functions. A draw whose result cannot depend
 * on memory is reduced to fixed words that can be filled in bulk. Otherwise the state is matched
 * to a kind, for which the row loop is compiled apart, and a state that fits none runs the same
 * loop in its general form.
 */
#include "runtime/gs/raster/pixel_pipeline.h"

#include <array>

namespace ps2host::gs {

using shading::kAllBits;
using shading::kTopBit;

std::optional<ConstantPixel> ConstantPixelOf(const RasterState& raster_state,
                                             const Fragment& fragment) {
  const ShadeState state(raster_state);
  if (state.tme) return std::nullopt;
  const std::optional<bool> passes = shading::MemoryTestsPass(state);
  if (!passes) return std::nullopt;
  // A depth test that never passes still gives a constant result, which is to store nothing,
  // unlike nullopt, which sends the caller to shade pixel by pixel.
  if (!*passes) return ConstantPixel{};

  const Colour colour = shading::SourceColour(state, fragment, [] { return Colour{}; });
  const shading::Permission permission = shading::ApplyAlphaTest(state, colour.a);
  ConstantPixel pixel;
  // With every bit kept the frame is not written, so blending cannot matter and only the depth may
  // remain. Otherwise any kept bit has to be read back from the frame: an alpha test failing with
  // kRgbOnly keeps kAlphaMask, and so gives nullopt.
  if (permission.kept_bits != kAllBits) {
    if (permission.kept_bits != 0 || shading::Blends(state, colour)) return std::nullopt;
    pixel.frame = shading::FrameWord(state, colour.Pack() | (state.fba ? kTopBit : 0));
  }
  if (permission.depth) pixel.depth = fragment.z;
  return pixel;
}

// Copies the state on each call, so a loop over pixels should build one `ShadeState` and call
// `ShadeFragment`.
bool ShadePixel(LocalMemory& memory, const RasterState& state, const Fragment& fragment) {
  return ShadeFragment(memory.words(), ShadeState(state), memory, fragment);
}

namespace {

std::optional<BlendKind> BlendKindOf(const ShadeState& state) {
  if (!state.abe) return BlendKind::kNone;
  const Alpha& alpha = state.alpha;
  if (alpha.c != BlendFactor::kSourceAlpha || alpha.d != BlendColour::kDestination)
    return std::nullopt;
  if (alpha.a == BlendColour::kSource && alpha.b == BlendColour::kDestination)
    return BlendKind::kOver;
  if (alpha.a == BlendColour::kSource && alpha.b == BlendColour::kZero) return BlendKind::kAdd;
  if (alpha.a == BlendColour::kZero && alpha.b == BlendColour::kSource) return BlendKind::kSubtract;
  return std::nullopt;
}

}  // namespace

std::optional<ShadeKind> ShadeKindOf(const ShadeState& state) {
  const bool alpha_tested = state.test.ate && state.test.atst != AlphaTest::kAlways;
  if (alpha_tested || state.test.date || state.fge || state.fbmsk != 0 || state.fba || state.pabe ||
      (state.tme && state.tfx != TextureFunction::kModulate))
    return std::nullopt;
  const std::optional<BlendKind> blend = BlendKindOf(state);
  if (!blend) return std::nullopt;
  DepthKind depth = DepthKind::kOff;
  if (state.test.zte) {
    switch (state.test.ztst) {
      case DepthTest::kAlways: depth = DepthKind::kAlways; break;
      case DepthTest::kGreaterEqual: depth = DepthKind::kGreaterEqual; break;
      case DepthTest::kGreater: depth = DepthKind::kGreater; break;
      // No kind exists for kNever, which the general loop handles.
      default: return std::nullopt;
    }
  }
  return ShadeKind{state.tme, *blend, depth};
}

namespace {

// The loop of `ShadeSampledRow` on a copy of the state that it keeps in registers.
[[gnu::always_inline]] inline u64 ShadeRow(u32* words, const ShadeState& state, Fragment fragment,
                                           const SampledRow& row) {
  u64 written = 0;
  for (size_t i = 0; i < row.us.size(); ++i) {
    fragment.u = row.us[i];
    // The caller fills `depth_bits` only while the depth test is on, so its entries must not be
    // read otherwise.
    const shading::Place place{row.frame_bits[i], state.test.zte ? row.depth_bits[i] : 0};
    written += shading::Shade(words, state, fragment, place,
                              [texel = row.texels[i]] { return Colour::Unpack(texel); });
    ++fragment.x;
  }
  return written;
}

}  // namespace

u64 ShadeSampledRow(LocalMemory& memory, const ShadeState& state, Fragment first,
                    const SampledRow& shared_row) {
  // Copies, which the pixels' stores cannot change, so that the compiler keeps them out of memory.
  const SampledRow row = shared_row;
  u32* const words = memory.words();
  return WithShadeKind(state, [&](const ShadeState& fixed) __attribute__((always_inline)) {
    return ShadeRow(words, fixed, first, row);
  });
}

}  // namespace ps2host::gs
