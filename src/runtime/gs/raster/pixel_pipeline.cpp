#include "runtime/gs/raster/pixel_pipeline.h"

namespace ps2host::gs {
namespace {

constexpr u32 kTopBit = 0x80000000;
constexpr u32 kAllBits = 0xFFFFFFFF;

i32 Saturate(i32 channel) { return std::min(channel, 255); }

// 0x80 stands for 1.
i32 Modulate(i32 a, i32 b) { return a * b >> 7; }

[[gnu::always_inline]] inline Colour ApplyTextureFunction(const Tex0& tex0, const Colour& texel,
                                                          const Colour& vertex) {
  const auto alpha = [&](i32 with_texture) { return tex0.tcc ? Saturate(with_texture) : vertex.a; };
  const auto modulate = [](i32 t, i32 v) { return Saturate(Modulate(t, v)); };
  const auto highlight = [&](i32 t, i32 v) { return Saturate(Modulate(t, v) + vertex.a); };
  switch (tex0.tfx) {
    case TextureFunction::kModulate:
      return EachRgb(alpha(Modulate(texel.a, vertex.a)), modulate, texel, vertex);
    case TextureFunction::kDecal: return {texel.r, texel.g, texel.b, alpha(texel.a)};
    case TextureFunction::kHighlight:
      return EachRgb(alpha(texel.a + vertex.a), highlight, texel, vertex);
    default: return EachRgb(alpha(texel.a), highlight, texel, vertex);
  }
}

// The colour of the fragment's texel comes from `sample`. This and the other steps of `Shade` are
// kept inline, which lets a row keep the state in registers.
template <typename Sample>
[[gnu::always_inline]] inline Colour SourceColour(const RasterState& state,
                                                  const Fragment& fragment, const Sample& sample) {
  Colour colour = fragment.colour;
  if (state.prim.tme) colour = ApplyTextureFunction(state.texture.tex0, sample(), colour);
  if (state.prim.fge) {
    const auto fog = [f = fragment.fog](i32 own, i32 far) {
      return (own * f + far * (255 - f)) >> 8;
    };
    colour = EachRgb(colour.a, fog, colour, state.fog_colour);
  }
  return colour;
}

bool PassesAlphaTest(const Test& test, u32 alpha) {
  switch (test.atst) {
    case AlphaTest::kNever: return false;
    case AlphaTest::kLess: return alpha < test.aref;
    case AlphaTest::kLessEqual: return alpha <= test.aref;
    case AlphaTest::kEqual: return alpha == test.aref;
    case AlphaTest::kGreaterEqual: return alpha >= test.aref;
    case AlphaTest::kGreater: return alpha > test.aref;
    case AlphaTest::kNotEqual: return alpha != test.aref;
    default: return true;
  }
}

// What a pixel may write.
struct Permission {
  u32 kept_bits;  // The frame's bits that stay as they are.
  bool depth;
};

[[gnu::always_inline]] inline Permission ApplyAlphaTest(const RasterState& state, i32 alpha) {
  const bool depth = state.test.zte && !state.zmsk;
  if (!state.test.ate || PassesAlphaTest(state.test, alpha)) return {state.fbmsk, depth};
  switch (state.test.afail) {
    case AlphaFail::kFrameOnly: return {state.fbmsk, false};
    case AlphaFail::kDepthOnly: return {kAllBits, depth};
    case AlphaFail::kRgbOnly: return {state.fbmsk | kAlphaMask, false};
    default: return {kAllBits, false};
  }
}

// Where a fragment lies in the frame and the depth buffer, as `PixelBuffer::BitAddress`. The
// depth's place is needed, and found, only while the depth test is on.
struct Place {
  u32 frame_bit;
  u32 depth_bit;

  static Place Of(const RasterState& state, const Fragment& at) {
    const auto bit = [&at](const PixelBuffer& buffer) {
      return buffer.HasPixels() ? buffer.BitAddress(at.x, at.y) : 0;
    };
    return {bit(state.frame), state.test.zte ? bit(state.depth) : 0};
  }
};

[[gnu::always_inline]] inline bool PassesDestinationAlphaTest(const LocalMemory& memory,
                                                              const RasterState& state,
                                                              const Place& at) {
  const Psm psm = state.frame.psm();
  if (!state.test.date || psm == Psm::kCt24) return true;
  const u32 top_bit = Is16BitColour(psm) ? kAlphaBit16 : kTopBit;
  return ((state.frame.ReadAt(memory, at.frame_bit) & top_bit) != 0) == state.test.datm;
}

[[gnu::always_inline]] inline bool PassesDepthTest(const LocalMemory& memory,
                                                   const RasterState& state, u32 z,
                                                   const Place& at) {
  if (!state.test.zte) return true;
  switch (state.test.ztst) {
    case DepthTest::kNever: return false;
    case DepthTest::kGreaterEqual: return z >= state.depth.ReadAt(memory, at.depth_bit);
    case DepthTest::kGreater: return z > state.depth.ReadAt(memory, at.depth_bit);
    default: return true;
  }
}

// The frame's pixel as 32 bits.
u32 ReadDestination(const LocalMemory& memory, const PixelBuffer& frame, const Place& at) {
  const u32 pixel = frame.ReadAt(memory, at.frame_bit);
  if (Is16BitColour(frame.psm()))
    return WidenRgb16(pixel) | ((pixel & kAlphaBit16) != 0 ? kTopBit : 0);
  return frame.psm() == Psm::kCt24 ? pixel | kTopBit : pixel;
}

[[gnu::always_inline]] inline Colour Blend(const RasterState& state, const Colour& source,
                                           const Colour& destination) {
  const Alpha& alpha = state.alpha;
  const auto choose = [&](BlendColour which) {
    if (which == BlendColour::kSource) return source;
    return which == BlendColour::kDestination ? destination : Colour{};
  };
  i32 factor = static_cast<i32>(alpha.fix);
  if (alpha.c == BlendFactor::kSourceAlpha) factor = source.a;
  if (alpha.c == BlendFactor::kDestinationAlpha) factor = destination.a;

  // Without COLCLAMP a channel wraps, when it is packed.
  const auto blend = [factor, colclamp = state.colclamp](i32 a, i32 b, i32 d) {
    const i32 channel = Modulate(a - b, factor) + d;
    return colclamp ? std::clamp(channel, 0, 255) : channel;
  };
  return EachRgb(source.a, blend, choose(alpha.a), choose(alpha.b), choose(alpha.d));
}

bool Blends(const RasterState& state, const Colour& colour) {
  return state.prim.abe && !(state.pabe && colour.a < kFullAlpha);
}

// The word stored for `pixel`, which holds all 32 bits.
u32 FrameWord(const RasterState& state, u32 pixel) {
  return Is16BitColour(state.frame.psm()) ? NarrowTo16(pixel) : pixel;
}

[[gnu::always_inline]] inline void WriteFrame(LocalMemory& memory, const RasterState& state,
                                              const Place& at, Colour colour, u32 kept_bits) {
  const bool blends = Blends(state, colour);
  const u32 destination = blends || kept_bits != 0 ? ReadDestination(memory, state.frame, at) : 0;
  if (blends) colour = Blend(state, colour, Colour::Unpack(destination));

  const u32 source = colour.Pack() | (state.fba ? kTopBit : 0);
  const u32 pixel = (source & ~kept_bits) | (destination & kept_bits);
  state.frame.WriteAt(memory, at.frame_bit, FrameWord(state, pixel));
}

// Whether the tests that read memory pass or fail whatever it holds: nullopt where they do not.
std::optional<bool> MemoryTestsPass(const RasterState& state) {
  if (state.test.date && state.frame.psm() != Psm::kCt24) return std::nullopt;
  if (!state.test.zte || state.test.ztst == DepthTest::kAlways) return true;
  if (state.test.ztst == DepthTest::kNever) return false;
  return std::nullopt;
}

template <typename Sample>
[[gnu::always_inline]] inline bool Shade(LocalMemory& memory, const RasterState& state,
                                         const Fragment& fragment, const Place& place,
                                         const Sample& sample) {
  // These two do not depend on the colour, so a hidden pixel is spared its texturing.
  if (!PassesDestinationAlphaTest(memory, state, place)) return false;
  if (!PassesDepthTest(memory, state, fragment.z, place)) return false;

  const Colour colour = SourceColour(state, fragment, sample);
  const Permission permission = ApplyAlphaTest(state, colour.a);
  const bool writes_frame = permission.kept_bits != kAllBits;
  if (writes_frame) WriteFrame(memory, state, place, colour, permission.kept_bits);
  if (permission.depth) state.depth.WriteAt(memory, place.depth_bit, fragment.z);
  return writes_frame;
}

}  // namespace

std::optional<ConstantPixel> ConstantPixelOf(const RasterState& state, const Fragment& fragment) {
  if (state.prim.tme) return std::nullopt;
  const std::optional<bool> passes = MemoryTestsPass(state);
  if (!passes) return std::nullopt;
  if (!*passes) return ConstantPixel{};

  const Colour colour = SourceColour(state, fragment, [] { return Colour{}; });
  const Permission permission = ApplyAlphaTest(state, colour.a);
  ConstantPixel pixel;
  if (permission.kept_bits != kAllBits) {
    if (permission.kept_bits != 0 || Blends(state, colour)) return std::nullopt;
    pixel.frame = FrameWord(state, colour.Pack() | (state.fba ? kTopBit : 0));
  }
  if (permission.depth) pixel.depth = fragment.z;
  return pixel;
}

bool ShadePixel(LocalMemory& memory, const RasterState& state, const Fragment& fragment) {
  return Shade(memory, state, fragment, Place::Of(state, fragment), [&] {
    return SampleTexture(memory, state.texture, fragment.u, fragment.v, fragment.q);
  });
}

u64 ShadeSampledRow(LocalMemory& memory, const RasterState& shared_state, Fragment fragment,
                    const SampledRow& shared_row) {
  // Copies, which the pixels' stores cannot change, so that the compiler keeps them out of memory.
  const RasterState state = shared_state;
  const SampledRow row = shared_row;
  u64 written = 0;
  for (size_t i = 0; i < row.us.size(); ++i) {
    fragment.u = row.us[i];
    const Place place{row.frame_bits[i], state.test.zte ? row.depth_bits[i] : 0};
    written += Shade(memory, state, fragment, place,
                     [texel = row.texels[i]] { return Colour::Unpack(texel); });
    ++fragment.x;
  }
  return written;
}

}  // namespace ps2host::gs
