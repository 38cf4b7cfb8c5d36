// A replacement image with its chain of mip levels, as a texture pack file or the game port gives
// it: 8-bit RGBA, or blocks that the renderer samples as they are. Any thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "base/types.h"

namespace ps2host::texture_pack {

enum class ImageFormat : u32 { kRgba8, kBc1, kBc2, kBc3, kBc7 };

inline constexpr u32 kMaxLevels = 8;
inline constexpr u32 kMaxFileLevels = 14;
// Neither side of a file's image may exceed this.
inline constexpr u32 kMaxImageSide = 8192;
// No file of a replacement image may be larger than this. The largest image, 8192 x 8192 texels
// of 16-bit RGBA in a PNG stored without compression, takes a little over 512 MiB.
inline constexpr u64 kMaxFileBytes = 1ull << 30;

struct Image {
  u64 tag = 0;  // the renderer's name for it; 0 until uploaded
  ImageFormat format = ImageFormat::kRgba8;
  u32 width = 0;
  u32 height = 0;
  u32 levels = 0;
  std::vector<u8> data;  // all levels, level 0 first, without padding
  std::shared_ptr<const Image> companion;
};

// Whether the renderer samples block-compressed images. Set at start-up.
inline std::atomic<bool> block_compression{false};

struct Level {
  std::vector<u8> rgba;
  u32 width = 0;
  u32 height = 0;
};

// Each texel of the result averages four of the level's, rounding.
Level HalveLevel(std::span<const u8> rgba, u32 width, u32 height);

// Completes the chain to 8 levels (or to 1 x 1), or cuts it to 8.
std::shared_ptr<Image> BuildImage(std::vector<Level> levels, u32 width, u32 height);

// Empty when the file cannot be read or decoded; the caller names the file.
std::shared_ptr<Image> LoadImage(const std::filesystem::path& path);

// The same for the bytes of a file with this extension, lower case.
std::shared_ptr<Image> DecodeImage(std::span<const u8> bytes, bool dds);

}  // namespace ps2host::texture_pack
