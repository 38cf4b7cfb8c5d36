/*
 * Runs one of three smoothing methods over the picture as compute work, or hands the source back
 * unchanged. Each method is prepared first, which may create images, and then recorded into the
 * caller's command buffer. SMAA takes three steps: it finds edges, turns them into weights and
 * blends by these. It reads and writes the images of filter_, so filter_ has to be prepared before
 * it, and its descriptor sets are bound again whenever filter_ has been rebuilt.
 */
#include "gpu/display/vulkan/antialiasing.h"

#include <AreaTex.h>
#include <SearchTex.h>

#include <algorithm>

#include "embedded/FxaaShader.h"
#include "embedded/SmaaBlendShader.h"
#include "embedded/SmaaEdgesShader.h"
#include "embedded/SmaaWeightsShader.h"
#include "embedded/SupersampleShader.h"

namespace ps2gpu {
namespace {

// The values are positions in the shader list of FilterDescription.
enum : u32 { kFxaaPipeline, kResolvePipeline };
// Each SMAA step has a pipeline and a descriptor set of this number.
enum : u32 { kFindEdges, kWeighEdges, kBlend, kSmaaSteps };

struct FilterConstants {
  float texel_width;
  float texel_height;
  Size output;
};

// Pushed as they lie here, in the order that SMAA expects of its metrics. For 1600 by 800 they are
// 0.000625, 0.00125, 1600 and 800.
struct Metrics {
  float texel_width;
  float texel_height;
  float width;
  float height;
};

constexpr ResourceNames kSmaaImageNames{"vkCreateImage (SMAA)", "vkAllocateMemory (SMAA)",
                                        "vkCreateImageView (SMAA)"};

PassDescription FilterDescription() {
  return {.names = {{"vkCreateImage (FXAA)", "vkAllocateMemory (FXAA)", "vkCreateImageView (FXAA)"},
                    "vkCreateSampler (FXAA)",
                    "FXAA set layout",
                    "FXAA descriptor pool",
                    "FXAA descriptor set",
                    "FXAA pipeline layout",
                    "anti-aliasing shader",
                    "anti-aliasing pipeline"},
          .shaders = {embedded::FxaaShader(), embedded::SupersampleShader()},
          .sampled_images = 1,
          .push_bytes = sizeof(FilterConstants)};
}

// Its own sampler is for the search table, whose entries must not be mixed.
PassDescription SmaaDescription() {
  return {.names = {kSmaaImageNames, "vkCreateSampler (SMAA)", "SMAA set layout",
                    "SMAA descriptor pool", "SMAA descriptor sets", "SMAA pipeline layout",
                    "SMAA shader", "SMAA pipeline"},
          .shaders = {embedded::SmaaEdgesShader(), embedded::SmaaWeightsShader(),
                      embedded::SmaaBlendShader()},
          .sampled_images = 3,
          .push_bytes = sizeof(Metrics),
          .sets = kSmaaSteps,
          .filter = VK_FILTER_NEAREST};
}

Metrics MetricsOf(Size size) {
  const auto width = static_cast<float>(size.width);
  const auto height = static_cast<float>(size.height);
  return {1 / width, 1 / height, width, height};
}

}  // namespace

AntialiasingPasses::AntialiasingPasses(DisplayDevice& device)
    : device_(device), filter_(device, FilterDescription()) {}

SourceImage AntialiasingPasses::Apply(VkCommandBuffer commands, Antialiasing mode,
                                      SourceImage source, Size shown) {
  if (mode == Antialiasing::kFxaa && PrepareAntialiasing(source.size, source.size)) {
    return RunAntialiasing(commands, source, kFxaaPipeline);
  }
  // A source that already fits has nothing to resolve. One of 3840 by 2160 shown at 1920 by 1080
  // does not fit, so it is brought down to that size.
  if (mode == Antialiasing::kSupersampling && !source.size.FitsIn(shown) &&
      PrepareAntialiasing(source.size, shown)) {
    return RunAntialiasing(commands, source, kResolvePipeline);
  }
  // The order matters: PrepareSmaa takes the size and the build number from what
  // PrepareAntialiasing has just set up.
  if (mode == Antialiasing::kSmaa && PrepareAntialiasing(source.size, source.size) &&
      PrepareSmaa(commands)) {
    return RunSmaa(commands, source);
  }
  return source;
}

bool AntialiasingPasses::PrepareAntialiasing(Size source, Size output) {
  return filter_.Prepare(source, output, VK_FORMAT_R8G8B8A8_UNORM);
}

SourceImage AntialiasingPasses::RunAntialiasing(VkCommandBuffer commands, SourceImage source,
                                                u32 pipeline) {
  const Metrics metrics = MetricsOf(source.size);
  return filter_.Run(
      commands, source, pipeline,
      FilterConstants{metrics.texel_width, metrics.texel_height, filter_.output().size()});
}

bool AntialiasingPasses::PrepareSmaa(VkCommandBuffer commands) {
  // Binding is needed once for each build of filter_, as the sets name its images. A failure is
  // final for this object, so a device that cannot do it is not asked again every frame.
  if (smaa_failed_ || smaa_bound_to_build_ == filter_.builds()) return !smaa_failed_;
  // Earlier frames may still be using the images and descriptor sets that are replaced below.
  WaitDeviceIdle(device_);
  const auto create = [&](DeviceImage& image) {
    return image.Create(device_, kSmaaImageNames, VK_FORMAT_R8G8B8A8_UNORM, filter_.input().size(),
                        VK_IMAGE_USAGE_STORAGE_BIT | VK_IMAGE_USAGE_SAMPLED_BIT);
  };
  smaa_failed_ = !smaa_.Create(device_, SmaaDescription()) || !create(edges_) ||
                 !create(weights_) || !LoadSmaaTables(commands);
  if (smaa_failed_) return false;

  // A binding that a step does not read gets the picture, so that every set is complete.
  const ComputePass& linear = filter_.pass();
  const VkDescriptorImageInfo picture = linear.Sampled(filter_.input());
  smaa_.Bind(kFindEdges, {{picture, picture, picture}}, edges_);
  // The edges are read through the linear sampler, as SMAA gathers several of them with one fetch
  // between texels. The search table needs the nearest one.
  smaa_.Bind(kWeighEdges,
             {{linear.Sampled(edges_), linear.Sampled(area_table_), smaa_.Sampled(search_table_)}},
             weights_);
  smaa_.Bind(kBlend, {{picture, linear.Sampled(weights_), picture}}, filter_.output());
  smaa_bound_to_build_ = filter_.builds();
  return true;
}

bool AntialiasingPasses::LoadSmaaTables(VkCommandBuffer commands) {
  // The staging buffer is created last, so its having bytes means that the tables were made too.
  // They do not depend on the picture's size and outlive its changes.
  if (!smaa_tables_.bytes().empty()) return true;
  constexpr VkImageUsageFlags kUsage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  if (!area_table_.Create(device_, kSmaaImageNames, VK_FORMAT_R8G8_UNORM,
                          {AREATEX_WIDTH, AREATEX_HEIGHT}, kUsage) ||
      !search_table_.Create(device_, kSmaaImageNames, VK_FORMAT_R8_UNORM,
                            {SEARCHTEX_WIDTH, SEARCHTEX_HEIGHT}, kUsage) ||
      !smaa_tables_.Create(device_,
                           {"SMAA staging buffer", "SMAA staging memory", "SMAA staging map"},
                           sizeof areaTexBytes + sizeof searchTexBytes)) {
    return false;
  }
  // The inner copy returns where the area table ends, and the search table starts there. That is
  // the offset given to the second upload.
  std::ranges::copy(searchTexBytes,
                    std::ranges::copy(areaTexBytes, smaa_tables_.bytes().data()).out);
  UploadImage(commands, smaa_tables_, 0, area_table_, image_use::kSampled);
  UploadImage(commands, smaa_tables_, sizeof areaTexBytes, search_table_, image_use::kSampled);
  return true;
}

SourceImage AntialiasingPasses::RunSmaa(VkCommandBuffer commands, SourceImage source) {
  const auto run = [&](u32 step) {
    smaa_.Dispatch(commands, step, step, MetricsOf(source.size), source.size);
  };
  const auto run_into = [&](u32 step, const DeviceImage& image) {
    // The old contents can go, as the step covers the whole image. The second transition makes its
    // writes visible to the step that samples them.
    Transition(commands, image, image_use::kDiscarded, image_use::kStored);
    run(step);
    Transition(commands, image, image_use::kStored, image_use::kSampled);
  };
  // Begin comes first because the steps read filter_.input(), not `source`. The blend writes
  // filter_.output(), so it runs without the transitions of run_into.
  filter_.Begin(commands, source);
  run_into(kFindEdges, edges_);
  run_into(kWeighEdges, weights_);
  run(kBlend);
  return filter_.Finish(commands);
}

}  // namespace ps2gpu
