// The images of GS textures, under the front end's keys. The front end keeps them within a budget.
// Dropped images are kept for the next texture of their size, until memory runs short.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gpu/vulkan/textures/replacements.h"

namespace ps2gpu::vulkan {

struct SampledImage {
  GpuImage* image = nullptr;
  bool replaced = false;  // A replacement or an upscaled texture: its size is not the GS's.
};

class TextureCache final : private SpareImages {
 public:
  TextureCache(Context& context, Replacements& replacements);
  ~TextureCache();

  // The texture's own image, or null.
  GpuImage* Find(u64 key) const;
  bool Contains(u64 key) const { return textures_.contains(key); }
  // What draws with the texture sample: its replacement where that exists.
  SampledImage ImageToSample(u64 key);
  // The image that is linked to the texture's replacement, or null.
  GpuImage* DetailMap(u64 key);

  // The image for new contents of the texture, which ends its replacement. Only upscaled textures
  // have several levels. Null, after a report, when none can be made: the old contents then stay.
  GpuImage* FindOrMakeTexture(u64 key, u32 width, u32 height, u32 levels);
  // Gives the texture another image of the same size, and leaves the old one to recorded draws.
  GpuImage* Rename(u64 key);

  void UploadTexture(u64 key, const u32* rgba, u32 width, u32 height);
  void UseReplacement(u64 key, u64 replacement_key) {
    textures_[key].replacement_key = replacement_key;
  }
  void DropTexture(u64 key);

 private:
  struct Texture {
    std::unique_ptr<GpuImage> image;
    u64 replacement_key = 0;
  };
  using SizeKey = std::array<u32, 3>;  // Width, height and levels.
  using TexturePool = std::map<SizeKey, std::vector<std::unique_ptr<GpuImage>>>;

  static SizeKey SizeOf(const GpuImage& image) { return {image.width, image.height, image.levels}; }
  std::unique_ptr<GpuImage> TakeImage(const SizeKey& size);
  void RetireTexture(std::unique_ptr<GpuImage> image);

  size_t ReleaseSpares() override;
  size_t TextureCount() const override { return textures_.size(); }

  Context& context_;
  Replacements& replacements_;
  std::unordered_map<u64, Texture> textures_;
  TexturePool pool_;
  size_t pooled_ = 0;  // With those that still wait for their frame to finish.
};

// The bytes of GPU memory that textures may take. Any thread.
u64 TextureBudget(const VulkanGpu& gpu);

}  // namespace ps2gpu::vulkan
