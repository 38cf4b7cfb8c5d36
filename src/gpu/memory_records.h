// The records of the renderer operations that work on the GPU's copy of GS local memory.
//
// They are plain bytes, which the threaded renderer copies into its queue. Any thread may use them.
#pragma once

#include <array>

#include "base/types.h"
#include "gpu/draw_records.h"

namespace ps2gpu {

inline constexpr u32 kBlockBytes = 256;
inline constexpr u32 kBlocksPerPage = 32;
inline constexpr u32 kMemoryBlocks = 0x4000;
inline constexpr u32 kClutBytes = 1024;

// One masked write of a word of GS local memory.
struct MemoryPatch {
  u32 address = 0;  // in words
  u32 value = 0;
  u32 mask = 0;  // the bits that change
};
static_assert(sizeof(MemoryPatch) == 12);

// A texture to decode from GS local memory.
struct TextureDecode {
  u32 tbp = 0;  // level 0, in blocks
  u32 tbw = 0;  // in units of 64 pixels
  u32 psm = 0;
  u32 tw = 0;  // in texels; 0 counts as 1
  u32 th = 0;
  WrapMode wms = WrapMode::kRepeat;
  WrapMode wmt = WrapMode::kRepeat;
  u32 minu = 0;
  u32 maxu = 0;
  u32 minv = 0;
  u32 maxv = 0;
  u32 texa_lo = 0;  // TA0 in bits 0-7, AEM in bit 15
  u32 ta1 = 0;
  u32 csa = 0;     // the CLUT offset of 4-bit textures, in units of 16 entries
  u32 levels = 1;  // GS mip levels in memory, at most 7
  u32 reserved3C = 0;
  std::array<u32, 6> mip_tbp{};  // levels 1 to 6
  u32 reserved58 = 0;
  std::array<u32, 6> mip_tbw{};
  u32 generated_levels = 1;  // levels to make on the GPU when memory holds only one, at most 7
  u32 upscale = 1;           // the factor asked of the built-in upscaler
  u32 reserved7C = 0;
  const u32* palette = nullptr;  // 256 colours that replace the GPU's CLUT first, or null
};
static_assert(sizeof(TextureDecode) == 136);

// A GS CLUT load.
struct ClutLoad {
  u32 cbp = 0;
  u32 cpsm = 0;
  u32 csa = 0;
  u32 eight_bit = 0;  // low byte not 0: 256 entries, else 16
  u32 texa_lo = 0;    // TA0 in bits 0-7, AEM in bit 15
  u32 ta1 = 0;
};
static_assert(sizeof(ClutLoad) == 24);

// A channel shuffle: a 16-bit view of a depth buffer drawn into a 16-bit view of a 32-bit target.
struct ShuffleOp {
  u32 dst_fbp = 0;  // the PSMCT32 target
  u32 dst_fbw = 0;
  u32 view_fbp = 0;  // the 16-bit view of it that the game draws into, in pages
  u32 view_psm = 0;
  i32 x0 = 0;  // the drawn rectangle in view pixels, ends exclusive
  i32 y0 = 0;
  i32 x1 = 0;
  i32 y1 = 0;
  i32 du = 0;  // texel minus pixel
  i32 dv = 0;
  u32 src_tbp = 0;  // the 16-bit texture view that is sampled, in blocks
  u32 src_tbw = 0;
  u32 src_psm = 0;
  u32 zbp = 0;  // the depth buffer that holds the sampled memory
  u32 z_width = 0;
  u32 z_height = 0;
  u32 write_mask = 0;  // the bits of each 16-bit half that may change
  u32 ta0 = 0;
  u32 ta1 = 0;
  bool aem = false;
  bool force_alpha = false;  // bit 15 is always written as 1
  std::array<u8, 2> reserved{};

  bool operator==(const ShuffleOp&) const = default;
};
static_assert(sizeof(ShuffleOp) == 80);

// A GS local-to-local transfer. Bases are in blocks, buffer widths in units of 64 pixels.
struct LocalCopyOp {
  u32 sbp = 0;
  u32 sbw = 0;
  u32 spsm = 0;
  u32 sx = 0;
  u32 sy = 0;
  u32 dbp = 0;
  u32 dbw = 0;
  u32 dpsm = 0;
  u32 dx = 0;
  u32 dy = 0;
  u32 w = 0;
  u32 h = 0;
};
static_assert(sizeof(LocalCopyOp) == 48);

}  // namespace ps2gpu
