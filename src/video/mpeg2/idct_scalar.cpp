/*
 * Runs the plain inverse DCT in place: rows first, then columns over the row results, with the
 * clip to -256..255 left to the column pass.
 */
#include "video/mpeg2/idct.h"
#include "video/mpeg2/idct_rows.h"

namespace ps2host {
namespace {

using namespace idct;

void Column(i32* c) {
  // This shortcut equals the full form, since (256 c + 8192) >> 14 is (c + 32) >> 6.
  if (!(c[8] | c[16] | c[24] | c[32] | c[40] | c[48] | c[56])) {
    const i32 value = Clip((c[0] + 32) >> 6);
    for (int i = 0; i < 8; ++i) c[8 * i] = value;
    return;
  }
  // 8192 is half of 2^14, so the final shift rounds. The cosine products carry 11 fraction bits,
  // and their >> 3 brings them to the 8 bits that x0 has.
  i32 x0 = (c[0] * 256) + 8192, x1 = c[32] * 256, x2 = c[48], x3 = c[16], x4 = c[8], x5 = c[56],
      x6 = c[40], x7 = c[24];
  i32 x8 = kW7 * (x4 + x5) + 4;
  x4 = (x8 + (kW1 - kW7) * x4) >> 3;
  x5 = (x8 - (kW1 + kW7) * x5) >> 3;
  x8 = kW3 * (x6 + x7) + 4;
  x6 = (x8 - (kW3 - kW5) * x6) >> 3;
  x7 = (x8 - (kW3 + kW5) * x7) >> 3;

  x8 = x0 + x1;
  x0 -= x1;
  x1 = kW6 * (x3 + x2) + 4;
  x2 = (x1 - (kW2 + kW6) * x2) >> 3;
  x3 = (x1 + (kW2 - kW6) * x3) >> 3;
  x1 = x4 + x6;
  x4 -= x6;
  x6 = x5 + x7;
  x5 -= x7;

  x7 = x8 + x3;
  x8 -= x3;
  x3 = x0 + x2;
  x0 -= x2;
  x2 = Rotate(x4 + x5);
  x4 = Rotate(x4 - x5);

  c[0] = Clip((x7 + x1) >> 14);
  c[8] = Clip((x3 + x2) >> 14);
  c[16] = Clip((x0 + x4) >> 14);
  c[24] = Clip((x8 + x6) >> 14);
  c[32] = Clip((x8 - x6) >> 14);
  c[40] = Clip((x0 - x4) >> 14);
  c[48] = Clip((x3 - x2) >> 14);
  c[56] = Clip((x7 - x1) >> 14);
}

}  // namespace

void IdctScalar(i32 block[64]) {
  for (int row = 0; row < 8; ++row) Row(block + 8 * row);
  for (int column = 0; column < 8; ++column) Column(block + column);
}

}  // namespace ps2host
