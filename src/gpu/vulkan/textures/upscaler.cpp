/*
 * Enlarges a decoded texture and builds its mip chain on the GPU. The caller chooses a size,
 * prepares the scratch images, decodes the texture into the one it is given and then records the
 * upscale. Every pass reads one scratch image and writes the other, after which the two change
 * roles, and each finished size is copied into its level of the texture. The scratch images are
 * shared by all textures and only ever grow.
 */
#include "gpu/vulkan/textures/upscaler.h"

#include <algorithm>
#include <bit>

#include "embedded/UpscaleEdgeComp.h"
#include "embedded/UpscalePlainComp.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u32 kSmallestSide = 8;
constexpr u32 kLargestResult = 2048;
constexpr u32 kMaxLevels = 8;
constexpr u32 kSmallestScratch = 512;

// How much detail each doubling adds.
constexpr float kFirstGain = 1.0f;
constexpr float kSecondGain = 0.75f;

void CopyToLevel(VkCommandBuffer commands, GpuImage& scratch, GpuImage& texture, u32 level,
                 u32 width, u32 height) {
  TransitionImage(commands, scratch, use::kCopySource);
  const VkImageCopy copy{scratch.Level(0), {}, texture.Level(level), {}, {width, height, 1}};
  vkCmdCopyImage(commands, scratch.image, use::kCopySource.layout, texture.image,
                 use::kCopyDestination.layout, 1, &copy);
}

}  // namespace

// The result's longer side is at most 2048. A 256x64 texture with a request of 4 becomes 1024x256
// with 8 levels, and one of 1024x1024 with the same request is only doubled. Even the smallest
// result, 16x16, has 5 levels, and TextureCache tells upscaled textures by their having more than
// one.
std::optional<UpscaledSize> UpscaledSizeOf(const TextureDecode& decode) {
  const auto [shorter, longer] = std::minmax(decode.tw, decode.th);
  if (decode.upscale < 2 || shorter < kSmallestSide || longer > kLargestResult / 2) {
    return std::nullopt;
  }
  const u32 factor = decode.upscale >= 4 && longer <= kLargestResult / 4 ? 4 : 2;
  const u32 levels = std::min<u32>(std::bit_width(longer * factor), kMaxLevels);
  return {{factor, decode.tw * factor, decode.th * factor, levels}};
}

Upscaler::Upscaler(Context& context)
    : context_(context),
      sets_(context.gpu.device(), VK_SHADER_STAGE_COMPUTE_BIT,
            {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_DESCRIPTOR_TYPE_STORAGE_IMAGE}, 4),
      enlarge_(context.maker, embedded::UpscaleEdgeComp(), {sets_.layout()}),
      halve_(context.maker, embedded::UpscalePlainComp(), {sets_.layout()}) {}

GpuImage* Upscaler::Prepare(const UpscaledSize& size) {
  const Rect present = scratch_ ? scratch_->images[0]->Pixels() : Rect{};
  const Rect needed = Rect::OfSize(size.width, size.height);
  // Both images have the same size, so the first speaks for both. The union keeps either side from
  // shrinking: after 512x1024, a need for 1024x256 makes 1024x1024, and either shape then fits
  // without another change.
  if (!present.Contains(needed)) {
    const Rect grown =
        present.Union(needed).Union(Rect::OfSize(kSmallestScratch, kSmallestScratch));
    std::optional<Scratch> scratch = MakeScratch(grown.Width(), grown.Height());
    if (!scratch) return nullptr;
    // Recorded commands may still use the old images and sets, which the next line destroys. The
    // new ones exist by now, so a failure above keeps the old scratch.
    if (scratch_) context_.recorder.SubmitAndWait("upscale scratch resized");
    scratch_ = std::move(scratch);
  }
  return scratch_->images[0].get();
}

std::optional<Upscaler::Scratch> Upscaler::MakeScratch(u32 width, u32 height) {
  Scratch scratch;
  for (std::unique_ptr<GpuImage>& image : scratch.images) {
    image = context_.images.CreateImage({.width = width,
                                         .height = height,
                                         .usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                                                  VK_IMAGE_USAGE_SAMPLED_BIT |
                                                  VK_IMAGE_USAGE_STORAGE_BIT});
    if (!image) return std::nullopt;
  }
  const VkSampler sampler = context_.bindings.Sampler(kNearestClamped);
  for (size_t from = 0; from < 2; ++from) {
    scratch.sets[from] = sets_.Allocate(
        {Descriptor::Sampled(scratch.images[from]->view, sampler, use::kSampled.layout),
         Descriptor::Storage(scratch.images[1 - from]->view)});
    if (!scratch.sets[from]) return std::nullopt;
  }
  return scratch;
}

void Upscaler::Upscale(VkCommandBuffer commands, const TextureDecode& decode, GpuImage& texture) {
  // Prepare handed out image 0, so the decoded texture lies there.
  size_t current = 0;
  u32 width = decode.tw;
  u32 height = decode.th;
  const auto resize = [&](const ComputeProgram<Params>& program, const Params& params) {
    TransitionImage(commands, *scratch_->images[current], use::kSampled);
    TransitionImage(commands, *scratch_->images[1 - current], use::kStorage);
    // The scratch images may be larger than the texture. The size in use is carried along here and
    // passed to the shaders and copies.
    width = params.dst_w;
    height = params.dst_h;
    program.Dispatch(commands, {scratch_->sets[current].get()}, params, width, height);
    current = 1 - current;
  };

  // For a factor of 4, a width of 256 goes to 512 with the first gain and to 1024 with the second.
  for (float gain = kFirstGain; width < texture.width; gain = kSecondGain) {
    resize(enlarge_, {width, height, 2 * width, 2 * height, decode.wms == WrapMode::kRepeat,
                      decode.wmt == WrapMode::kRepeat, gain});
  }
  TransitionImage(commands, texture, use::kCopyDestination);
  for (u32 level = 0; level < texture.levels; ++level) {
    // Level 0 is copied as enlarged. Each later level is halved from the one before, with sides no
    // smaller than 1, which matches the extents of the texture's own levels.
    if (level != 0)
      resize(halve_, {width, height, std::max(width / 2, 1u), std::max(height / 2, 1u)});
    CopyToLevel(commands, *scratch_->images[current], texture, level, width, height);
  }
}

std::unique_ptr<Upscaler> CreateUpscalerPipelines(Context& context) {
  return Optional<Upscaler>("the texture upscaler", context);
}

}  // namespace ps2gpu::vulkan
