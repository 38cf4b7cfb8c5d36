// PNG replacement images of the texture packs.
#include <stb_image_write.h>

#include "fuzz/texture_check.h"

namespace gv2::fuzz {
namespace {

// Decodes the input as PNG and passes any image to CheckImage; the seeds are small files encoded
// here with stb_image_write.
void Run(std::span<const u8> input) {
  if (const auto image = ps2host::texture_pack::DecodeImage(input, false)) CheckImage(*image);
}

void Append(void* context, void* data, int size) {
  auto& out = *static_cast<Bytes*>(context);
  out.insert(out.end(), static_cast<u8*>(data), static_cast<u8*>(data) + size);
}

// The buffer has four bytes per pixel whatever the channel count, so it covers the packed rows: a
// 3 by 5 image with 3 channels uses 45 of 60 bytes.
Bytes Png(int width, int height, int channels) {
  Bytes pixels(size_t{4} * width * height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u8>(i * 29);
  Bytes file;
  stbi_write_png_to_func(Append, &file, width, height, channels, pixels.data(), width * channels);
  return file;
}

std::vector<Bytes> Seeds() { return {Png(8, 8, 4), Png(3, 5, 3), Png(4, 1, 1), Png(2, 2, 2)}; }

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(png, gv2::fuzz::Run, gv2::fuzz::Seeds);
