#include <immintrin.h>

#include "video/mpeg2/bit_reader.h"

namespace ps2host {

i64 FindStartCodePrefixReference(const u8* data, u64 size, u64 from) {
  u64 at = from;
  while (at + 3 < size) {
    // The third byte of a prefix is 1 and the two before it are 0.
    if (data[at + 2] > 1) {
      at += 3;
    } else if (data[at + 2] == 1 && data[at] == 0 && data[at + 1] == 0) {
      return static_cast<i64>(at);
    } else {
      ++at;
    }
  }
  return -1;
}

i64 FindStartCodePrefix(const u8* data, u64 size, u64 from) {
  // No prefix begins at any of the sixteen places from `at` when none of the bytes two to
  // seventeen on from there, which would be its last, is 0 or 1.
  const __m128i low_bit_clear = _mm_set1_epi8(static_cast<char>(0xFE));
  u64 at = from;
  while (at + 19 <= size) {  // the value byte of the last place lies inside too
    const __m128i thirds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 2));
    const __m128i small = _mm_cmpeq_epi8(_mm_and_si128(thirds, low_bit_clear), _mm_setzero_si128());
    if (_mm_movemask_epi8(small) == 0) {
      at += 16;
      continue;
    }
    for (const u64 end = at + 16; at < end; ++at) {
      if (data[at + 2] == 1 && data[at] == 0 && data[at + 1] == 0) return static_cast<i64>(at);
    }
  }
  return FindStartCodePrefixReference(data, size, at);
}

}  // namespace ps2host
