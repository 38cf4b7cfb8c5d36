// The shape of GS local memory as the front end counts it: 16384 blocks of 256 bytes in 512 pages
// of 32 blocks. A page is 64 pixels wide and 32 rows high, 64 rows in the 16-bit formats. Pure.
#pragma once

#include <algorithm>
#include <bitset>

#include "base/types.h"
#include "runtime/gs/registers/psm.h"

namespace ps2host::gpu_frontend {

inline constexpr u32 kBlocks = 16384;
inline constexpr u32 kPages = 512;
inline constexpr u32 kBlocksPerPage = 32;
inline constexpr u32 kBlockBytes = 256;
inline constexpr u32 kNoBlock = 0xFFFFFFFF;

// One bit for each page of local memory.
using PageMask = std::bitset<kPages>;

constexpr bool Is16BitFormat(u32 psm) {
  return psm == 0x02 || psm == 0x0A || psm == 0x32 || psm == 0x3A;
}

constexpr u32 PageRowHeight(u32 psm) { return Is16BitFormat(psm) ? 64 : 32; }

// Page rows that `rows` rows take, at least one.
constexpr u32 PageRows(u32 rows, u32 psm) {
  const u32 height = PageRowHeight(psm);
  return std::max<u32>(1, (rows + height - 1) / height);
}

// The end of the blocks of an area of `rows` rows at page `base`, `fbw` pages wide.
constexpr u32 AreaEndBlock(u32 base, u32 fbw, u32 rows, u32 psm) {
  return (base + std::max<u32>(fbw, 1) * PageRows(rows, psm)) * kBlocksPerPage;
}

constexpr bool Overlaps(u32 first_a, u32 end_a, u32 first_b, u32 end_b) {
  return first_a < end_b && first_b < end_a;
}

// The formats that hold nothing in the top byte of a 32-bit word.
constexpr bool Is24BitFormat(u32 psm) { return psm == 0x01 || psm == 0x31; }

// The texture formats that read only the top bits of 32-bit words.
constexpr bool ReadsTopByte(u32 psm) { return psm == 0x1B || psm == 0x24 || psm == 0x2C; }

}  // namespace ps2host::gpu_frontend
