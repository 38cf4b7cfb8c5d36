#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "video/mpeg2/idct.h"
#include "video/mpeg2/idct_rows.h"

// The helpers below pass vectors by value. Without AVX (the -sse4 build) that changes their calling
// convention, which the compiler warns of; they are internal to this file, so nothing else sees it.
#pragma GCC diagnostic ignored "-Wpsabi"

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

typedef i64 WideLanes __attribute__((vector_size(64)));

Lanes Rotate(Lanes x) {
  const WideLanes wide = __builtin_convertvector(x, WideLanes);
  return __builtin_convertvector((181 * wide + 128) >> 8, Lanes);
}

Lanes Clip(Lanes value) {
  const Lanes low = Lanes{} - 256, high = Lanes{} + 255;
  value = value < low ? low : value;
  return value > high ? high : value;
}

// One row of results, in -256..255, onto eight samples: written when `intra`, else added to
// them. 16-bit sums are exact, and packing with unsigned saturation clamps them to 0..255.
__attribute__((always_inline)) void PutRow(u8* out, __m128i row, bool intra) {
  if (!intra) {
    const __m128i predicted = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out));
    row = _mm_add_epi16(_mm_unpacklo_epi8(predicted, _mm_setzero_si128()), row);
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(row, row));
}

__attribute__((always_inline)) __m128i Narrow(Lanes lanes) {
  __m128i halves[2];
  std::memcpy(halves, &lanes, sizeof lanes);
  return _mm_packs_epi32(halves[0], halves[1]);
}

// The transform of a block, each row of results handed to `sink` (row index, eight results).
template <class Sink>
__attribute__((always_inline)) void Transform(i32 block[64], bool dc_only, Sink&& sink) {
  if (!dc_only) {
    dc_only = true;
    for (int i = 1; i < 64 && dc_only; ++i) dc_only = block[i] == 0;
  }
  if (dc_only) {
    const Lanes value = Lanes{} + idct::Clip((block[0] + 4) >> 3);
    for (int i = 0; i < 8; ++i) sink(i, value);
    return;
  }
  for (int row = 0; row < 8; ++row) Row(block + 8 * row);

  const Lanes c0 = Load(block), c1 = Load(block + 8), c2 = Load(block + 16), c3 = Load(block + 24),
              c4 = Load(block + 32), c5 = Load(block + 40), c6 = Load(block + 48),
              c7 = Load(block + 56);
  // Columns whose only non-zero value is the first take the short form, lane by lane.
  const Lanes rest = c1 | c2 | c3 | c4 | c5 | c6 | c7;
  const Lanes short_form = Clip((c0 + 32) >> 6);

  Lanes x0 = (c0 << 8) + 8192, x1 = c4 << 8, x2 = c6, x3 = c2, x4 = c1, x5 = c7, x6 = c5, x7 = c3;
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

  const Lanes only_dc = rest == 0;
  const auto pick = [&](Lanes full) { return only_dc ? short_form : Clip(full >> 14); };
  sink(0, pick(x7 + x1));
  sink(1, pick(x3 + x2));
  sink(2, pick(x0 + x4));
  sink(3, pick(x8 + x6));
  sink(4, pick(x8 - x6));
  sink(5, pick(x0 - x4));
  sink(6, pick(x3 - x2));
  sink(7, pick(x7 - x1));
}

}  // namespace

void IdctVector(i32 block[64]) {
  Transform(block, false, [&](int row, Lanes results) { Store(block + 8 * row, results); });
}

void IdctPlace(i32 block[64], u8* out, size_t stride, u32 rows, bool intra, bool dc_only) {
  Transform(block, dc_only, [&](int row, Lanes results) {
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
