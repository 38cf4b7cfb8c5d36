#include <immintrin.h>

#include <algorithm>
#include <cstring>

// The helpers below, and the row pass of idct_rows.h that they instantiate, pass vectors by value.
// Without AVX (the -sse4 build) that changes their calling convention, which the compiler warns of;
// they are internal to this file, so nothing else sees it.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "video/mpeg2/idct.h"
#include "video/mpeg2/idct_rows.h"

namespace ps2host {
namespace {

using namespace idct;

// Eight 32-bit lanes, one per column.
typedef i32 Lanes __attribute__((vector_size(32)));

Lanes Load(const i32* row) {
  Lanes lanes;
  std::memcpy(&lanes, row, sizeof lanes);
  return lanes;
}

void Store(i32* row, Lanes lanes) { std::memcpy(row, &lanes, sizeof lanes); }

// (181 x + 128) >> 8 without 64-bit lanes: with x = 256 hi + lo, 0 <= lo < 256, it is
// 181 hi + ((181 lo + 128) >> 8) exactly, and neither part leaves 32 bits.
Lanes Rotate(Lanes x) { return 181 * (x >> 8) + ((181 * (x & 255) + 128) >> 8); }

Lanes Clip(Lanes value) {
  const Lanes low = Lanes{} - 256, high = Lanes{} + 255;
  value = value < low ? low : value;
  return value > high ? high : value;
}

// An 8 x 8 block of lanes turned about its diagonal, in three rounds of exchanges.
void Transpose(Lanes (&m)[8]) {
  Lanes p[8], q[8];
  for (int r = 0; r < 8; r += 2) {
    p[r] = __builtin_shufflevector(m[r], m[r + 1], 0, 8, 2, 10, 4, 12, 6, 14);
    p[r + 1] = __builtin_shufflevector(m[r], m[r + 1], 1, 9, 3, 11, 5, 13, 7, 15);
  }
  for (int r : {0, 1, 4, 5}) {
    q[r] = __builtin_shufflevector(p[r], p[r + 2], 0, 1, 8, 9, 4, 5, 12, 13);
    q[r + 2] = __builtin_shufflevector(p[r], p[r + 2], 2, 3, 10, 11, 6, 7, 14, 15);
  }
  for (int r = 0; r < 4; ++r) {
    m[r] = __builtin_shufflevector(q[r], q[r + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    m[r + 4] = __builtin_shufflevector(q[r], q[r + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

// The row pass on all eight rows at once, each lane one row: `b` holds the columns of the block
// and receives the columns of the results. A row with only its first value non-zero gives that
// value times 8 from the full formula too, so it needs no form of its own here.
void RowPass(Lanes (&b)[8]) {
  RowButterflies(b, [](Lanes x) { return Rotate(x); });
}

// One row of results, in -256..255, onto eight samples: written when `intra`, else added to
// them. 16-bit sums are exact, and packing with unsigned saturation clamps them to 0..255.
inline __attribute__((always_inline)) void PutRow(u8* out, __m128i row, bool intra) {
  if (!intra) {
    const __m128i predicted = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out));
    row = _mm_add_epi16(_mm_unpacklo_epi8(predicted, _mm_setzero_si128()), row);
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(row, row));
}

inline __attribute__((always_inline)) __m128i Narrow(Lanes lanes) {
  __m128i halves[2];
  std::memcpy(halves, &lanes, sizeof lanes);
  return _mm_packs_epi32(halves[0], halves[1]);
}

// The column pass before its final shift, on the columns of the row results (each lane one
// column), with the short form of a column whose only non-zero value is the first left out.
inline __attribute__((always_inline)) void ColumnSums(const Lanes (&c)[8], Lanes (&sums)[8]) {
  Lanes x0 = (c[0] << 8) + 8192, x1 = c[4] << 8, x2 = c[6], x3 = c[2], x4 = c[1], x5 = c[7],
        x6 = c[5], x7 = c[3];
  Lanes x8 = kW7 * (x4 + x5) + 4;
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

  sums[0] = x7 + x1;
  sums[1] = x3 + x2;
  sums[2] = x0 + x4;
  sums[3] = x8 + x6;
  sums[4] = x8 - x6;
  sums[5] = x0 - x4;
  sums[6] = x3 - x2;
  sums[7] = x7 - x1;
}

// A block whose coefficients are a DC and coefficient 63 = 1 (what mismatch control makes of a DC
// alone): its row pass gives 8 x DC across the first row and a fixed last row, and the first row
// enters the column sums as 256 x 8 x DC + 8192 alone. These are the sums of the rest.
struct LastCoefficientSums {
  Lanes sums[8];
  LastCoefficientSums() {
    i32 last_row[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    Row(last_row);
    Lanes columns[8] = {};
    columns[7] = Load(last_row);
    ColumnSums(columns, sums);
    for (Lanes& sum : sums) sum -= 8192;
  }
};

// The transform of a block, each row of results handed to `sink` (row index, eight results).
// A block of a known shape takes a short form; the full form gives the same results for it.
template <class Sink>
inline __attribute__((always_inline)) void Transform(i32 block[64], IdctShape shape, Sink&& sink) {
  if (shape == IdctShape::kDcOnly) {
    const Lanes value = Lanes{} + idct::Clip((block[0] + 4) >> 3);
    for (int i = 0; i < 8; ++i) sink(i, value);
    return;
  }
  if (shape == IdctShape::kDcAndLast) {
    static const LastCoefficientSums last;
    const Lanes first = Lanes{} + ((block[0] * 8 * 256) + 8192);
    for (int i = 0; i < 8; ++i) sink(i, Clip((first + last.sums[i]) >> 14));
    return;
  }
  Lanes m[8];
  for (int row = 0; row < 8; ++row) m[row] = Load(block + 8 * row);
  Transpose(m);
  RowPass(m);
  Transpose(m);
  // Columns whose only non-zero value is the first take the short form, lane by lane.
  const Lanes only_dc = (m[1] | m[2] | m[3] | m[4] | m[5] | m[6] | m[7]) == 0;
  const Lanes short_form = Clip((m[0] + 32) >> 6);
  Lanes sums[8];
  ColumnSums(m, sums);
  for (int i = 0; i < 8; ++i) sink(i, only_dc ? short_form : Clip(sums[i] >> 14));
}

}  // namespace

void IdctVector(i32 block[64]) {
  bool dc_only = true;
  for (int i = 1; i < 64 && dc_only; ++i) dc_only = block[i] == 0;
  Transform(block, dc_only ? IdctShape::kDcOnly : IdctShape::kAny,
            [&](int row, Lanes results) { Store(block + 8 * row, results); });
}

void IdctPlace(i32 block[64], u8* out, size_t stride, u32 rows, bool intra, IdctShape shape) {
  Transform(block, shape, [&](int row, Lanes results) {
    if (static_cast<u32>(row) < rows)
      PutRow(out + stride * static_cast<u32>(row), Narrow(results), intra);
  });
}

void IdctPlaceReference(i32 block[64], u8* out, size_t stride, u32 rows, bool intra) {
  IdctScalar(block);
  for (u32 r = 0; r < rows && r < 8; ++r) {
    u8* row = out + stride * r;
    for (int x = 0; x < 8; ++x) {
      const i32 result = block[8 * r + x];
      row[x] = static_cast<u8>(std::clamp(intra ? result : row[x] + result, 0, 255));
    }
  }
}

}  // namespace ps2host
