// The front end's pictures for debugging: 32-bit top-down BMP files of the GPU's RGBA words.
#pragma once

#include <span>
#include <string>

#include "base/types.h"

namespace ps2host {

// Rows are `stride` pixels apart in `rgba`. Without `alpha`, every pixel is written opaque. A file
// that cannot be made is left out silently.
void WriteRgbaBmp(const std::string& path, std::span<const u32> rgba, u32 stride, u32 width,
                  u32 height, bool alpha);

}  // namespace ps2host
