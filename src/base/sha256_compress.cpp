/*
 * Mixes one 64-byte block into the SHA-256 state, with the processor's SHA instructions where it
 * has them and in plain C++ otherwise. Both paths read the same round constants and must give the
 * same state for the same input. The state holds its words in native byte order, while the block
 * is read as big-endian words.
 */
#include "base/sha256_compress.h"

#include <immintrin.h>

#include <bit>

#include "base/bits.h"

namespace ps2host {
namespace {

constexpr std::array<u32, 64> kRoundConstants = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2};

// The instructions want the state as the two vectors ABEF and CDGH, and do two rounds at a time.
[[gnu::target("sha")]] void CompressWithShaInstructions(Sha256State& state, const u8* block) {
  const auto load = [](const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); };
  // Reverses the bytes within each word and leaves the words in order: 61 62 63 80 loads as
  // 0x61626380.
  const __m128i to_big_endian = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  constexpr int kReverse = _MM_SHUFFLE(0, 1, 2, 3);

  const __m128i abcd = _mm_shuffle_epi32(load(&state[0]), kReverse);
  const __m128i efgh = _mm_shuffle_epi32(load(&state[4]), kReverse);
  // After the reversal a and e are in the top lanes, so joining the upper halves gives a, b, e, f
  // from the top down, and the lower halves c, d, g, h.
  const __m128i first_abef = _mm_unpackhi_epi64(efgh, abcd);
  const __m128i first_cdgh = _mm_unpacklo_epi64(efgh, abcd);
  __m128i abef = first_abef, cdgh = first_cdgh;

  __m128i schedule[4];  // the latest sixteen words
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) {
    __m128i& words = schedule[i % 4];
    if (i < 4) {
      words = _mm_shuffle_epi8(load(block + 16 * i), to_big_endian);
    } else {
      const __m128i newest = schedule[(i + 3) % 4];
      // The slot holds the four oldest words and is overwritten with the next four. For words 16
      // to 19, this step combines words 0 to 3 with the small sigma of 1 to 4, the next adds words
      // 9 to 12, and the last adds the other sigma, of words 14 to 17.
      words = _mm_sha256msg1_epu32(words, schedule[(i + 1) % 4]);
      words = _mm_add_epi32(words, _mm_alignr_epi8(newest, schedule[(i + 2) % 4], 4));
      words = _mm_sha256msg2_epu32(words, newest);
    }
    const __m128i input = _mm_add_epi32(words, load(&kRoundConstants[4 * i]));
    // Two rounds turn the old ABEF into the new CDGH, so only the new ABEF is computed, into the
    // variable that held CDGH. The second call swaps the roles back, and both names are right
    // again after four rounds.
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, input);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_unpackhi_epi64(input, input));
  }

  abef = _mm_add_epi32(abef, first_abef);
  cdgh = _mm_add_epi32(cdgh, first_cdgh);
  auto* out = reinterpret_cast<__m128i*>(state.data());
  _mm_storeu_si128(out, _mm_shuffle_epi32(_mm_unpackhi_epi64(cdgh, abef), kReverse));
  _mm_storeu_si128(out + 1, _mm_shuffle_epi32(_mm_unpacklo_epi64(cdgh, abef), kReverse));
}

}  // namespace

void Sha256Compress(Sha256State& state, const u8* block) {
  // Checked at run time, since only the function marked with the target may use these
  // instructions.
  if (__builtin_cpu_supports("sha")) return CompressWithShaInstructions(state, block);
  Sha256CompressPortably(state, block);
}

void Sha256CompressPortably(Sha256State& state, const u8* block) {
  using std::rotr;
  std::array<u32, 64> w;
  for (int i = 0; i < 16; ++i) w[i] = __builtin_bswap32(LoadUnaligned<u32>(block + 4 * i));
  for (int i = 16; i < 64; ++i) {
    const u32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ w[i - 15] >> 3;
    const u32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ w[i - 2] >> 10;
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }

  // These are copies; state keeps the input values, which are added back at the end.
  auto [a, b, c, d, e, f, g, h] = state;
#pragma GCC unroll 64
  for (int i = 0; i < 64; ++i) {
    const u32 choice = (e & f) ^ (~e & g);
    const u32 majority = (a & b) ^ (a & c) ^ (b & c);
    const u32 t1 =
        h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + choice + kRoundConstants[i] + w[i];
    const u32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + majority;
    // The order matters: each variable is passed on before it is overwritten, and e takes d before
    // d takes c.
    h = g, g = f, f = e, e = d + t1;
    d = c, c = b, b = a, a = t1 + t2;
  }
  const std::array result = {a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state[i] += result[i];
}

}  // namespace ps2host
