// The two ways from the CPU's memory to a picture on the GPU. Each has one staging buffer, so the
// GPU must be done with the previous picture before Record. For the thread that presents.
#pragma once

#include <volk.h>

#include <array>

#include "gpu/display/picture.h"
#include "gpu/display/vulkan/compute_pass.h"
#include "gpu/display/vulkan/images.h"

namespace ps2gpu {

class PictureUpload {
 public:
  explicit PictureUpload(DisplayDevice& device) : device_(device) {}

  // Makes or keeps the resources for this size.
  bool Prepare(Size size);
  SourceImage Record(VkCommandBuffer commands, const u32* pixels);

 private:
  DisplayDevice& device_;
  StagingBuffer staging_;
  DeviceImage image_;
};

// Uploads the three planes of a movie frame and converts them to RGBA.
class VideoUpload {
 public:
  explicit VideoUpload(DisplayDevice& device) : device_(device) {}

  // After one failure it answers false for good, and movies are converted on the CPU.
  bool Prepare(const VideoFrame& frame);
  SourceImage Record(VkCommandBuffer commands, const VideoFrame& frame, bool nearest_chroma);

 private:
  bool Build(const VideoFrame& frame);
  bool CreateVideoPlane(DeviceImage& image, VkFormat format, VkImageUsageFlags usage, Size size);
  // The images and the staging buffer; the pass stays for the next size. The GPU must be done.
  void ReleaseVideoResources();

  DisplayDevice& device_;
  ComputePass pass_;
  StagingBuffer staging_;
  std::array<DeviceImage, 3> planes_;
  DeviceImage rgba_;
  bool failed_ = false;
};

}  // namespace ps2gpu
