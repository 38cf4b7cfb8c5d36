/*
 * Turns a texture in GS memory into a sampled image with compute shaders. Each decode first tries
 * the upscaler, which goes through a scratch image, and falls back to a plain decode that stacks
 * the mip levels in one image. Both ways get their image and command buffer from the same
 * preparation, which keeps draws of a deferred pass from seeing the new contents too early, and
 * both end by making the image ready for sampling. Where the shader that writes images cannot be
 * used, the plain way goes through a linear buffer and a copy.
 */
#include "gpu/vulkan/textures/texture_decoder.h"

#include <algorithm>

#include "embedded/MipLevelComp.h"
#include "embedded/TextureDecodeImageComp.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"
#include "gpu/vulkan/recording/uploads.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u32 kMaxLevels = 7;

// Lays the levels out from top to bottom by adding up their heights. A 64x64 texture with three
// levels gets rows 0, 64 and 96, and so needs an image 112 rows high. Sides stop at 1 when the
// shift would reach 0. Generated levels use only the size and row from here, not the address.
std::vector<DecodeParams> DescribeLevels(const TextureDecode& decode, u32 count) {
  std::vector<DecodeParams> levels;
  u32 row = 0;
  for (u32 n = 0; n < count; ++n) {
    levels.push_back({.tbp = n == 0 ? decode.tbp : decode.mip_tbp[n - 1],
                      .tbw = n == 0 ? decode.tbw : decode.mip_tbw[n - 1],
                      .psm = decode.psm,
                      .tw = std::max(decode.tw >> n, 1u),
                      .th = std::max(decode.th >> n, 1u),
                      .wms = decode.wms,
                      .wmt = decode.wmt,
                      .minu = decode.minu >> n,
                      .maxu = decode.maxu >> n,
                      .minv = decode.minv >> n,
                      .maxv = decode.maxv >> n,
                      .texa_lo = decode.texa_lo,
                      .ta1 = decode.ta1,
                      .csa = decode.csa,
                      .row0 = row});
    row += levels.back().th;
  }
  return levels;
}

}  // namespace

TextureDecoder::TextureDecoder(Context& context, GsMemory& memory, TextureCache& textures)
    : context_(context), memory_(memory), textures_(textures) {
  const auto sets = {context.bindings.gs_memory.layout(), context.bindings.storage_image.layout()};
  to_image_ = Optional<ComputeProgram<DecodeParams>>("decoding into images", context.maker,
                                                     embedded::TextureDecodeImageComp(), sets);
  // The programs below are made only when this one exists, so a present upscaler or mip program
  // implies that DecodeIntoImage can run.
  if (!to_image_) return;
  mip_level_ = Optional<ComputeProgram<MipParams>>("generated mip levels", context.maker,
                                                   embedded::MipLevelComp(), sets);
  upscaler_ = CreateUpscalerPipelines(context);
}

void TextureDecoder::DecodeTexture(u64 key, const TextureDecode& decode) {
  // The palette must be in the GPU's CLUT before either decode reads it.
  if (decode.palette) memory_.UploadClut(decode.palette, ~0u);
  if (!DecodeUpscaled(key, decode)) DecodePlain(key, decode);
}

bool TextureDecoder::DecodeUpscaled(u64 key, const TextureDecode& decode) {
  const std::optional<UpscaledSize> size = upscaler_ ? UpscaledSizeOf(decode) : std::nullopt;
  // Growing the scratch images can submit and wait, so this comes before a command buffer is taken
  // for the texture. A failure up to there leaves the texture untouched for the plain decode.
  GpuImage* scratch = size ? upscaler_->Prepare(*size) : nullptr;
  if (!scratch || !context_.bindings.ComputeSet(*scratch)) return false;
  const Destination texture = Prepare(key, size->width, size->height, size->levels);
  if (!texture.image) return false;

  DecodeIntoImage(texture.commands, *scratch, DescribeLevels(decode, 1).front());
  upscaler_->Upscale(texture.commands, decode, *texture.image);
  Finish(texture);
  return true;
}

void TextureDecoder::DecodePlain(u64 key, const TextureDecode& decode) {
  const u32 stored = std::clamp(decode.levels, 1u, kMaxLevels);
  // Levels are generated only for a texture that has a single stored one. With 1 stored and 4 to
  // generate, level 0 is decoded and levels 1 to 3 are made from the level above, which is why the
  // loop must go in order.
  const u32 generated =
      stored == 1 && mip_level_ ? std::min(decode.generated_levels, kMaxLevels) : 1;
  const std::vector<DecodeParams> levels = DescribeLevels(decode, std::max(stored, generated));
  const Destination texture = Prepare(key, levels[0].tw, levels.back().row0 + levels.back().th, 1);
  if (!texture.image) return;

  const bool into_image = to_image_ && context_.bindings.ComputeSet(*texture.image);
  for (size_t n = 0; n < levels.size(); ++n) {
    if (n >= stored) {
      if (into_image) GenerateLevel(texture.commands, *texture.image, levels[n - 1], levels[n]);
    } else if (into_image) {
      DecodeIntoImage(texture.commands, *texture.image, levels[n]);
    } else {
      DecodeByLinearBuffer(texture.commands, *texture.image, levels[n]);
    }
  }
  Finish(texture);
}

// Beside a deferred pass a decode runs before all of the pass's draws, also those recorded earlier.
// If they sample the texture, it moves to another image; failing that, the pass must end.
TextureDecoder::Destination TextureDecoder::Prepare(u64 key, u32 width, u32 height, u32 levels) {
  Recorder& recorder = context_.recorder;
  GpuImage* image = textures_.FindOrMakeTexture(key, width, height, levels);
  if (!image) return {};
  // Asked only now, because FindOrMakeTexture may just have supplied a different image.
  if (recorder.DeferredPassSamples(*image)) {
    GpuImage* renamed = textures_.Rename(key);
    if (!renamed) return {image, recorder.Commands()};
    image = renamed;
  }
  return {image, recorder.CommandsBesidePass()};
}

void TextureDecoder::DecodeIntoImage(VkCommandBuffer commands, GpuImage& image,
                                     const DecodeParams& level) {
  TransitionImage(commands, image, use::kStorage);
  to_image_->Dispatch(commands, {memory_.set(), context_.bindings.ComputeSet(image)}, level,
                      level.tw, level.th);
}

void TextureDecoder::DecodeByLinearBuffer(VkCommandBuffer commands, GpuImage& image,
                                          const DecodeParams& level) {
  const Rect rows = Rect::Of(0, level.row0, level.tw, level.row0 + level.th);
  // The buffer holds 4 bytes a texel, so a 256x256 level needs 262144. A level that does not fit
  // is dropped alone, and the others still go ahead.
  if (rows.Area() * 4 > GsMemory::kLinearBytes) {
    return ReportDropped("a texture", "room in the linear buffer");
  }
  const VkBuffer linear = memory_.DecodeToLinear(commands, level);
  FullBarrier(commands);
  CopyToImage(commands, linear, 0, image, 0, rows);
  context_.recorder.MarkGpuZone(GpuZone::kImageAndLinear);
  // The copy must have read the buffer before a later level is decoded into it.
  FullBarrier(commands);
}

void TextureDecoder::GenerateLevel(VkCommandBuffer commands, GpuImage& image,
                                   const DecodeParams& above, const DecodeParams& level) {
  TransitionImage(commands, image, use::kStorage);
  mip_level_->Dispatch(commands, {memory_.set(), context_.bindings.ComputeSet(image)},
                       {level.tw, level.th, above.row0, level.row0, above.tw, above.th}, level.tw,
                       level.th);
}

void TextureDecoder::Finish(const Destination& destination) {
  context_.recorder.MarkGpuZone(GpuZone::kDecodes);
  TransitionImage(destination.commands, *destination.image, use::kSampled);
}

}  // namespace ps2gpu::vulkan
