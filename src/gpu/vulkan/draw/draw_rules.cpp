#include "gpu/vulkan/draw/draw_rules.h"

namespace ps2gpu::vulkan {
namespace {

using enum BlendColour;

constexpr u32 kOne = 128;
constexpr u32 kAlphaBits = 0xFF000000;
constexpr u32 kColourBits = 0x00FFFFFF;
constexpr u32 kMissingIn16 = 0x7F070707;

bool HasTarget24(const DrawState& state) { return state.psm == 0x01 || state.psm == 0x31; }

// The bits of a pixel that the target's format does not have.
u32 MissingBits(const DrawState& state) {
  return HasTarget16(state) ? kMissingIn16 : HasTarget24(state) ? kAlphaBits : 0;
}

// One bit for each channel of which every bit is set.
u32 FullChannels(u32 bits) {
  u32 channels = 0;
  for (u32 i = 0; i < 4; ++i) channels |= u32{(bits >> 8 * i & 0xFF) == 0xFF} << i;
  return channels;
}

// Whether, among `bits`, the frame mask divides a channel, which a colour write mask cannot do.
bool MasksPartly(const DrawState& state, u32 bits = ~0u) {
  const u32 ignored = MissingBits(state) | ~bits;
  return (FullChannels(state.fbmsk | ignored) | FullChannels(~state.fbmsk | ignored)) != 0xF;
}

bool LeavesSource(const BlendEquation& e) {
  if (e.a == e.b) return e.d == kSource;
  return e.a == kSource && e.b == kZero && e.c == BlendFactor::kFixed && e.fix == kOne &&
         e.d == kZero;
}

// Logic operations take the blender's place, so they serve only draws that do not blend. Blended
// triangles under a mask that divides alpha alone are too common to copy the target for.
bool ShaderMustMask(const DrawState& state, DrawSupport support) {
  if (!MasksPartly(state)) return false;
  if (!support.logic_ops) return true;
  return !LeavesSource(BlendOf(state)) && (state.sprite || MasksPartly(state, kColourBits));
}

bool ShaderMustBlend(const DrawState& state, DrawSupport support) {
  if (!state.abe) return false;
  if (HasTarget16(state)) return SplitBlendOf(state, support) == SplitBlend::kNone;
  const BlendEquation e = BlendOf(state);
  if (e.a == e.b) return false;
  if (e.a == e.d && e.a != kZero) return true;  // The blender has no factor 1 + C.
  // The blender reads a stored alpha of 128 as a half, which only large triangle scenes put up
  // with.
  if (e.c == BlendFactor::kDestinationAlpha) return state.fbw < 3 || state.sprite;
  return !support.dual_source || (e.c == BlendFactor::kFixed && e.fix > kOne);
}

PipelineKey BlendKey(const BlendEquation& e) {
  return {.blend = 1,
          .blend_a = static_cast<u32>(e.a),
          .blend_b = static_cast<u32>(e.b),
          .blend_c = static_cast<u32>(e.c),
          .blend_d = static_cast<u32>(e.d)};
}

PipelineKey BlendKey(const DrawState& state, DrawSupport support) {
  switch (SplitBlendOf(state, support)) {
    case SplitBlend::kReplace: return {};
    case SplitBlend::kAdd: return BlendKey({.a = kSource, .b = kZero, .d = kDestination});
    case SplitBlend::kSubtract: return BlendKey({.a = kZero, .b = kSource, .d = kDestination});
    case SplitBlend::kNone: break;
  }
  return state.abe ? BlendKey(BlendOf(state)) : PipelineKey{};
}

}  // namespace

bool HasTarget16(const DrawState& state) {
  return state.psm == 0x02 || state.psm == 0x0A || state.psm == 0x32 || state.psm == 0x3A;
}

BlendEquation BlendOf(const DrawState& state) {
  if (!state.abe) return {};
  BlendEquation e{state.blend_a, state.blend_b, state.blend_c, state.blend_d, state.fix};
  if (e.c == BlendFactor::kDestinationAlpha && HasTarget24(state)) {
    e.c = BlendFactor::kFixed;  // A frame without alpha reads as opaque.
    e.fix = kOne;
  }
  return e;
}

SplitBlend SplitBlendOf(const DrawState& state, DrawSupport support) {
  const BlendEquation e = BlendOf(state);
  if (!state.abe || !support.dual_source || !HasTarget16(state)) return SplitBlend::kNone;
  if (e.c == BlendFactor::kDestinationAlpha) return SplitBlend::kNone;

  if (e.a != kDestination && e.b != kDestination) {
    if (e.d != kDestination) return SplitBlend::kReplace;
    return e.a == kZero && e.b == kSource ? SplitBlend::kSubtract : SplitBlend::kAdd;
  }
  // With a factor of one, the destination cancels out or stands alone.
  if (e.c != BlendFactor::kFixed || e.fix != kOne) return SplitBlend::kNone;
  if (e.a != kDestination) return e.d == kDestination ? SplitBlend::kReplace : SplitBlend::kNone;
  if (e.b == kDestination || e.d == kDestination) return SplitBlend::kNone;
  return e.b == kSource && e.d == kZero ? SplitBlend::kSubtract : SplitBlend::kAdd;
}

bool SamplesOwnTarget(const DrawState& state) {
  return state.textured && state.from_target && state.src_fbp == state.fbp &&
         state.src_fbw == state.fbw;
}

bool NeedsShaderBlend(const DrawState& state, DrawSupport support) {
  return ShaderMustMask(state, support) || ShaderMustBlend(state, support);
}

bool NeedsTwoAlphaPasses(const DrawState& state) {
  if (!state.ate || state.atst == AlphaTest::kAlways || state.afail == AlphaFail::kKeep)
    return false;
  return state.afail == AlphaFail::kRgbOnly || (state.zte && state.zwrite);
}

DrawPlan::DrawPlan(const DrawState& state, DrawSupport support)
    : shader_blend_(NeedsShaderBlend(state, support)) {
  const bool depth_write = state.zte && state.zwrite;
  const u32 kept = state.fbmsk | MissingBits(state);
  const bool tested = state.ate && state.atst != AlphaTest::kAlways;
  const bool all_alike = !tested || (state.afail == AlphaFail::kFrameOnly && !depth_write);
  AddShare(state, support, all_alike ? AlphaShare::kAll : AlphaShare::kPassing, depth_write, kept);
  if (!NeedsTwoAlphaPasses(state)) return;

  const bool depth_only = state.afail == AlphaFail::kDepthOnly;
  const u32 also_kept = depth_only ? ~0u : state.afail == AlphaFail::kRgbOnly ? kAlphaBits : 0;
  AddShare(state, support, AlphaShare::kFailing, depth_only, kept | also_kept);
}

void DrawPlan::AddShare(const DrawState& state, DrawSupport support, AlphaShare alpha,
                        bool depth_write, u32 kept_bits) {
  const bool partly = MasksPartly(state);
  const auto add = [&](PabeShare pabe, PipelineKey key, bool writes_depth) {
    key.channels_off = FullChannels(kept_bits);
    steps_[size_++] = {alpha, pabe, writes_depth, kept_bits, key};
  };

  if (partly && !shader_blend_ && LeavesSource(BlendOf(state))) {
    // Depth is written last, so that the same pixels pass its test both times.
    add(PabeShare::kAll, {.logic = static_cast<u32>(LogicPass::kAnd)}, false);
    add(PabeShare::kAll, {.logic = static_cast<u32>(LogicPass::kOr)}, depth_write);
    return;
  }
  PipelineKey key = BlendKey(state, support);
  key.feedback = shader_blend_;
  if (state.abe && state.pabe) {
    add(PabeShare::kBlended, key, depth_write);
    add(PabeShare::kUnblended, {.feedback = shader_blend_ && partly}, depth_write);
  } else {
    add(PabeShare::kAll, key, depth_write);
  }
}

}  // namespace ps2gpu::vulkan
