// What every decoded replacement image must be, whatever file it came from.
#pragma once

#include "fuzz/target.h"
#include "runtime/gpu_frontend/texture_pack/block_codecs.h"
#include "runtime/gpu_frontend/texture_pack/image.h"

namespace gv2::fuzz {

// Its data holds exactly its levels, each half the one before. A file's blocks may bring more
// levels than the renderer keeps; it uploads the first eight.
inline void CheckImage(const ps2host::texture_pack::Image& image) {
  namespace pack = ps2host::texture_pack;
  Require(image.width >= 1 && image.height >= 1 && image.levels >= 1 &&
          image.levels <= pack::kMaxFileLevels);
  size_t bytes = 0;
  for (u32 level = 0; level < image.levels; ++level) {
    const u32 width = std::max(image.width >> level, 1u),
              height = std::max(image.height >> level, 1u);
    bytes += image.format == pack::ImageFormat::kRgba8
                 ? size_t{4} * width * height
                 : pack::BlockLevelBytes(static_cast<u32>(image.format), width, height);
  }
  Require(image.data.size() == bytes);
  if (image.companion) CheckImage(*image.companion);
}

}  // namespace gv2::fuzz
