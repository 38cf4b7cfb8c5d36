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

namespace {

// The loop of `ShadeSampledRow` on a copy of the state that it keeps in registers.
[[gnu::always_inline]] inline u64 ShadeRow(u32* words, const ShadeState& state, Fragment fragment,
                                           const SampledRow& row) {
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

// The usual ways to draw a textured or flat sprite, which get loops of their own: no alpha,
// destination alpha or fog step, no frame mask, FBA or PABE, and MODULATE where it is textured.
enum class RowBlend : u8 { kNone, kOver, kAdd };  // Off, (Cs - Cd) * As + Cd, Cs * As + Cd.
enum class RowDepth : u8 { kOff, kAlways, kGreaterEqual, kGreater };

struct RowKind {
  bool textured;
  RowBlend blend;
  RowDepth depth;
};

std::optional<RowBlend> RowBlendOf(const ShadeState& state) {
  if (!state.abe) return RowBlend::kNone;
  const Alpha& alpha = state.alpha;
  if (alpha.c != BlendFactor::kSourceAlpha || alpha.a != BlendColour::kSource ||
      alpha.d != BlendColour::kDestination)
    return std::nullopt;
  if (alpha.b == BlendColour::kDestination) return RowBlend::kOver;
  if (alpha.b == BlendColour::kZero) return RowBlend::kAdd;
  return std::nullopt;
}

std::optional<RowKind> RowKindOf(const ShadeState& state) {
  if (state.test.ate || state.test.date || state.fge || state.fbmsk != 0 || state.fba ||
      state.pabe || (state.tme && state.tfx != TextureFunction::kModulate))
    return std::nullopt;
  const std::optional<RowBlend> blend = RowBlendOf(state);
  if (!blend) return std::nullopt;
  RowDepth depth = RowDepth::kOff;
  if (state.test.zte) {
    switch (state.test.ztst) {
      case DepthTest::kAlways: depth = RowDepth::kAlways; break;
      case DepthTest::kGreaterEqual: depth = RowDepth::kGreaterEqual; break;
      case DepthTest::kGreater: depth = RowDepth::kGreater; break;
      default: return std::nullopt;
    }
  }
  return RowKind{state.tme, *blend, depth};
}

// `ShadeRow` for a state of that kind. Each store below gives a field the value that `RowKindOf`
// found in it, so the loop computes what it computes on the state as it was, with the steps that
// those fields turn off folded away by the compiler.
template <bool kTextured, RowBlend kBlend, RowDepth kDepth>
u64 ShadeRowOfKind(u32* words, const ShadeState& shared_state, Fragment first,
                   const SampledRow& row) {
  ShadeState state = shared_state;
  state.tme = kTextured;
  if constexpr (kTextured) state.tfx = TextureFunction::kModulate;
  state.fge = false;
  state.test.ate = false;
  state.test.date = false;
  state.fbmsk = 0;
  state.fba = false;
  state.pabe = false;
  state.abe = kBlend != RowBlend::kNone;
  if constexpr (kBlend != RowBlend::kNone) {
    state.alpha.a = BlendColour::kSource;
    state.alpha.b = kBlend == RowBlend::kOver ? BlendColour::kDestination : BlendColour::kZero;
    state.alpha.c = BlendFactor::kSourceAlpha;
    state.alpha.d = BlendColour::kDestination;
  }
  state.test.zte = kDepth != RowDepth::kOff;
  if constexpr (kDepth == RowDepth::kAlways) state.test.ztst = DepthTest::kAlways;
  if constexpr (kDepth == RowDepth::kGreaterEqual) state.test.ztst = DepthTest::kGreaterEqual;
  if constexpr (kDepth == RowDepth::kGreater) state.test.ztst = DepthTest::kGreater;
  return ShadeRow(words, state, first, row);
}

using RowShader = u64 (*)(u32*, const ShadeState&, Fragment, const SampledRow&);

template <bool kTextured, RowBlend kBlend>
constexpr std::array<RowShader, 4> kRowShadersByDepth = {
    &ShadeRowOfKind<kTextured, kBlend, RowDepth::kOff>,
    &ShadeRowOfKind<kTextured, kBlend, RowDepth::kAlways>,
    &ShadeRowOfKind<kTextured, kBlend, RowDepth::kGreaterEqual>,
    &ShadeRowOfKind<kTextured, kBlend, RowDepth::kGreater>};

template <bool kTextured>
constexpr std::array<std::array<RowShader, 4>, 3> kRowShadersByBlend = {
    kRowShadersByDepth<kTextured, RowBlend::kNone>, kRowShadersByDepth<kTextured, RowBlend::kOver>,
    kRowShadersByDepth<kTextured, RowBlend::kAdd>};

RowShader RowShaderOf(const RowKind& kind) {
  const auto& by_blend = kind.textured ? kRowShadersByBlend<true> : kRowShadersByBlend<false>;
  return by_blend[static_cast<size_t>(kind.blend)][static_cast<size_t>(kind.depth)];
}

}  // namespace

u64 ShadeSampledRow(LocalMemory& memory, const ShadeState& shared_state, Fragment first,
                    const SampledRow& shared_row) {
  // Copies, which the pixels' stores cannot change, so that the compiler keeps them out of memory.
  const SampledRow row = shared_row;
  if (const std::optional<RowKind> kind = RowKindOf(shared_state)) {
    return RowShaderOf(*kind)(memory.words(), shared_state, first, row);
  }
  const ShadeState state = shared_state;
  return ShadeRow(memory.words(), state, first, row);
}

}  // namespace ps2host::gs
