// Motion-compensated prediction of one block of one plane.
#include <algorithm>

#include "video/mpeg2/picture_buffer.h"

namespace ps2host {
namespace {

struct Source {
  const u8* samples;
  i32 width;
  i32 last_row;  // of the selected field
  u32 pitch;
  RowPattern rows;

  const u8* Row(i32 row) const {
    return samples + size_t{pitch} * (rows.parity + static_cast<u32>(row) * rows.step);
  }
  u8 At(i32 column, i32 row) const {
    return Row(std::clamp(row, 0, last_row))[std::clamp(column, 0, width - 1)];
  }
};

// Inside the source, a whole row at a time; `width` is a constant, so the rows become vector code.
template <u32 kWidth, bool kAverage, int kHalfX, int kHalfY>
void PredictInside(const Source& source, u8* const* destination_rows, i32 sx0, i32 sy0, u32 rows) {
  for (u32 y = 0; y < rows; ++y) {
    u8* __restrict out = destination_rows[y];
    if (!out) continue;
    const u8* __restrict a = source.Row(sy0 + static_cast<i32>(y)) + sx0;
    const u8* __restrict b = kHalfY ? source.Row(sy0 + static_cast<i32>(y) + 1) + sx0 : a;
    u8 row[kWidth];
    for (u32 x = 0; x < kWidth; ++x) {
      u32 p;
      if constexpr (kHalfX && kHalfY) {
        p = (a[x] + a[x + 1] + b[x] + b[x + 1] + 2u) >> 2;
      } else if constexpr (kHalfX) {
        p = (a[x] + a[x + 1] + 1u) >> 1;
      } else if constexpr (kHalfY) {
        p = (a[x] + b[x] + 1u) >> 1;
      } else {
        p = a[x];
      }
      row[x] = static_cast<u8>(kAverage ? (p + out[x] + 1u) >> 1 : p);
    }
    for (u32 x = 0; x < kWidth; ++x) out[x] = row[x];
  }
}

// Near the edges, every neighbour clamped on its own.
template <bool kAverage, int kHalfX, int kHalfY>
void PredictClamped(const Source& source, u8* const* destination_rows, i32 sx0, i32 sy0, u32 width,
                    u32 rows) {
  for (u32 y = 0; y < rows; ++y) {
    u8* out = destination_rows[y];
    if (!out) continue;
    const i32 sy = sy0 + static_cast<i32>(y);
    for (u32 x = 0; x < width; ++x) {
      const i32 sx = sx0 + static_cast<i32>(x);
      u32 p = source.At(sx, sy);
      if constexpr (kHalfX && kHalfY) {
        p = (p + source.At(sx + 1, sy) + source.At(sx, sy + 1) + source.At(sx + 1, sy + 1) + 2) >>
            2;
      } else if constexpr (kHalfX) {
        p = (p + source.At(sx + 1, sy) + 1) >> 1;
      } else if constexpr (kHalfY) {
        p = (p + source.At(sx, sy + 1) + 1) >> 1;
      }
      out[x] = static_cast<u8>(kAverage ? (p + out[x] + 1) >> 1 : p);
    }
  }
}

template <bool kAverage, int kHalfX, int kHalfY>
void Predict(const Source& source, u8* const* out, i32 sx0, i32 sy0, u32 width, u32 rows,
             bool inside) {
  if (inside && width == 16) {
    PredictInside<16, kAverage, kHalfX, kHalfY>(source, out, sx0, sy0, rows);
  } else if (inside && width == 8) {
    PredictInside<8, kAverage, kHalfX, kHalfY>(source, out, sx0, sy0, rows);
  } else {
    PredictClamped<kAverage, kHalfX, kHalfY>(source, out, sx0, sy0, width, rows);
  }
}

template <bool kAverage>
void PredictHalves(int half, const Source& source, u8* const* out, i32 sx0, i32 sy0, u32 width,
                   u32 rows, bool inside) {
  switch (half) {
    case 0: return Predict<kAverage, 0, 0>(source, out, sx0, sy0, width, rows, inside);
    case 1: return Predict<kAverage, 1, 0>(source, out, sx0, sy0, width, rows, inside);
    case 2: return Predict<kAverage, 0, 1>(source, out, sx0, sy0, width, rows, inside);
    default: return Predict<kAverage, 1, 1>(source, out, sx0, sy0, width, rows, inside);
  }
}

}  // namespace

void PredictPlaneBlock(const PlaneView& source, const PlaneView& destination, i32 x0, i32 y0,
                       u32 width, u32 rows, i32 mvx, i32 mvy, RowPattern source_rows,
                       RowPattern destination_rows, bool average) {
  if (!source.samples || !destination.samples || source.width == 0 || source.height == 0 ||
      rows > 16 || source_rows.step == 0 || source.height <= source_rows.parity) {
    return;
  }
  const Source from{source.samples, static_cast<i32>(source.width),
                    static_cast<i32>((source.height - 1 - source_rows.parity) / source_rows.step),
                    source.pitch, source_rows};
  u8* out[16];
  for (u32 y = 0; y < rows; ++y) {
    const i64 row = destination_rows.parity + (i64{y0} + y) * destination_rows.step;
    const bool fits = row >= 0 && row < destination.height && x0 >= 0 &&
                      static_cast<i64>(x0) + width <= destination.width;
    out[y] = fits ? destination.samples + size_t{destination.pitch} * static_cast<size_t>(row) + x0
                  : nullptr;
  }
  const i32 sx0 = x0 + (mvx >> 1), sy0 = y0 + (mvy >> 1);
  const int half_x = mvx & 1, half_y = mvy & 1;
  const bool inside = sx0 >= 0 && sx0 + static_cast<i32>(width) - 1 + half_x < from.width &&
                      sy0 >= 0 && sy0 + static_cast<i32>(rows) - 1 + half_y <= from.last_row;
  const int half = half_x | half_y << 1;
  if (average) {
    PredictHalves<true>(half, from, out, sx0, sy0, width, rows, inside);
  } else {
    PredictHalves<false>(half, from, out, sx0, sy0, width, rows, inside);
  }
}

}  // namespace ps2host
