/*
 * Packs strided RGBA words into a tight array in the word order that the BMP encoder takes, then
 * writes the encoded bytes in one piece.
 */
#include "runtime/gpu_frontend/picture_file.h"

#include <cstdio>
#include <vector>

#include "platform/file.h"
#include "runtime/gs/display.h"

namespace ps2host {

void WriteRgbaBmp(const std::string& path, std::span<const u32> rgba, u32 stride, u32 width,
                  u32 height, bool alpha) {
  // The last row needs `width` words, not a whole stride: stride 640, width 512 and height 2 need
  // 1152.
  if (height != 0 && size_t{stride} * (height - 1) + width > rgba.size()) return;
  std::vector<u32> pixels(size_t{width} * height);
  for (u32 y = 0; y < height; ++y) {
    for (u32 x = 0; x < width; ++x) {
      const u32 p = rgba[size_t{y} * stride + x];
      const u32 a = alpha ? p >> 24 : 0xFF;
      // 0xAARRGGBB: the file's bytes are B, G, R and A.
      pixels[size_t{y} * width + x] = a << 24 | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
  }
  const std::vector<u8> file = gs::EncodeBmp(pixels, width, height);
  std::FILE* out = platform::OpenStream(path, "wb");
  if (!out) return;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
}

}  // namespace ps2host
