// The block formats of replacement images: decoding BC1, BC2, BC3 and BC7 to 8-bit RGBA, and
// encoding the mip levels that a BC1, BC2 or BC3 file lacks. Pure; any thread.
#pragma once

#include <span>
#include <vector>

#include "base/types.h"

namespace ps2host::texture_pack {

enum class BlockFormat : u32 { kBc1 = 1, kBc2 = 2, kBc3 = 3, kBc7 = 4 };

// The bytes that a level of w x h texels takes in the format (BC7 takes those of BC2).
size_t BlockLevelBytes(u32 format, u32 width, u32 height);

// The 16 texels of a block's colour half as RGBA bytes, in row order. `four_colours` forces the
// four-colour mode, as BC2 and BC3 do.
void DecodeBc1Colors(const u8* block, bool four_colours, u8* rgba);

// One level, blocks in rows, to RGBA bytes; texels past the edges are dropped.
std::vector<u8> DecodeBlocks(BlockFormat format, std::span<const u8> blocks, u32 width, u32 height);

// One block's colour half from 16 RGBA texels. `transparent` picks the three-colour mode in which
// texels with alpha below 128 become transparent black.
void EncodeBc1Colors(const u8* rgba, bool transparent, bool four_colours, u8* block);

// Appends one level of RGBA bytes as blocks of BC1, BC2 or BC3 in rows; texels past the edges
// repeat the last ones.
void EncodeBlocks(BlockFormat format, std::span<const u8> rgba, u32 width, u32 height,
                  std::vector<u8>& out);

}  // namespace ps2host::texture_pack
