/*
 * Brings pictures and movie frames into GPU images that the presenter can copy from. A picture
 * goes through a mapped staging buffer straight into one image; a movie frame's planes go through
 * a shared staging buffer into three images, which a compute pass turns into one RGBA image.
 * Prepare has to succeed for the size at hand before Record writes to the staging memory and
 * records the commands.
 */
#include "gpu/display/vulkan/uploads.h"

#include <cstring>

#include "embedded/VideoYuvShader.h"

namespace ps2gpu {
namespace {

// The shader's push constants. VideoDescription declares their size, so the pipeline layout
// follows any change made here; the shader has to be changed along with it.
struct VideoConstants {
  Size size;
  u32 nearest_chroma;
  u32 pad;
};

PassDescription VideoDescription() {
  return {.names = {{"vkCreateImage (video YUV)", "vkAllocateMemory (video YUV img)",
                     "vkCreateImageView (video YUV)"},
                    "vkCreateSampler (video YUV)",
                    "video YUV set layout",
                    "video YUV descriptor pool",
                    "video YUV descriptor set",
                    "video YUV pipeline layout",
                    "video YUV shader",
                    "video YUV pipeline"},
          .shaders = {embedded::VideoYuvShader()},
          .sampled_images = 3,
          .push_bytes = sizeof(VideoConstants)};
}

// Drops the padding at the row ends. With a width of 320 and a pitch of 384, row 1 is read at byte
// 384 and written at byte 320.
void PackPlane(const VideoFrame::Plane& plane, u8* out) {
  const auto width = static_cast<size_t>(plane.size.width);
  if (plane.pitch == width) {
    std::memcpy(out, plane.samples, plane.size.area());
    return;
  }
  for (size_t y = 0; y < static_cast<size_t>(plane.size.height); ++y) {
    std::memcpy(out + y * width, plane.samples + y * plane.pitch, width);
  }
}

}  // namespace

bool PictureUpload::Prepare(Size size) {
  // The image's size says nothing about the staging buffer, which is created separately, so both
  // are tested.
  if (size == image_.size() && !staging_.bytes().empty()) return true;
  // Earlier commands may still use the old buffer and image, which are about to be replaced.
  WaitDeviceIdle(device_);
  return staging_.Create(device_,
                         {"vkCreateBuffer", "vkAllocateMemory (staging)", "vkMapMemory (staging)"},
                         size.area() * sizeof(u32)) &&
         image_.Create(device_, {"vkCreateImage", "vkAllocateMemory (picture)"},
                       VK_FORMAT_B8G8R8A8_UNORM, size,
                       VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT);
}

SourceImage PictureUpload::Record(VkCommandBuffer commands, const u32* pixels) {
  // The length comes from the staging buffer, so `pixels` must hold the whole prepared size
  // without row padding: 640 by 448 takes 1,146,880 bytes.
  std::memcpy(staging_.bytes().data(), pixels, staging_.bytes().size());
  UploadImage(commands, staging_, 0, image_, image_use::kCopyFrom);
  return {image_, image_.size()};
}

bool VideoUpload::Prepare(const VideoFrame& frame) {
  if (!failed_ && frame.size() != rgba_.size()) failed_ = !Build(frame);
  return !failed_;
}

bool VideoUpload::Build(const VideoFrame& frame) {
  if (!pass_.Create(device_, VideoDescription())) return false;
  WaitDeviceIdle(device_);
  ReleaseVideoResources();

  size_t bytes = 0;
  // The planes lie back to back. A 640 by 480 frame with chroma halved both ways needs 307,200 +
  // 76,800 + 76,800 = 460,800 bytes.
  for (const VideoFrame::Plane& plane : frame.planes) bytes += plane.size.area();
  constexpr ResourceNames kStagingNames{"vkCreateBuffer (video YUV)",
                                        "vkAllocateMemory (video YUV)", "vkMapMemory (video YUV)"};
  bool made = staging_.Create(device_, kStagingNames, bytes);
  std::array<VkDescriptorImageInfo, 3> inputs;
  // The first failure ends the loop and skips the RGBA image, leading to the one cleanup below.
  for (size_t i = 0; made && i < planes_.size(); ++i) {
    made = CreateVideoPlane(planes_[i], VK_FORMAT_R8_UNORM,
                            VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
                            frame.planes[i].size);
    inputs[i] = pass_.Sampled(planes_[i]);
  }
  made = made && CreateVideoPlane(rgba_, VK_FORMAT_R8G8B8A8_UNORM,
                                  VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_STORAGE_BIT,
                                  frame.size());
  // Nothing would use what was made: later frames go the CPU's way.
  if (!made) {
    ReleaseVideoResources();
    return false;
  }
  pass_.Bind(0, inputs, rgba_);
  return true;
}

bool VideoUpload::CreateVideoPlane(DeviceImage& image, VkFormat format, VkImageUsageFlags usage,
                                   Size size) {
  return image.Create(device_, VideoDescription().names.images, format, size, usage);
}

void VideoUpload::ReleaseVideoResources() {
  for (DeviceImage& plane : planes_) plane.Release();
  rgba_.Release();
  staging_.Release();
}

SourceImage VideoUpload::Record(VkCommandBuffer commands, const VideoFrame& frame,
                                bool nearest_chroma) {
  size_t offset = 0;
  for (size_t i = 0; i < planes_.size(); ++i) {
    // Offsets grow in the order in which Build summed the planes; in its example they are 0,
    // 307,200 and 384,000.
    PackPlane(frame.planes[i], staging_.bytes().data() + offset);
    UploadImage(commands, staging_, offset, planes_[i], image_use::kSampled);
    offset += frame.planes[i].size.area();
  }
  // The previous frame's contents are not needed, so the image enters as discarded.
  Transition(commands, rgba_, image_use::kDiscarded, image_use::kStored);
  pass_.Dispatch(commands, 0, 0, VideoConstants{frame.size(), nearest_chroma}, frame.size());
  Transition(commands, rgba_, image_use::kStored, image_use::kCopyFrom);
  return {rgba_, frame.size()};
}

}  // namespace ps2gpu
