/*
 * Builds the weight table that the fast templates in the header read, and decodes a block the
 * plain way, weighting each level straight from the scan and matrix.
 */
#include "video/mpeg2/coefficients.h"

#include <cstdlib>

namespace ps2host {

void BuildCoefficientWeights(const u8* scan, const u8* matrix, i32 quantiser_scale,
                             CoefficientWeights& weights) {
  for (u32 position = 0; position < 64; ++position) {
    const u32 k = scan[position];
    // A scale of 2 and a matrix entry of 16 at raster index 8 pack to 32 << 8 | 8 = 8200.
    weights[position] = static_cast<u32>(quantiser_scale * matrix[k]) << 8 | k;
  }
}

u32 DecodeCoefficientsReference(MpegBitReader& bits, const VlcTable& table, u32 index,
                                const u8* scan, const u8* matrix, i32 quantiser_scale, bool intra,
                                bool mpeg2, CoefficientBlock& block) {
  while (!bits.overrun()) {
    const u16 entry = table.Coefficient(bits.Peek(16));
    const u32 length = entry & 31, level_code = entry >> 5 & 63, run_code = entry >> 11;
    if (length == 0) break;
    bits.Skip(length);
    u32 run;
    i32 level;
    if (level_code == 0) {
      if (run_code == 0) break;  // end of block
      run = bits.Read(6);
      level = ReadEscapeLevel(bits, !mpeg2);
    } else {
      run = run_code;
      level = bits.ReadBit() ? -static_cast<i32>(level_code) : static_cast<i32>(level_code);
    }
    const u32 position = index + run;
    if (position >= 64) break;
    const u32 k = scan[position];
    const i32 weight = quantiser_scale * matrix[k], magnitude = std::abs(level);
    // Working on the magnitude makes both signs truncate towards zero. Magnitude 3 with weight 40
    // gives 120 / 16 = 7 for intra and 7 * 40 / 32 = 8 otherwise, which MPEG-1 then lowers to 7.
    i32 v = intra ? magnitude * weight / 16 : (2 * magnitude + 1) * weight / 32;
    if (!mpeg2 && v % 2 == 0 && v != 0) v -= 1;  // MPEG-1 keeps every coefficient odd
    v = std::clamp(level < 0 ? -v : v, -2048, 2047);
    block.values[k] = v;
    if (mpeg2) block.sum += v;
    index = position + 1;
  }
  return index;
}

}  // namespace ps2host
