// What tells one draw pipeline from another. The keys are kept in files from run to run, and the
// game brings a list of its own, so their layout is fixed. Any thread.
#pragma once

#include <bit>
#include <optional>

#include "base/types.h"

namespace ps2gpu::vulkan {

// The parts of the fragment shader that a pipeline can leave out: see draw_params.glsl. A key sets
// the bits of those that its draws do not use in `features_off`.
namespace feature {
inline constexpr u32 kTexturing = 1;
inline constexpr u32 kReplacement = 2;
inline constexpr u32 kMipmapping = 4;
inline constexpr u32 kLinear = 8;
inline constexpr u32 kExpansion = 16;
inline constexpr u32 kSourceScale = 32;
inline constexpr u32 kClampRectangles = 64;
inline constexpr u32 kFog = 128;
inline constexpr u32 kAlphaTest = 256;
inline constexpr u32 kPabe = 512;
// The shine and the fade at the scene's depth. Its bit once left out the logic pass, which a key's
// `logic` says: a key of an older list still names a pipeline that draws its own draws right.
inline constexpr u32 kEffects = 1024;
inline constexpr u32 kTarget16 = 2048;
inline constexpr u32 kAll = 4095;
// No bit of a key: the shader's, for a key with a logic pass.
inline constexpr u32 kLogic = 4096;
}  // namespace feature

// The vertex shader. The two enhanced ones go with the fragment shaders that light each pixel.
enum class VertexKind : u32 {
  kGs,
  kRoom,
  kCharacters,
  kWorld,
  kEnhancedRoom = 5,
  kEnhancedCharacters,
  kGeneric,
};

enum class LogicPass : u32 { kNone, kAnd, kOr };

// All zero is the general pipeline: every feature, every channel, no blending, one sample.
struct PipelineKey {
  u32 blend : 1 = 0;  // Fixed-function, with the GS's A, B, C and D.
  u32 blend_a : 2 = 0;
  u32 blend_b : 2 = 0;
  u32 blend_c : 2 = 0;
  u32 blend_d : 2 = 0;
  u32 channels_off : 4 = 0;
  u32 logic : 2 = 0;     // A LogicPass.
  u32 feedback : 1 = 0;  // The shader reads the destination.
  u32 features_off : 12 = 0;
  u32 vertex_kind : 3 = 0;
  u32 multisampled : 1 = 0;

  u32 Word() const { return std::bit_cast<u32>(*this); }
  // Keys of one group share their compiled shaders and differ only in fixed-function state.
  u32 ShaderGroup() const { return Word() & 0xFFFF8000; }
};

// The fragment shader's specialisation constant: the features that the key keeps. The general
// form keeps the whole shader.
inline u32 ShaderFeatures(PipelineKey key) {
  if (key.features_off == 0) return ~0u;
  const u32 kept = ~u32{key.features_off} & feature::kAll;
  return key.logic != 0 ? kept | feature::kLogic : kept;
}

inline constexpr u32 kStencilAlphaBit = 1;  // The pixel passes the destination alpha test.
inline constexpr u32 kStencilMarkBit = 2;   // The pixel reflects.

enum class StencilMode : u32 { kOff, kTestAlpha, kMark, kUnmark };

// What is dynamic state on most devices and part of the pipeline on the others.
struct PipelineStates {
  u32 depth_test : 1 = 0;
  u32 depth_write : 1 = 0;
  u32 depth_compare : 2 = 0;  // A DepthTest.
  u32 stencil : 2 = 0;        // A StencilMode.
  u32 range_per_vertex : 1 = 0;
  u32 unused : 25 = 0;

  u32 Word() const { return std::bit_cast<u32>(*this); }
};

// A key in the low word; in the high word its states plus 1, or 0 when they are dynamic.
using BakedPipelineKey = u64;

inline BakedPipelineKey Bake(PipelineKey key, PipelineStates states) {
  return (u64{states.Word()} + 1) << 32 | key.Word();
}

inline PipelineKey KeyOf(BakedPipelineKey baked) {
  return std::bit_cast<PipelineKey>(static_cast<u32>(baked));
}

inline std::optional<PipelineStates> StatesOf(BakedPipelineKey baked) {
  if (baked >> 32 == 0) return std::nullopt;
  return std::bit_cast<PipelineStates>(static_cast<u32>(baked >> 32) - 1);
}

// Where the shader blends, the equation is no part of the pipeline, and all share one.
inline BakedPipelineKey Canonical(BakedPipelineKey baked) {
  const PipelineKey equation{.blend = 1, .blend_a = 3, .blend_b = 3, .blend_c = 3, .blend_d = 3};
  return KeyOf(baked).feedback ? baked & ~u64{equation.Word()} : baked;
}

// The same pipeline with every feature compiled in.
inline BakedPipelineKey GeneralForm(BakedPipelineKey baked) {
  return baked & ~u64{PipelineKey{.features_off = feature::kAll}.Word()};
}

}  // namespace ps2gpu::vulkan
