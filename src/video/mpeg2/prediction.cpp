// Motion-compensated prediction of one block of one plane.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "video/mpeg2/picture_buffer.h"

namespace ps2host {
namespace {

// The reading side of a prediction: a plane narrowed to the rows that one RowPattern selects, so
// that row numbers count selected rows and not plane rows. Sizes are signed because they are
// compared with positions that may be negative.
struct Source {
  const u8* samples;
  i32 width;
  i32 last_row;  // of the selected field
  u32 pitch;
  RowPattern rows;

  // The row is not checked, so a caller keeps it within 0 to last_row. With parity 1 and step 2,
  // row 3 is plane row 1 + 3 x 2 = 7.
  const u8* Row(i32 row) const {
    return samples + size_t{pitch} * (rows.parity + static_cast<u32>(row) * rows.step);
  }
  // Clamping by last_row repeats the last row of the same field, so a field prediction does not
  // pick up lines of the other field at the edge.
  u8 At(i32 column, i32 row) const {
    return Row(std::clamp(row, 0, last_row))[std::clamp(column, 0, width - 1)];
  }
};

// The destination rows that lie inside the plane: rows `first` to `end` - 1 of the block, the
// first of them at `samples`, one `stride` apart.
struct Destination {
  u8* samples;
  size_t stride;
  u32 first;
  u32 end;
};

// Inside the source, a whole row at a time with byte-wise rounding averages; a row of 8 samples
// uses the low half of each vector.
template <u32 kWidth>
inline __attribute__((always_inline)) __m128i LoadRow(const u8* from) {
  if constexpr (kWidth == 16) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
}

template <u32 kWidth>
inline __attribute__((always_inline)) void StoreRow(u8* to, __m128i row) {
  if constexpr (kWidth == 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), row);
  } else {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), row);
  }
}

// (a + b + c + d + 2) >> 2 in 16 bits.
inline __attribute__((always_inline)) __m128i Average4(__m128i a, __m128i b, __m128i c, __m128i d) {
  // Sums need 16 bits, as four samples reach 1020. Chaining byte averages instead would round
  // twice: for 0, 0, 0, 1 they give 1, while (1 + 2) >> 2 is 0.
  const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
  const __m128i low =
      _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                    _mm_add_epi16(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero)));
  const __m128i high =
      _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                    _mm_add_epi16(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero)));
  return _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(low, two), 2),
                          _mm_srli_epi16(_mm_add_epi16(high, two), 2));
}

// `count` rows of the prediction from the source row at `from`, each `step` bytes on from the
// last, onto rows `stride` bytes apart from `out`.
template <u32 kWidth, bool kAverage, int kHalfX, int kHalfY>
void PredictRows(const u8* from, size_t step, u8* out, size_t stride, u32 count) {
  const u8* a = from;
  for (u32 y = 0; y < count; ++y, out += stride) {
    const __m128i here = LoadRow<kWidth>(a);
    __m128i p;
    if constexpr (kHalfX && kHalfY) {
      p = Average4(here, LoadRow<kWidth>(a + 1), LoadRow<kWidth>(a + step),
                   LoadRow<kWidth>(a + step + 1));
    } else if constexpr (kHalfX) {
      p = _mm_avg_epu8(here, LoadRow<kWidth>(a + 1));
    } else if constexpr (kHalfY) {
      p = _mm_avg_epu8(here, LoadRow<kWidth>(a + step));
    } else {
      p = here;
    }
    // Blending comes after interpolation and rounds on its own: a prediction of 10 over a stored
    // 13 gives 12.
    if constexpr (kAverage) p = _mm_avg_epu8(p, LoadRow<kWidth>(out));
    StoreRow<kWidth>(out, p);
    // No step after the last row, so that the pointer does not leave the source when that row is
    // its last one.
    if (y + 1 < count) a += step;
  }
}

template <u32 kWidth, bool kAverage, int kHalfX, int kHalfY>
void PredictInside(const Source& source, const Destination& to, i32 sx0, i32 sy0) {
  if (to.first >= to.end) return;
  // When the top of the block is cut off, the source skips the same `first` rows, because
  // to.samples already points at the first row that is kept.
  PredictRows<kWidth, kAverage, kHalfX, kHalfY>(source.Row(sy0 + static_cast<i32>(to.first)) + sx0,
                                                size_t{source.pitch} * source.rows.step, to.samples,
                                                to.stride, to.end - to.first);
}

// Near the edges, every neighbour clamped on its own.
template <bool kAverage, int kHalfX, int kHalfY>
void PredictClamped(const Source& source, const Destination& to, i32 sx0, i32 sy0, u32 width) {
  u8* out = to.samples;
  for (u32 y = to.first; y < to.end; ++y, out += to.stride) {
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

// `inside` promises that each sample read, half-sample neighbours included, lies in the source,
// since the row loads check nothing. Widths other than 16 and 8 have no row kernel here and take
// the clamped loop.
template <bool kAverage, int kHalfX, int kHalfY>
void Predict(const Source& source, const Destination& to, i32 sx0, i32 sy0, u32 width,
             bool inside) {
  if (inside && width == 16) {
    PredictInside<16, kAverage, kHalfX, kHalfY>(source, to, sx0, sy0);
  } else if (inside && width == 8) {
    PredictInside<8, kAverage, kHalfX, kHalfY>(source, to, sx0, sy0);
  } else {
    PredictClamped<kAverage, kHalfX, kHalfY>(source, to, sx0, sy0, width);
  }
}

template <bool kAverage>
void PredictHalves(int half, const Source& source, const Destination& to, i32 sx0, i32 sy0,
                   u32 width, bool inside) {
  // Bit 0 of `half` asks for the horizontal half sample and bit 1 for the vertical one. Resolving
  // it here turns it into template arguments, so that the sample loops carry no branch for it.
  switch (half) {
    case 0: return Predict<kAverage, 0, 0>(source, to, sx0, sy0, width, inside);
    case 1: return Predict<kAverage, 1, 0>(source, to, sx0, sy0, width, inside);
    case 2: return Predict<kAverage, 0, 1>(source, to, sx0, sy0, width, inside);
    default: return Predict<kAverage, 1, 1>(source, to, sx0, sy0, width, inside);
  }
}

inline __attribute__((always_inline)) void Prediction(const PlaneView& source,
                                                      const PlaneView& destination, i32 x0, i32 y0,
                                                      u32 width, u32 rows, i32 mvx, i32 mvy,
                                                      RowPattern source_rows,
                                                      RowPattern destination_rows, bool average,
                                                      bool fast) {
  // The height must exceed the parity or the unsigned span below would wrap. The 16-row limit is
  // what the `area` buffer is sized for. Columns must fit the destination as a whole, because just
  // rows are clipped further down.
  if (!source.samples || !destination.samples || source.width == 0 || source.height == 0 ||
      rows > 16 || source_rows.step == 0 || source.height <= source_rows.parity ||
      destination_rows.step == 0 || x0 < 0 || static_cast<i64>(x0) + width > destination.width) {
    return;
  }
  // Leads to the number of the last selected row: height 480, parity 1 and step 2 give a span of
  // 478 and last_row 239, which is plane row 479.
  const u32 source_span = source.height - 1 - source_rows.parity;
  const u32 last_row = source_rows.step == 1   ? source_span
                       : source_rows.step == 2 ? source_span >> 1
                                               : source_span / source_rows.step;
  const Source from{source.samples, static_cast<i32>(source.width), static_cast<i32>(last_row),
                    source.pitch, source_rows};

  // Block row y lands on plane row parity + (y0 + y) x step, which must lie in the plane.
  const i64 step = destination_rows.step, parity = destination_rows.parity;
  const i64 first_row = parity + i64{y0} * step;
  // The rows are 1 or 2 apart, but for a caller of its own.
  const auto rounded_up = [step](i64 count) {
    return step == 1 ? count : step == 2 ? (count + 1) >> 1 : (count + step - 1) / step;
  };
  // Rows above the plane are dropped: y0 = -3 with step 2 and parity 1 starts at plane row -5, so
  // `first` is 3 and the block begins at plane row 1.
  const i64 first = first_row >= 0 ? 0 : rounded_up(-first_row);
  // Rows below are dropped likewise: from plane row 25 in steps of 2, a plane of 32 rows takes (7
  // + 1) >> 1 = 4 of them, the last at 31.
  const i64 end = std::min<i64>(
      first_row >= destination.height ? 0 : rounded_up(i64{destination.height} - first_row), rows);
  if (first >= end) return;
  const Destination to{
      destination.samples + static_cast<size_t>(first_row + first * step) * destination.pitch + x0,
      size_t{destination.pitch} * destination_rows.step, static_cast<u32>(first),
      static_cast<u32>(end)};

  // Vectors count half samples. The shift rounds down for negative ones too, which leaves a half
  // of 0 or 1 to add: -3 becomes -2 and a half more, that is -1.5.
  const i32 sx0 = x0 + (mvx >> 1), sy0 = y0 + (mvy >> 1);
  const int half_x = mvx & 1, half_y = mvy & 1;
  // The half-sample neighbour counts as well: in a source 720 wide, a 16-wide block at column 704
  // is inside without half_x and outside with it.
  const bool inside = fast && sx0 >= 0 && sx0 + static_cast<i32>(width) - 1 + half_x < from.width &&
                      sy0 >= 0 && sy0 + static_cast<i32>(rows) - 1 + half_y <= from.last_row;
  const int half = half_x | half_y << 1;
  if (fast && !inside) {
    // Near an edge: the source area with its extra row and column, every sample clamped on its
    // own as the plain path clamps it, and then the whole-row path on that.
    constexpr u32 kPitch = 32;
    u8 area[(16 + 1) * kPitch];
    const i32 columns = static_cast<i32>(width) + half_x;
    for (i32 y = 0; y < static_cast<i32>(rows) + half_y; ++y) {
      const u8* row = from.Row(std::clamp(sy0 + y, 0, from.last_row));
      u8* into = area + kPitch * static_cast<u32>(y);
      // Blocks that cross just the top or bottom edge still copy their rows whole.
      if (sx0 >= 0 && sx0 + columns <= from.width) {
        std::memcpy(into, row + sx0, static_cast<size_t>(columns));
      } else {
        for (i32 x = 0; x < columns; ++x) into[x] = row[std::clamp(sx0 + x, 0, from.width - 1)];
      }
    }
    // The copy holds consecutive rows with the block at its corner, hence step 1, parity 0 and a
    // start of 0, 0. `to` stays the same, and its `first` skips rows of the copy as it would skip
    // source rows.
    const Source copy{area, columns, static_cast<i32>(rows) - 1 + half_y, kPitch, {1, 0}};
    if (average) {
      PredictHalves<true>(half, copy, to, 0, 0, width, true);
    } else {
      PredictHalves<false>(half, copy, to, 0, 0, width, true);
    }
    return;
  }
  if (average) {
    PredictHalves<true>(half, from, to, sx0, sy0, width, inside);
  } else {
    PredictHalves<false>(half, from, to, sx0, sy0, width, inside);
  }
}

}  // namespace

void PredictPlaneBlock(const PlaneView& source, const PlaneView& destination, i32 x0, i32 y0,
                       u32 width, u32 rows, i32 mvx, i32 mvy, RowPattern source_rows,
                       RowPattern destination_rows, bool average) {
  Prediction(source, destination, x0, y0, width, rows, mvx, mvy, source_rows, destination_rows,
             average, true);
}

namespace {

using RowKernel = void (*)(const u8*, size_t, u8*, size_t, u32);

// Indexed by half_x | half_y << 1, the same numbering as in PredictHalves; the order of the
// entries has to follow it.
template <u32 kWidth, bool kAverage>
constexpr RowKernel kRowKernels[4] = {
    PredictRows<kWidth, kAverage, 0, 0>, PredictRows<kWidth, kAverage, 1, 0>,
    PredictRows<kWidth, kAverage, 0, 1>, PredictRows<kWidth, kAverage, 1, 1>};

// One plane of a frame prediction whose rows, and the source rows beneath them, all lie inside:
// what Prediction hands its whole-row path in that case, or false.
struct InsidePlane {
  const u8* from;
  u8* out;
  int half;
};

inline __attribute__((always_inline)) bool FrameInside(const PlaneView& source,
                                                       const PlaneView& destination, i32 x0, i32 y0,
                                                       u32 width, u32 rows, i32 mvx, i32 mvy,
                                                       InsidePlane& plane) {
  const i32 sx0 = x0 + (mvx >> 1), sy0 = y0 + (mvy >> 1);
  const i32 half_x = mvx & 1, half_y = mvy & 1;
  // Unlike Prediction, which clips rows, this refuses a block that sticks out of the destination,
  // so that a kernel can run over the full row count. The sums are taken in 64 bits so that large
  // positions do not wrap. `plane` is filled just on success.
  const bool inside = source.samples && destination.samples && x0 >= 0 &&
                      static_cast<i64>(x0) + width <= destination.width && y0 >= 0 &&
                      static_cast<i64>(y0) + rows <= destination.height && sx0 >= 0 &&
                      static_cast<i64>(sx0) + width + half_x <= source.width && sy0 >= 0 &&
                      static_cast<i64>(sy0) + rows + half_y <= source.height;
  if (!inside) return false;
  plane.from = source.samples + static_cast<size_t>(sy0) * source.pitch + sx0;
  plane.out = destination.samples + static_cast<size_t>(y0) * destination.pitch + x0;
  plane.half = half_x | half_y << 1;
  return true;
}

}  // namespace

void PredictMacroblockPlanes(const PlaneView (&source)[3], const PlaneView (&destination)[3],
                             i32 x0, i32 y0, u32 rows, i32 mvx, i32 mvy, RowPattern source_rows,
                             RowPattern destination_rows, bool average) {
  // Frame prediction well inside the picture, the common case, with its checks done once and
  // each plane going straight to its kernel.
  const bool frame = source_rows.step == 1 && source_rows.parity == 0 &&
                     destination_rows.step == 1 && destination_rows.parity == 0 && rows <= 16;
  InsidePlane planes[3];
  // Nothing is written until all three planes have passed. The general path below redoes every
  // plane, and with `average` a plane done twice would be blended twice.
  if (frame && FrameInside(source[0], destination[0], x0, y0, 16, rows, mvx, mvy, planes[0]) &&
      FrameInside(source[1], destination[1], x0 / 2, y0 / 2, 8, rows / 2, mvx / 2, mvy / 2,
                  planes[1]) &&
      FrameInside(source[2], destination[2], x0 / 2, y0 / 2, 8, rows / 2, mvx / 2, mvy / 2,
                  planes[2])) {
    const RowKernel* luma = average ? kRowKernels<16, true> : kRowKernels<16, false>;
    const RowKernel* chroma = average ? kRowKernels<8, true> : kRowKernels<8, false>;
    luma[planes[0].half](planes[0].from, source[0].pitch, planes[0].out, destination[0].pitch,
                         rows);
    for (int plane = 1; plane <= 2; ++plane) {
      const InsidePlane& p = planes[plane];
      chroma[p.half](p.from, source[plane].pitch, p.out, destination[plane].pitch, rows / 2);
    }
    return;
  }
  PredictPlaneBlock(source[0], destination[0], x0, y0, 16, rows, mvx, mvy, source_rows,
                    destination_rows, average);
  for (int plane = 1; plane <= 2; ++plane) {
    // Dividing rounds towards zero, where the shift in Prediction rounds down: mvx = -3 becomes -1
    // for chroma, half a chroma sample to the left, and not -2.
    PredictPlaneBlock(source[plane], destination[plane], x0 / 2, y0 / 2, 8, rows / 2, mvx / 2,
                      mvy / 2, source_rows, destination_rows, average);
  }
}

void PredictPlaneBlockReference(const PlaneView& source, const PlaneView& destination, i32 x0,
                                i32 y0, u32 width, u32 rows, i32 mvx, i32 mvy,
                                RowPattern source_rows, RowPattern destination_rows, bool average) {
  // Same checks and clipping as PredictPlaneBlock; just the last argument differs, so the two can
  // differ solely in how samples are fetched and averaged.
  Prediction(source, destination, x0, y0, width, rows, mvx, mvy, source_rows, destination_rows,
             average, false);
}

}  // namespace ps2host
