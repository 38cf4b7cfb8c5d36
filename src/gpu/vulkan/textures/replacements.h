// The images of texture packs, each under a key of its own, within a memory budget.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>

#include "gpu/gs_renderer.h"
#include "gpu/vulkan/context.h"

namespace ps2gpu::vulkan {

// Destroys a texture image and its sets once the GPU has finished what was recorded so far.
inline void DestroyTexture(Context& context, std::unique_ptr<GpuImage> image) {
  context.Retire(std::move(image));
}

class Replacements {
 public:
  explicit Replacements(Context& context) : context_(context) {}

  // After a failure the key still has the image that it had before.
  bool UploadReplacement(u64 key, ReplacementFormat format, u32 width, u32 height, u32 levels,
                         std::span<const std::byte> data);
  // Any thread.
  bool HasReplacement(u64 key) const;
  void LinkReplacement(u64 key, u64 other_key);

  // Null when there is none. Both count as a use in this frame.
  GpuImage* Use(u64 key);
  GpuImage* UseLinked(u64 key);

  // Over the budget, lets go of the images that were unused longest until a quarter of it is free.
  void EndFrame();

 private:
  struct Entry {
    std::unique_ptr<GpuImage> image;
    u64 bytes = 0;
    u64 last_use = 0;
  };

  void Replace(u64 key, Entry entry);

  Context& context_;
  std::unordered_map<u64, u64> links_;
  u64 total_bytes_ = 0;
  u64 frame_ = 0;

  // The renderer's thread alone changes the map, and needs the lock only for that.
  mutable std::mutex mutex_;
  std::unordered_map<u64, Entry> entries_;
};

}  // namespace ps2gpu::vulkan
