// What happens to one pixel of a primitive: texturing, fog, the three tests, blending and the
// writes. Threads may shade at once as long as they keep to different words of memory.
#pragma once

#include <optional>
#include <span>

#include "runtime/gs/raster/draw_job.h"

namespace ps2host::gs {

// A primitive's attributes at one pixel.
struct Fragment {
  u32 x = 0;
  u32 y = 0;
  u32 z = 0;
  Colour colour;
  i32 fog = 0;
  float u = 0;  // In texels of level 0.
  float v = 0;
  float q = 1;
};

// What shading reads of a `RasterState` for every pixel, copied out of it once for a primitive: a
// loop over the primitive's pixels keeps a copy of its own in registers, where the pixels' stores
// cannot reach it, instead of reading the state from memory again for each of them.
struct ShadeState {
  explicit ShadeState(const RasterState& state)
      : tme(state.prim.tme),
        fge(state.prim.fge),
        abe(state.prim.abe),
        tcc(state.texture.tex0.tcc),
        tfx(state.texture.tex0.tfx),
        sampler(state.texture),
        fog_colour(state.fog_colour),
        test(state.test),
        alpha(state.alpha),
        pabe(state.pabe),
        colclamp(state.colclamp),
        fba(state.fba),
        fbmsk(state.fbmsk),
        zmsk(state.zmsk),
        frame(state.frame),
        depth(state.depth) {}

  bool tme;
  bool fge;
  bool abe;
  bool tcc;
  TextureFunction tfx;
  TextureSampler sampler;  // Of the state's texture, which outlives the copy.
  Colour fog_colour;
  Test test;
  Alpha alpha;
  bool pabe;
  bool colclamp;
  bool fba;
  u32 fbmsk;
  bool zmsk;
  PixelBuffer frame;
  PixelBuffer depth;
};

// The steps of shading, kept inline so that a loop over pixels keeps its `ShadeState` in registers.
namespace shading {

inline constexpr u32 kTopBit = 0x80000000;
inline constexpr u32 kAllBits = 0xFFFFFFFF;

// These two work on values: `std::min` and `std::clamp` pass references, which the sanitizers'
// builds do not always resolve to registers.
[[gnu::always_inline]] inline i32 Saturate(i32 channel) { return channel < 255 ? channel : 255; }
[[gnu::always_inline]] inline i32 ClampToByte(i32 channel) {
  return channel < 0 ? 0 : Saturate(channel);
}

// 0x80 stands for 1.
[[gnu::always_inline]] inline i32 Modulate(i32 a, i32 b) { return a * b >> 7; }

[[gnu::always_inline]] inline Colour ApplyTextureFunction(TextureFunction tfx, bool tcc,
                                                          const Colour& texel,
                                                          const Colour& vertex) {
  const auto alpha = [&](i32 with_texture) { return tcc ? Saturate(with_texture) : vertex.a; };
  const auto modulate = [](i32 t, i32 v) { return Saturate(Modulate(t, v)); };
  const auto highlight = [&](i32 t, i32 v) { return Saturate(Modulate(t, v) + vertex.a); };
  switch (tfx) {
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
[[gnu::always_inline]] inline Colour SourceColour(const ShadeState& state, const Fragment& fragment,
                                                  const Sample& sample) {
  Colour colour = fragment.colour;
  if (state.tme) colour = ApplyTextureFunction(state.tfx, state.tcc, sample(), colour);
  if (state.fge) {
    const auto fog = [f = fragment.fog](i32 own, i32 far) {
      return (own * f + far * (255 - f)) >> 8;
    };
    colour = EachRgb(colour.a, fog, colour, state.fog_colour);
  }
  return colour;
}

[[gnu::always_inline]] inline bool PassesAlphaTest(const Test& test, u32 alpha) {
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

[[gnu::always_inline]] inline Permission ApplyAlphaTest(const ShadeState& state, i32 alpha) {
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

  [[gnu::always_inline]] static Place Of(const ShadeState& state, const Fragment& at) {
    const auto bit = [&at](const PixelBuffer& buffer) {
      return buffer.HasPixels() ? buffer.BitAddress(at.x, at.y) : 0;
    };
    return {bit(state.frame), state.test.zte ? bit(state.depth) : 0};
  }
};

[[gnu::always_inline]] inline bool PassesDestinationAlphaTest(const u32* words,
                                                              const ShadeState& state,
                                                              const Place& at) {
  const Psm psm = state.frame.psm();
  if (!state.test.date || psm == Psm::kCt24) return true;
  const u32 top_bit = Is16BitColour(psm) ? kAlphaBit16 : kTopBit;
  return ((state.frame.ReadAt(words, at.frame_bit) & top_bit) != 0) == state.test.datm;
}

[[gnu::always_inline]] inline bool PassesDepthTest(const u32* words, const ShadeState& state, u32 z,
                                                   const Place& at) {
  if (!state.test.zte) return true;
  switch (state.test.ztst) {
    case DepthTest::kNever: return false;
    case DepthTest::kGreaterEqual: return z >= state.depth.ReadAt(words, at.depth_bit);
    case DepthTest::kGreater: return z > state.depth.ReadAt(words, at.depth_bit);
    default: return true;
  }
}

// The frame's pixel as 32 bits.
[[gnu::always_inline]] inline u32 ReadDestination(const u32* words, const PixelBuffer& frame,
                                                  const Place& at) {
  const u32 pixel = frame.ReadAt(words, at.frame_bit);
  if (Is16BitColour(frame.psm()))
    return WidenRgb16(pixel) | ((pixel & kAlphaBit16) != 0 ? kTopBit : 0);
  return frame.psm() == Psm::kCt24 ? pixel | kTopBit : pixel;
}

[[gnu::always_inline]] inline Colour Blend(const ShadeState& state, const Colour& source,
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
    return colclamp ? ClampToByte(channel) : channel;
  };
  return EachRgb(source.a, blend, choose(alpha.a), choose(alpha.b), choose(alpha.d));
}

[[gnu::always_inline]] inline bool Blends(const ShadeState& state, const Colour& colour) {
  return state.abe && !(state.pabe && colour.a < kFullAlpha);
}

// The word stored for `pixel`, which holds all 32 bits.
[[gnu::always_inline]] inline u32 FrameWord(const ShadeState& state, u32 pixel) {
  return Is16BitColour(state.frame.psm()) ? NarrowTo16(pixel) : pixel;
}

[[gnu::always_inline]] inline void WriteFrame(u32* words, const ShadeState& state, const Place& at,
                                              Colour colour, u32 kept_bits) {
  const bool blends = Blends(state, colour);
  const u32 destination = blends || kept_bits != 0 ? ReadDestination(words, state.frame, at) : 0;
  if (blends) colour = Blend(state, colour, Colour::Unpack(destination));

  const u32 source = colour.Pack() | (state.fba ? kTopBit : 0);
  const u32 pixel = (source & ~kept_bits) | (destination & kept_bits);
  state.frame.WriteAt(words, at.frame_bit, FrameWord(state, pixel));
}

// Whether the tests that read memory pass or fail whatever it holds: nullopt where they do not.
[[gnu::always_inline]] inline std::optional<bool> MemoryTestsPass(const ShadeState& state) {
  if (state.test.date && state.frame.psm() != Psm::kCt24) return std::nullopt;
  if (!state.test.zte || state.test.ztst == DepthTest::kAlways) return true;
  if (state.test.ztst == DepthTest::kNever) return false;
  return std::nullopt;
}

template <typename Sample>
[[gnu::always_inline]] inline bool Shade(u32* words, const ShadeState& state,
                                         const Fragment& fragment, const Place& place,
                                         const Sample& sample) {
  // These two do not depend on the colour, so a hidden pixel is spared its texturing.
  if (!PassesDestinationAlphaTest(words, state, place)) return false;
  if (!PassesDepthTest(words, state, fragment.z, place)) return false;

  const Colour colour = SourceColour(state, fragment, sample);
  const Permission permission = ApplyAlphaTest(state, colour.a);
  const bool writes_frame = permission.kept_bits != kAllBits;
  if (writes_frame) WriteFrame(words, state, place, colour, permission.kept_bits);
  if (permission.depth) state.depth.WriteAt(words, place.depth_bit, fragment.z);
  return writes_frame;
}

// The fragment's texel. A lambda's call would not always be inlined.
struct SampleAt {
  const TextureSampler& sampler;
  const LocalMemory& memory;
  const Fragment& fragment;

  [[gnu::always_inline]] Colour operator()() const {
    return sampler.Sample(memory, fragment.u, fragment.v, fragment.q);
  }
};

}  // namespace shading

// The usual ways to shade, which loops over pixels are compiled for apart: no destination alpha
// or fog step, no alpha test or one that always passes, no frame mask, FBA or PABE, MODULATE
// where textured, and one of the usual blends and depth tests.
enum class BlendKind : u8 {
  kNone,
  kOver,      // (Cs - Cd) * As + Cd
  kAdd,       // Cs * As + Cd
  kSubtract,  // (0 - Cs) * As + Cd
};
enum class DepthKind : u8 { kOff, kAlways, kGreaterEqual, kGreater };

struct ShadeKind {
  bool textured;
  BlendKind blend;
  DepthKind depth;
};

std::optional<ShadeKind> ShadeKindOf(const ShadeState& state);

// The state with the fields that a kind decides set as that kind has them: for a state of that
// kind, each takes the value that it holds, but for an alpha test that always passes, which is
// turned off and lets every pixel write what it would write after passing it. A loop over pixels
// on the copy computes what it computes on the state, with the steps that the kind turns off
// folded away by the compiler.
template <bool kTextured, BlendKind kBlend, DepthKind kDepth>
[[gnu::always_inline]] inline void FixKind(ShadeState& state) {
  state.tme = kTextured;
  if constexpr (kTextured) state.tfx = TextureFunction::kModulate;
  state.fge = false;
  state.test.ate = false;
  state.test.date = false;
  state.fbmsk = 0;
  state.fba = false;
  state.pabe = false;
  state.abe = kBlend != BlendKind::kNone;
  if constexpr (kBlend != BlendKind::kNone) {
    state.alpha.a = kBlend == BlendKind::kSubtract ? BlendColour::kZero : BlendColour::kSource;
    state.alpha.b = kBlend == BlendKind::kOver       ? BlendColour::kDestination
                    : kBlend == BlendKind::kSubtract ? BlendColour::kSource
                                                     : BlendColour::kZero;
    state.alpha.c = BlendFactor::kSourceAlpha;
    state.alpha.d = BlendColour::kDestination;
  }
  state.test.zte = kDepth != DepthKind::kOff;
  if constexpr (kDepth == DepthKind::kAlways) state.test.ztst = DepthTest::kAlways;
  if constexpr (kDepth == DepthKind::kGreaterEqual) state.test.ztst = DepthTest::kGreaterEqual;
  if constexpr (kDepth == DepthKind::kGreater) state.test.ztst = DepthTest::kGreater;
}

namespace kinds {

template <bool kTextured, BlendKind kBlend, DepthKind kDepth, typename Loop>
auto RunFixed(const ShadeState& state, const Loop& loop) {
  ShadeState fixed = state;
  FixKind<kTextured, kBlend, kDepth>(fixed);
  return loop(fixed);
}

template <bool kTextured, BlendKind kBlend, typename Loop>
auto ByDepth(const ShadeState& state, DepthKind depth, const Loop& loop) {
  switch (depth) {
    case DepthKind::kOff: return RunFixed<kTextured, kBlend, DepthKind::kOff>(state, loop);
    case DepthKind::kAlways: return RunFixed<kTextured, kBlend, DepthKind::kAlways>(state, loop);
    case DepthKind::kGreaterEqual:
      return RunFixed<kTextured, kBlend, DepthKind::kGreaterEqual>(state, loop);
    default: return RunFixed<kTextured, kBlend, DepthKind::kGreater>(state, loop);
  }
}

template <bool kTextured, typename Loop>
auto ByBlend(const ShadeState& state, const ShadeKind& kind, const Loop& loop) {
  switch (kind.blend) {
    case BlendKind::kNone: return ByDepth<kTextured, BlendKind::kNone>(state, kind.depth, loop);
    case BlendKind::kOver: return ByDepth<kTextured, BlendKind::kOver>(state, kind.depth, loop);
    case BlendKind::kAdd: return ByDepth<kTextured, BlendKind::kAdd>(state, kind.depth, loop);
    default: return ByDepth<kTextured, BlendKind::kSubtract>(state, kind.depth, loop);
  }
}

}  // namespace kinds

// `loop(state)`, with `loop` compiled for the state's kind where it has one. `loop` must be
// inlined (`[[gnu::always_inline]]`), so that the copy of the state that it gets stays in
// registers.
template <typename Loop>
auto WithShadeKind(const ShadeState& state, const Loop& loop) {
  if (const std::optional<ShadeKind> kind = ShadeKindOf(state)) {
    return kind->textured ? kinds::ByBlend<true>(state, *kind, loop)
                          : kinds::ByBlend<false>(state, *kind, loop);
  }
  const ShadeState copy = state;
  return loop(copy);
}

// `ShadePixel` on the words of local memory and a primitive's state, for a loop over its pixels.
[[gnu::always_inline]] inline bool ShadeFragment(u32* words, const ShadeState& state,
                                                 const LocalMemory& memory,
                                                 const Fragment& fragment) {
  return shading::Shade(words, state, fragment, shading::Place::Of(state, fragment),
                        shading::SampleAt{state.sampler, memory, fragment});
}

// The fragment must lie within the scissor. Returns whether the frame buffer was written.
bool ShadePixel(LocalMemory& memory, const RasterState& state, const Fragment& fragment);

// A row of fragments from left to right: the u of each, the texel that `SampleTexture` gives
// there as a packed colour, and `PixelBuffer::BitAddress` of each in the frame and, while the
// depth test is on, in the depth buffer; those buffers must have pixels.
struct SampledRow {
  std::span<const float> us;
  std::span<const u32> texels;
  std::span<const u32> frame_bits;
  std::span<const u32> depth_bits;
};

// `ShadePixel` for each fragment of the row that begins with `first`. Returns how many frame
// pixels were written.
u64 ShadeSampledRow(LocalMemory& memory, const ShadeState& state, Fragment first,
                    const SampledRow& row);

// What `ShadePixel` stores for a fragment whose result depends neither on memory nor on its place:
// the word for the frame buffer and the depth, each only where it is written.
struct ConstantPixel {
  std::optional<u32> frame;
  std::optional<u32> depth;
};

// The stores for an untextured fragment that no test or blend makes read memory; none where
// they could depend on what memory holds.
std::optional<ConstantPixel> ConstantPixelOf(const RasterState& state, const Fragment& fragment);

}  // namespace ps2host::gs
