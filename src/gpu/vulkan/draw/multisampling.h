// MSAA. A multisampled pass draws into the companions of a target and its depth buffer and resolves
// into the two, so that everything else only ever sees single-sampled images. When something else
// has written those, the companions are loaded from them first.
#pragma once

#include <array>
#include <map>
#include <memory>

#include "gpu/vulkan/context.h"

namespace ps2gpu::vulkan {

class Multisampling {
 public:
  explicit Multisampling(Context& context) : context_(context) {}

  u32 samples() const { return loader_ ? loader_->samples : 1; }
  // The count that the setting now asks for, if that is another than the one in use.
  std::optional<u32> TakeRequestedSamples();
  // With the GPU idle and all companions destroyed. A failure turns multisampling off.
  void SetSamples(u32 samples);
  // Before the image is destroyed, with the GPU done with it: the sets that load from it go.
  void ForgetImage(const GpuImage& image);

  // Whether the two can be drawn multisampled; makes their companions.
  bool MsaaReady(GpuImage& target, GpuImage& depth);
  // Outside a pass: makes all four images ready to be the attachments of a multisampled one.
  void PrepareAttachments(GpuImage& target, GpuImage& depth, const Rect& area);

 private:
  struct Loader {
    Loader(Context& context, u32 samples);

    u32 samples;
    OwnedPipelineLayout layout;
    OwnedPipeline both, colour_only, depth_only;
    std::map<std::pair<const GpuImage*, const GpuImage*>, DescriptorSet> sets;
  };

  bool EnsureMsaaImage(GpuImage& image, VkImageUsageFlags usage);
  VkDescriptorSet LoadSet(const GpuImage& target, const GpuImage& depth);
  void Load(GpuImage& target, GpuImage& depth, const Rect& area, bool stencil_is_new);

  Context& context_;
  u32 requested_ = 1;
  std::unique_ptr<Loader> loader_;
};

}  // namespace ps2gpu::vulkan
