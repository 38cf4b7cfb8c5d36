// Makes every image of the renderer, and finds room for it when the GPU's memory runs short.
#pragma once

#include <memory>

#include "gpu/vulkan/device/vulkan_gpu.h"
#include "gpu/vulkan/renderer_options.h"
#include "gpu/vulkan/resources/gpu_image.h"

namespace ps2gpu::vulkan {

// Whoever keeps images that nothing needs.
class SpareImages {
 public:
  // Destroys them and says how many they were.
  virtual size_t ReleaseSpares() = 0;
  virtual size_t TextureCount() const = 0;

 protected:
  ~SpareImages() = default;
};

class ImageFactory {
 public:
  ImageFactory(const VulkanGpu& gpu, const RendererOptions& options);

  void SetSpares(SpareImages* spares) { spares_ = spares; }

  // Null when it cannot be made. The image must go before this object does.
  std::unique_ptr<GpuImage> CreateImage(const ImageDescription& description);

 private:
  bool CreateHandle(GpuImage& image) const;
  bool AttachMemory(GpuImage& image);
  bool CreateViews(GpuImage& image) const;
  void RelieveMemory();

  const VulkanGpu& gpu_;
  ImageMemory memory_;
  SpareImages* spares_ = nullptr;
  u64 short_period_;
  u64 none_period_;
  u64 creations_ = 0;
};

}  // namespace ps2gpu::vulkan
