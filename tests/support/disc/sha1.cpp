/*
 * Computes a SHA-1 digest in one call, on a padded copy of the whole input.
 */
#include "support/disc/sha1.h"

#include <bit>
#include <vector>

namespace test {

Sha1Digest Sha1(std::span<const u8> bytes) {
  std::vector<u8> message(bytes.begin(), bytes.end());
  const u64 bits = u64{bytes.size()} * 8;
  // The mark, zeros and the 8-byte bit count fill whole blocks: 3 bytes of input make one block of
  // 64, but 56 bytes make two, as the count no longer fits in the first.
  message.push_back(0x80);
  while (message.size() % 64 != 56) message.push_back(0);
  for (int i = 7; i >= 0; --i) message.push_back(static_cast<u8>(bits >> (8 * i)));

  std::array<u32, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  for (size_t block = 0; block < message.size(); block += 64) {
    std::array<u32, 80> w{};
    for (int i = 0; i < 16; ++i) {
      const u8* at = &message[block + 4 * i];
      w[i] = u32{at[0]} << 24 | u32{at[1]} << 16 | u32{at[2]} << 8 | at[3];
    }
    // Each further word depends on earlier ones, so the first 16 must be in place.
    for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    u32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      u32 f, k;
      if (i < 20) {
        f = (b & c) | (~b & d), k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d, k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d, k = 0xCA62C1D6;
      }
      const u32 next = std::rotl(a, 5) + f + e + k + w[i];
      // The order matters: each variable takes its neighbour's value before that neighbour is
      // overwritten.
      e = d, d = c, c = std::rotl(b, 30), b = a, a = next;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }

  Sha1Digest digest{};
  // Takes the words' bytes from the most significant down.
  for (int i = 0; i < 20; ++i) digest[i] = static_cast<u8>(h[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

}  // namespace test
