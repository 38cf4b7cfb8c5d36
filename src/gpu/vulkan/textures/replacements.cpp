/*
 * Keeps replacement textures by key and evicts the least recently used when they outgrow a budget.
 * UploadReplacement copies the complete levels of its data into a new image and gives it to
 * Replace, the one place where entries come and go and the byte total changes. Use stamps an entry
 * with the current frame, and EndFrame reads these stamps. Only Replace and HasReplacement lock,
 * so Use and EndFrame must not overlap with an upload, while HasReplacement may run on another
 * thread.
 */
#include "gpu/vulkan/textures/replacements.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/recording/barriers.h"
#include "gpu/vulkan/recording/uploads.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u32 kMaxLevels = 8;

struct Encoding {
  VkFormat format;
  u32 block_side;
  u32 block_bytes;
};

// In the order of ReplacementFormat.
constexpr std::array<Encoding, 5> kEncodings = {{{VK_FORMAT_R8G8B8A8_UNORM, 1, 4},
                                                 {VK_FORMAT_BC1_RGBA_UNORM_BLOCK, 4, 8},
                                                 {VK_FORMAT_BC2_UNORM_BLOCK, 4, 16},
                                                 {VK_FORMAT_BC3_UNORM_BLOCK, 4, 16},
                                                 {VK_FORMAT_BC7_UNORM_BLOCK, 4, 16}}};

Rect LevelRect(u32 width, u32 height, u32 level) {
  return Rect::OfSize(std::max(width >> level, 1u), std::max(height >> level, 1u));
}

// Where each level that the data holds completely begins, and where the last one ends.
std::vector<u64> LevelOffsets(const Encoding& encoding, u32 width, u32 height, u32 levels,
                              u64 bytes) {
  // A texture of 256 by 64 has 9 possible levels, down to 1 by 1; the cap of 8 drops the last.
  const u32 possible = std::bit_width(std::max(width, height));
  const auto blocks = [&](u64 texels) {
    return (texels + encoding.block_side - 1) / encoding.block_side;
  };
  std::vector<u64> offsets = {0};
  for (u32 level = 0; level < std::min({std::max(levels, 1u), kMaxLevels, possible}); ++level) {
    const Rect size = LevelRect(width, height, level);
    const u64 end =
        offsets.back() + blocks(size.Width()) * blocks(size.Height()) * encoding.block_bytes;
    // BC1 data for 8 by 8 texels needs 32 bytes for level 0, 40 with level 1 and 48 with level 2,
    // so 45 bytes give the offsets 0, 32 and 40: two levels.
    if (end > bytes) break;
    offsets.push_back(end);
  }
  return offsets;
}

}  // namespace

bool Replacements::UploadReplacement(u64 key, ReplacementFormat format, u32 width, u32 height,
                                     u32 levels, std::span<const std::byte> data) {
  if (format > ReplacementFormat::kBc7 || width == 0 || height == 0) return false;
  if (format != ReplacementFormat::kRgba8 && !context_.gpu.capabilities().block_compression) {
    return false;
  }
  const Encoding& encoding = kEncodings[static_cast<u32>(format)];
  const std::vector<u64> offsets = LevelOffsets(encoding, width, height, levels, data.size());
  if (offsets.size() == 1) return false;

  auto image = context_.images.CreateImage(
      {.width = width,
       .height = height,
       .levels = static_cast<u32>(offsets.size() - 1),
       .format = encoding.format,
       .usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT});
  if (!image) {
    ReportDropped("a replacement", "image");
    return false;
  }
  // Bytes after the last complete level are left out. Nothing has been recorded for the image yet,
  // so it can simply go if there is no room.
  const RingSpace space = context_.ring.Upload(data.first(offsets.back()), "a replacement");
  if (!space) return false;

  const VkCommandBuffer commands = context_.recorder.Commands();
  for (u32 level = 0; level < image->levels; ++level) {
    CopyToImage(commands, space.buffer, space.offset + offsets[level], *image, level,
                LevelRect(width, height, level));
  }
  context_.recorder.MarkGpuZone(GpuZone::kUploads);
  TransitionImage(commands, *image, use::kSampled);
  Replace(key, {std::move(image), offsets.back(), frame_});
  return true;
}

// An entry without an image removes the key.
void Replacements::Replace(u64 key, Entry entry) {
  const std::lock_guard lock(mutex_);
  // The old image goes through DestroyTexture, as draws already recorded may still use it.
  if (auto old = entries_.extract(key)) {
    total_bytes_ -= old.mapped().bytes;
    DestroyTexture(context_, std::move(old.mapped().image));
  }
  total_bytes_ += entry.bytes;
  if (entry.image) entries_.emplace(key, std::move(entry));
}

bool Replacements::HasReplacement(u64 key) const {
  const std::lock_guard lock(mutex_);
  return entries_.contains(key);
}

void Replacements::LinkReplacement(u64 key, u64 other_key) {
  if (other_key == 0) {
    links_.erase(key);
  } else {
    links_[key] = other_key;
  }
}

GpuImage* Replacements::Use(u64 key) {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return nullptr;
  found->second.last_use = frame_;
  return found->second.image.get();
}

// Follows one link only. Links survive eviction, so the target may be missing and the answer null.
GpuImage* Replacements::UseLinked(u64 key) {
  const auto link = links_.find(key);
  return link == links_.end() ? nullptr : Use(link->second);
}

void Replacements::EndFrame() {
  ++frame_;
  const u64 budget = context_.options.replacement_budget;
  if (total_bytes_ <= budget) return;

  // Keys are copied out first, as Replace changes the map.
  std::vector<std::pair<u64, u64>> by_age;
  for (const auto& [key, entry] : entries_) by_age.emplace_back(entry.last_use, key);
  std::ranges::sort(by_age);
  for (const auto& [last_use, key] : by_age) {
    // Going down to three quarters leaves room for new uploads before the next eviction. An entry
    // used in frame 10 stays, since frame_ is now 11 and below 10 + 2; one last used in frame 9
    // may go. The list is sorted by age, so the entries after the first that stays are at least as
    // new.
    if (total_bytes_ <= budget / 4 * 3 || frame_ < last_use + 2) break;
    Replace(key, {});
  }
}

}  // namespace ps2gpu::vulkan
