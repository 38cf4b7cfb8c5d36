// The row pass that both forms of the inverse DCT share.
#pragma once

#include "base/types.h"

namespace ps2host::idct {

constexpr i32 kW1 = 2841, kW2 = 2676, kW3 = 2408, kW5 = 1609, kW6 = 1108, kW7 = 565;

// (181 x + 128) >> 8, in 64 bits: with every coefficient saturated the product passes 2^31.
inline i32 Rotate(i32 x) { return static_cast<i32>((181 * i64{x} + 128) >> 8); }

// The butterflies of the row pass over b[0..7]: i32 values for one row, or vectors that each hold
// one value of eight rows. `rotate` is Rotate in the form that fits V.
template <typename V, typename RotateFn>
inline void RowButterflies(V* b, RotateFn rotate) {
  V x0 = (b[0] * 2048) + 128, x1 = b[4] * 2048, x2 = b[6], x3 = b[2], x4 = b[1], x5 = b[7],
    x6 = b[5], x7 = b[3];
  V x8 = kW7 * (x4 + x5);
  x4 = x8 + (kW1 - kW7) * x4;
  x5 = x8 - (kW1 + kW7) * x5;
  x8 = kW3 * (x6 + x7);
  x6 = x8 - (kW3 - kW5) * x6;
  x7 = x8 - (kW3 + kW5) * x7;

  x8 = x0 + x1;
  x0 -= x1;
  x1 = kW6 * (x3 + x2);
  x2 = x1 - (kW2 + kW6) * x2;
  x3 = x1 + (kW2 - kW6) * x3;
  x1 = x4 + x6;
  x4 -= x6;
  x6 = x5 + x7;
  x5 -= x7;

  x7 = x8 + x3;
  x8 -= x3;
  x3 = x0 + x2;
  x0 -= x2;
  x2 = rotate(x4 + x5);
  x4 = rotate(x4 - x5);

  b[0] = (x7 + x1) >> 8;
  b[1] = (x3 + x2) >> 8;
  b[2] = (x0 + x4) >> 8;
  b[3] = (x8 + x6) >> 8;
  b[4] = (x8 - x6) >> 8;
  b[5] = (x0 - x4) >> 8;
  b[6] = (x3 - x2) >> 8;
  b[7] = (x7 - x1) >> 8;
}

inline void Row(i32* b) {
  if (!(b[1] | b[2] | b[3] | b[4] | b[5] | b[6] | b[7])) {
    const i32 dc = b[0] * 8;
    for (int i = 0; i < 8; ++i) b[i] = dc;
    return;
  }
  RowButterflies(b, Rotate);
}

inline i32 Clip(i32 value) { return value < -256 ? -256 : value > 255 ? 255 : value; }

}  // namespace ps2host::idct
