/*
 * Turns the bytes of a PNG or DDS file into an Image whose levels lie back to back, largest first.
 * LoadImage reads the file, and its extension picks the decoder. PNG texels, and DDS data that has
 * to become plain RGBA, go as a list of levels through BuildImage, which completes or cuts the
 * chain. When block_compression is set, DDS blocks enter the image as they are, and levels the
 * file lacks are halved from its last one and encoded. Failure is reported as a null pointer.
 */
#include "runtime/gpu_frontend/texture_pack/image.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>

#include "base/path.h"
#include "runtime/gpu_frontend/texture_pack/block_codecs.h"

namespace ps2host::texture_pack {
namespace {

std::shared_ptr<Image> DecodePng(std::span<const u8> bytes) {
  // stb_image takes the length as an int, so a longer span is cut to the largest one.
  const int size = static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
  int width = 0, height = 0, channels = 0;
  // The size is checked before anything is decoded, as for DDS files.
  if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) return nullptr;
  if (width < 1 || height < 1 || static_cast<u32>(width) > kMaxImageSide ||
      static_cast<u32>(height) > kMaxImageSide)
    return nullptr;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
  if (!pixels) return nullptr;
  Level level{std::vector<u8>(pixels, pixels + size_t{4} * width * height), static_cast<u32>(width),
              static_cast<u32>(height)};
  stbi_image_free(pixels);
  // `channels` is the file's own count, not the 4 asked for. With 1 or 3 the file has no alpha and
  // stb_image fills in 255; 128 replaces it, which stands for 1.0 on the GS.
  if (channels == 1 || channels == 3)
    for (size_t i = 3; i < level.rgba.size(); i += 4) level.rgba[i] = 128;
  const u32 w = level.width;
  const u32 h = level.height;
  std::vector<Level> levels;
  levels.push_back(std::move(level));
  return BuildImage(std::move(levels), w, h);
}

enum class DdsKind { kBc1, kBc2, kBc3, kBc7, kRgba, kBgra };

// DecodeDds casts these numbers to both BlockFormat and ImageFormat, so all three must stay in
// step. 0 marks the uncompressed kinds.
u32 FormatOf(DdsKind kind) {
  switch (kind) {
    case DdsKind::kBc1: return 1;
    case DdsKind::kBc2: return 2;
    case DdsKind::kBc3: return 3;
    case DdsKind::kBc7: return 4;
    default: return 0;
  }
}

size_t DdsLevelBytes(DdsKind kind, u32 w, u32 h) {
  if (kind == DdsKind::kRgba || kind == DdsKind::kBgra) return size_t{w} * h * 4;
  return BlockLevelBytes(FormatOf(kind), w, h);
}

// Reads four bytes in host order from any offset, aligned or not. Nothing is checked here: the
// caller has to know that at + 4 lies within the file.
u32 Word(std::span<const u8> bytes, size_t at) {
  u32 value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Also sets `offset` to the first byte of texel data: 128 after the magic and the header, or 148
// when the 20 bytes of the DX10 extension follow. The caller must have checked that 128 bytes
// exist; the extension gets its own check before it is read.
std::optional<DdsKind> KindOf(std::span<const u8> bytes, size_t& offset) {
  const u32 pixel_flags = Word(bytes, 80);
  offset = 128;
  if (pixel_flags & 4) {
    const u32 code = Word(bytes, 84);
    const auto fourcc = [](const char* text) {
      return static_cast<u32>(text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24);
    };
    if (code == fourcc("DXT1")) return DdsKind::kBc1;
    if (code == fourcc("DXT3")) return DdsKind::kBc2;
    if (code == fourcc("DXT5")) return DdsKind::kBc3;
    if (code != fourcc("DX10") || bytes.size() <= 147) return std::nullopt;
    offset = 148;
    // These are DXGI codes. The linear and the sRGB code of a format give the same kind, so texel
    // values are kept as stored.
    switch (Word(bytes, 128)) {
      case 71:
      case 72: return DdsKind::kBc1;
      case 74:
      case 75: return DdsKind::kBc2;
      case 77:
      case 78: return DdsKind::kBc3;
      case 98:
      case 99: return DdsKind::kBc7;
      case 28:
      case 29: return DdsKind::kRgba;
      case 87:
      case 91: return DdsKind::kBgra;
      default: return std::nullopt;
    }
  }
  if (!(pixel_flags & 0x40) || Word(bytes, 88) != 32) return std::nullopt;
  return Word(bytes, 92) == 0x00FF0000 ? DdsKind::kBgra : DdsKind::kRgba;
}

std::shared_ptr<Image> DecodeDds(std::span<const u8> bytes) {
  if (bytes.size() < 128 || std::memcmp(bytes.data(), "DDS ", 4) != 0) return nullptr;
  const u32 flags = Word(bytes, 8);
  const u32 height = Word(bytes, 12);
  const u32 width = Word(bytes, 16);
  // The count is read only if its flag is set. A count of 0 becomes 1, and 14 levels are what a
  // side of 8192 needs to reach 1.
  const u32 wanted = flags & (1u << 17) ? std::clamp<u32>(Word(bytes, 28), 1, kMaxFileLevels) : 1;
  size_t offset = 0;
  const std::optional<DdsKind> kind = KindOf(bytes, offset);
  if (!kind) return nullptr;
  if (width < 1 || width > kMaxImageSide || height < 1 || height > kMaxImageSide) return nullptr;

  struct FileLevel {
    size_t offset, size;
    u32 width, height;
  };
  std::vector<FileLevel> table;
  u32 w = width, h = height;
  size_t at = offset;
  // Levels are taken while they lie whole within the file, so a file cut short keeps its larger
  // levels and fails only without a whole level 0. A 16 x 4 image goes 8 x 2, 4 x 1, 2 x 1, 1 x 1,
  // as neither side falls below 1.
  while (table.size() < wanted) {
    const size_t size = DdsLevelBytes(*kind, w, h);
    if (at + size > bytes.size()) break;
    table.push_back({at, size, w, h});
    at += size;
    if (w == 1 && h == 1) break;
    w = std::max(w >> 1, 1u);
    h = std::max(h >> 1, 1u);
  }
  if (table.empty()) return nullptr;

  const bool blocks = *kind != DdsKind::kRgba && *kind != DdsKind::kBgra;
  if (blocks && block_compression) {
    auto image = std::make_shared<Image>();
    image->format = static_cast<ImageFormat>(FormatOf(*kind));
    image->width = width;
    image->height = height;
    image->levels = static_cast<u32>(table.size());
    // The levels in the table adjoin, so one copy from the start of the first to the end of the
    // last takes them all.
    image->data.assign(bytes.begin() + table.front().offset,
                       bytes.begin() + table.back().offset + table.back().size);
    const FileLevel& last = table.back();
    // BC7 has no encoder here, so its chain ends where the file's does.
    if (*kind != DdsKind::kBc7 && image->levels < kMaxLevels &&
        (last.width > 1 || last.height > 1)) {
      const auto format = static_cast<BlockFormat>(FormatOf(*kind));
      Level level{
          DecodeBlocks(format, bytes.subspan(last.offset, last.size), last.width, last.height),
          last.width, last.height};
      while (image->levels < kMaxLevels && (level.width > 1 || level.height > 1)) {
        // Each step halves the RGBA texels of the step before, not its encoded blocks, so the loss
        // from encoding does not add up down the chain.
        level = HalveLevel(level.rgba, level.width, level.height);
        EncodeBlocks(format, level.rgba, level.width, level.height, image->data);
        ++image->levels;
      }
    }
    return image;
  }
  std::vector<Level> levels;
  for (const FileLevel& file_level : table) {
    const std::span<const u8> data = bytes.subspan(file_level.offset, file_level.size);
    Level level{{}, file_level.width, file_level.height};
    if (blocks) {
      level.rgba =
          DecodeBlocks(static_cast<BlockFormat>(FormatOf(*kind)), data, level.width, level.height);
    } else {
      level.rgba.assign(data.begin(), data.end());
      if (*kind == DdsKind::kBgra)
        for (size_t i = 0; i < level.rgba.size(); i += 4)
          std::swap(level.rgba[i], level.rgba[i + 2]);
    }
    levels.push_back(std::move(level));
  }
  return BuildImage(std::move(levels), width, height);
}

}  // namespace

// Sides round down but not below 1: a width of 5 gives 2, made from columns 0 to 3. The clamps
// matter for a side of 1, where the single row or column is read twice.
Level HalveLevel(std::span<const u8> rgba, u32 width, u32 height) {
  Level out{{}, std::max(width / 2, 1u), std::max(height / 2, 1u)};
  out.rgba.resize(size_t{out.width} * out.height * 4);
  for (u32 y = 0; y < out.height; ++y) {
    for (u32 x = 0; x < out.width; ++x) {
      const u32 x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const u32 y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      for (u32 c = 0; c < 4; ++c) {
        const auto at = [&](u32 sx, u32 sy) { return rgba[(size_t{sy} * width + sx) * 4 + c]; };
        const u32 sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        // Adding 2 rounds to the nearest: 1, 2, 2 and 2 sum to 7 and give 9 >> 2 = 2, where
        // cutting off would give 1.
        out.rgba[(size_t{y} * out.width + x) * 4 + c] = static_cast<u8>((sum + 2) >> 2);
      }
    }
  }
  return out;
}

// Expects the levels largest first, each with four bytes per texel. A single 256 x 64 level grows
// to eight, the last being 2 x 1.
std::shared_ptr<Image> BuildImage(std::vector<Level> levels, u32 width, u32 height) {
  if (levels.empty()) return nullptr;
  while (levels.size() < kMaxLevels && (levels.back().width > 1 || levels.back().height > 1)) {
    const Level& last = levels.back();
    levels.push_back(HalveLevel(last.rgba, last.width, last.height));
  }
  if (levels.size() > kMaxLevels) levels.resize(kMaxLevels);
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  image->levels = static_cast<u32>(levels.size());
  for (const Level& level : levels)
    image->data.insert(image->data.end(), level.rgba.begin(), level.rgba.end());
  return image;
}

std::shared_ptr<Image> DecodeImage(std::span<const u8> bytes, bool dds) {
  return dds ? DecodeDds(bytes) : DecodePng(bytes);
}

std::shared_ptr<Image> LoadImage(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return nullptr;
  // The file is read in one piece of its own size, so one that claims more than any image of
  // the largest size can take is refused before anything is read.
  const std::streamoff size = file.tellg();
  // The file was opened at its end, so tellg gives its size, or -1 on failure, which the first
  // test refuses together with an empty file.
  if (size <= 0 || static_cast<u64>(size) > kMaxFileBytes) return nullptr;
  std::vector<u8> bytes(static_cast<size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(file.gcount()));  // a file cut meanwhile ends where it ends
  if (bytes.empty()) return nullptr;
  std::string extension = FromPath(path.extension());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return DecodeImage(bytes, extension == ".dds");
}

}  // namespace ps2host::texture_pack
