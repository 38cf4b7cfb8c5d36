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

  // Whether any of the rows from y0 to y1 is the band's.
  bool Meets(i32 y0, i32 y1) const {
    const u32 first = static_cast<u32>(y0) / kRows;
    const u32 last = static_cast<u32>(y1) / kRows;
    if (last - first + 1 >= count) return true;
    const u32 from = first % count;
    const u32 to = last % count;
    return from <= to ? from <= index && index <= to : index >= from || index <= to;
  }
};

u64 DrawPointsLines(LocalMemory& memory, const DrawJob& job, Band band);
// Finds each row's pixels from the edges' exact values in sixteenths of a pixel, stepped along
// the row, where the vertices lie on that grid; otherwise, and always to the same result, as
// `DrawTriangleByPixel`.
u64 DrawTriangle(LocalMemory& memory, const DrawJob& job, Band band);
// The plain form, which tests every pixel of the bounds against the edges.
u64 DrawTriangleByPixel(LocalMemory& memory, const DrawJob& job, Band band);
// Fills whole rows, a row of blocks at a time, where every pixel stores the same, and samples a
// texture of level 0 alone, filtered or not, a row at a time; otherwise, and always to the same
// result, as `DrawSpriteByPixel`.
u64 DrawSprite(LocalMemory& memory, const DrawJob& job, Band band);
// The plain form, one pixel after another through the whole pipeline.
u64 DrawSpriteByPixel(LocalMemory& memory, const DrawJob& job, Band band);

// Whichever of the three the job needs.
u64 DrawPrimitive(LocalMemory& memory, const DrawJob& job, Band band);

}  // namespace ps2host::gs
