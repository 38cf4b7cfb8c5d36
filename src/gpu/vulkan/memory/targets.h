// The images that stand for the GS's frame buffers and Z buffers. They are made on first use, at
// the size of that use, and stay until the internal resolution changes.
#pragma once

#include <compare>
#include <map>
#include <memory>
#include <vector>

#include "gpu/scale_rule.h"
#include "gpu/vulkan/context.h"

namespace ps2gpu::vulkan {

struct TargetKey {
  u32 fbp, fbw, psm;

  auto operator<=>(const TargetKey&) const = default;
};

struct DepthKey {
  // Added to a frame's base, it names the buffer of that frame's draws without a depth test.
  static constexpr u32 kNoDepthTest = 0x10000;

  u32 zbp, width, height;

  auto operator<=>(const DepthKey&) const = default;
};

class Targets {
 public:
  explicit Targets(Context& context) : context_(context) {}

  const ScaleRule& rule() const { return rule_; }

  // Null when there is none, or none can be made. A new image is cleared.
  GpuImage* FindTarget(const TargetKey& key) const;
  GpuImage* FindDepth(const DepthKey& key) const;
  GpuImage* FindOrMakeTarget(const TargetKey& key, u32 width, u32 height);
  GpuImage* FindOrMakeDepth(const DepthKey& key);

  void WriteTarget(const TargetKey& key, const u32* rgba, u32 width, u32 height);
  void WriteDepth(const DepthKey& key, const u32* z);

  // Both with the GPU idle. The first hands back every target and depth buffer, to be destroyed.
  std::vector<std::unique_ptr<GpuImage>> DropAll(const ScaleRule& new_rule);
  void DropCompanions();

 private:
  std::unique_ptr<GpuImage> MakeCleared(u32 base, u32 width, u32 height, VkFormat format,
                                        VkImageUsageFlags usage);
  template <class Convert>
  void Write(GpuImage& image, const u32* values, u32 width, u32 height, Convert convert);

  Context& context_;
  ScaleRule rule_;
  std::map<TargetKey, std::unique_ptr<GpuImage>> targets_;
  std::map<DepthKey, std::unique_ptr<GpuImage>> depths_;
};

}  // namespace ps2gpu::vulkan
