// The three rasterisers. Each finds a job's pixels in one band, interpolates the attributes and
// shades them, and returns how many frame buffer pixels it wrote. Pixels are sampled at integer
// positions. Different bands may be drawn at once.
#pragma once

#include "runtime/gs/raster/draw_job.h"

namespace ps2host::gs {

// One of `count` interleaved sets of pixel rows.
struct Band {
  // No word of memory holds pixels from both sides of a multiple of eight rows.
  static constexpr u32 kRows = 8;

  u32 index = 0;
  u32 count = 1;

  bool Owns(i32 y) const { return static_cast<u32>(y) / kRows % count == index; }
};

u64 DrawPointsLines(LocalMemory& memory, const DrawJob& job, Band band);
u64 DrawTriangle(LocalMemory& memory, const DrawJob& job, Band band);
u64 DrawSprite(LocalMemory& memory, const DrawJob& job, Band band);

// Whichever of the three the job needs.
u64 DrawPrimitive(LocalMemory& memory, const DrawJob& job, Band band);

}  // namespace ps2host::gs
