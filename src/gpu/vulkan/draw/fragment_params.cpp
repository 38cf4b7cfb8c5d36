/*
 * Turns a batch's draw state and textures into the fragment shader's push constants, and those
 * into a mask of the shader parts they call for. DescribeBatch fills what the steps of a batch
 * share, and DescribeStep then sets the few fields that differ between them. FeaturesUsed looks
 * only at the finished parameters, so it has to run after both: the pabe it tests comes from the
 * step.
 */
#include "gpu/vulkan/draw/fragment_params.h"

namespace ps2gpu::vulkan {
namespace {

// FilteringOf: as the GS asks, nearest, bilinear, trilinear or anisotropic.
constexpr u32 kFilteringBilinear = 2;
constexpr u32 kFilteringAnisotropic = 3;

void DescribeTexture(const DrawState& state, const SampledImage& texture, FragmentParams& params) {
  const GpuImage& image = *texture.image;
  params.textured = 1;
  params.tfx = state.tfx;
  params.tcc = state.tcc;
  // The linear flag lands in kLinearBit. The mip value is or'ed in unshifted, so it has to carry
  // kMipmappedBit itself, and a texture that comes from a target gets none of it.
  params.bilinear = u32{state.linear} | (state.from_target ? 0 : state.mip);
  params.wms = state.wms;
  params.wmt = state.wmt;
  params.minu = state.minu;
  params.maxu = state.maxu;
  params.minv = state.minv;
  params.maxv = state.maxv;
  params.tw = state.tex_width;
  params.th = state.tex_height;
  // With ta0 0, ta1 0x80 and aem set, this gives 0x18000.
  params.texa = state.ta0 | state.ta1 << 8 | u32{state.aem} << 16;
  // Width sits in the low 16 bits and height above it, so 640x448 becomes 0x01C00280.
  params.image_size = image.Extent().width | image.Extent().height << 16;
  params.scale = image.scale;
  if (state.from_target) params.tex_format = {.texel_class = static_cast<u32>(state.tex_format)};
  // This comes second and overwrites the whole word, so a replaced texture has texel class 0 and
  // does not ask for kExpansion.
  if (texture.replaced) params.tex_format = {.replaced = 1, .last_level = image.levels - 1};
}

// A replaced image is also filtered where the setting asks for it, and on an upscaled target where
// a sprite is kept crisp (replaced_sampling.glsl).
bool FiltersReplacedImage(const FragmentParams& params) {
  const u32 filtering = params.blend_ops.filtering;
  return filtering == kFilteringBilinear || filtering == kFilteringAnisotropic ||
         params.blend_ops.target_scale > 1;
}

u32 TextureFeaturesUsed(const FragmentParams& params) {
  u32 used = feature::kTexturing;
  if (params.tex_format.replaced) used |= feature::kReplacement;
  if (params.tex_format.replaced && FiltersReplacedImage(params)) used |= feature::kLinear;
  if (params.bilinear & FragmentParams::kMipmappedBit)
    used |= feature::kMipmapping | feature::kLinear;
  if (params.bilinear & FragmentParams::kLinearBit) used |= feature::kLinear;
  if (params.tex_format.texel_class != 0) used |= feature::kExpansion;
  if (params.scale > 1) used |= feature::kSourceScale;
  // The scale was stored as 0 unless the batch is textured and upscaled, so this needs no further
  // test.
  if (params.blend_ops.target_scale > 1) used |= feature::kClampRectangles;
  return used;
}

}  // namespace

FragmentParams DescribeBatch(const DrawState& state, DrawSupport support,
                             const BatchTextures& textures, u32 target_scale) {
  const BlendEquation blend = BlendOf(state);
  // Fields not named here start at zero, which means untextured, and for pabe means kAll.
  FragmentParams params{
      .atst = state.ate ? state.atst : AlphaTest::kAlways,
      .aref = state.aref,
      .fix_factor = blend.c == BlendFactor::kFixed,
      .fix = blend.fix,
      .fge = state.fge,
      .fogcol = state.fogcol,
      .blend_ops = {.a = static_cast<u32>(blend.a),
                    .b = static_cast<u32>(blend.b),
                    .c = static_cast<u32>(blend.c),
                    .d = static_cast<u32>(blend.d),
                    .target_scale = state.textured && target_scale > 1 ? target_scale : 0,
                    .target16 = HasTarget16(state),
                    .split_blend = static_cast<u32>(SplitBlendOf(state, support)),
                    .shine = (state.flags & draw_flags::kShine) != 0,
                    .modern_sampling = (state.flags & draw_flags::kModernSampling) != 0,
                    .scene_depth = textures.second == BatchTextures::Second::kSceneDepth,
                    .anisotropy = AnisotropyOf(state),
                    .filtering = FilteringOf(state),
                    .detail_map = textures.second == BatchTextures::Second::kDetailMap}};
  if (textures.texture.image) DescribeTexture(state, textures.texture, params);
  return params;
}

// Overwrites the same four fields each time, so one set of parameters can serve step after step.
void DescribeStep(const DrawStep& step, FragmentParams& params) {
  params.afail = step.alpha;
  params.pabe = step.pabe;
  params.logic = step.key.logic;
  params.keep = step.keep;
}

u32 FeaturesUsed(const FragmentParams& params) {
  u32 used = params.textured ? TextureFeaturesUsed(params) : 0;
  if (params.fge) used |= feature::kFog;
  if (params.atst != AlphaTest::kAlways) used |= feature::kAlphaTest;
  if (params.pabe != PabeShare::kAll) used |= feature::kPabe;
  if (params.blend_ops.shine || params.blend_ops.scene_depth) used |= feature::kEffects;
  if (params.blend_ops.target16) used |= feature::kTarget16;
  return used;
}

}  // namespace ps2gpu::vulkan
