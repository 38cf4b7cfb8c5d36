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
  // Sixteen places at once: where a byte is 0, the next is 0 and the one after is 1.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
  const auto load = [data](u64 at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
  };
  u64 at = from;
  for (; at + 19 <= size; at += 16) {  // the value byte of the last place lies inside too
    const __m128i prefixes = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi8(load(at), zero), _mm_cmpeq_epi8(load(at + 1), zero)),
        _mm_cmpeq_epi8(load(at + 2), one));
    const u32 found = static_cast<u32>(_mm_movemask_epi8(prefixes));
    if (found != 0) return static_cast<i64>(at + static_cast<u32>(__builtin_ctz(found)));
  }
  return FindStartCodePrefixReference(data, size, at);
}

}  // namespace ps2host
