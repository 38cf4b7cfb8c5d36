// What the console would show: the read circuit in use and its picture. The two circuits are never
// blended, and BGCOLOR is not used. Any thread that may read the memory.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "runtime/gs/register_file.h"
#include "runtime/gs/registers/display.h"
#include "runtime/gs/transfer/region.h"

namespace ps2host::gs {

struct PictureSize {
  u32 width = 0;
  u32 height = 0;
  u32 rows = 0;  // Of the frame buffer: half of `height` in field mode.
};

// Nothing when no circuit is shown or its buffer has no width.
std::optional<DispFb> ShownFrameBuffer(const DisplayRegisters& registers);

// That of circuit 1 when none is shown. Absurd values give 640 x 448.
PictureSize ShownPictureSize(const DisplayRegisters& registers);

// Fills `pixels` with `height` rows of 0xAARRGGBB, repeating the region's rows as needed.
void ReadPicture(const LocalMemory& memory, const Region& region, u32 height,
                 std::vector<u32>& pixels);

// A 32-bit top-down BMP file of 0xAARRGGBB pixels.
std::vector<u8> EncodeBmp(std::span<const u32> pixels, u32 width, u32 height);

}  // namespace ps2host::gs
