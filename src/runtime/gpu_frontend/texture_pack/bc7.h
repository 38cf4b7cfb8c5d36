// The BC7 block format of replacement images, decoded to 8-bit RGBA for a renderer that cannot
// sample it. Pure; any thread.
#pragma once

#include "base/types.h"

namespace ps2host::texture_pack {

// The 16 texels of one 16-byte block as RGBA bytes, in row order. A block without a mode (a
// first byte of 0) is transparent black.
void DecodeBc7Block(const u8* block, u8* rgba);

}  // namespace ps2host::texture_pack
