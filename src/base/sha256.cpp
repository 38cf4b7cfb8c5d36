#include "base/sha256.h"

#include <algorithm>
#include <bit>

#include "base/bits.h"
#include "base/text.h"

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

void Sha256Compress(std::array<u32, 8>& state, const u8* block) {
  using std::rotr;
  std::array<u32, 64> w;
  for (int i = 0; i < 16; ++i) w[i] = __builtin_bswap32(LoadUnaligned<u32>(block + 4 * i));
  for (int i = 16; i < 64; ++i) {
    const u32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ w[i - 15] >> 3;
    const u32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ w[i - 2] >> 10;
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }

  auto [a, b, c, d, e, f, g, h] = state;
#pragma GCC unroll 64
  for (int i = 0; i < 64; ++i) {
    const u32 choice = (e & f) ^ (~e & g);
    const u32 majority = (a & b) ^ (a & c) ^ (b & c);
    const u32 t1 =
        h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + choice + kRoundConstants[i] + w[i];
    const u32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + majority;
    h = g, g = f, f = e, e = d + t1;
    d = c, c = b, b = a, a = t1 + t2;
  }
  const std::array result = {a, b, c, d, e, f, g, h};
  for (int i = 0; i < 8; ++i) state[i] += result[i];
}

}  // namespace

void Sha256::Update(std::span<const u8> bytes) {
  while (!bytes.empty()) {
    const std::size_t filled = length_ % kBlockBytes;
    const std::size_t count = std::min(kBlockBytes - filled, bytes.size());
    if (count == kBlockBytes) {
      Sha256Compress(state_, bytes.data());
    } else {
      std::copy_n(bytes.data(), count, &partial_block_[filled]);
      if (filled + count == kBlockBytes) Sha256Compress(state_, partial_block_.data());
    }
    length_ += count;
    bytes = bytes.subspan(count);
  }
}

Sha256::Digest Sha256::Finish() {
  const auto bit_length = std::bit_cast<std::array<u8, 8>>(__builtin_bswap64(length_ * 8));
  const std::array<u8, kBlockBytes> padding = {0x80};
  Update(std::span(padding).first(kBlockBytes - (length_ + bit_length.size()) % kBlockBytes));
  Update(bit_length);
  for (u32& word : state_) word = __builtin_bswap32(word);
  return std::bit_cast<Digest>(state_);
}

std::string Sha256HexDigest(std::span<const u8> bytes) {
  Sha256 hash;
  hash.Update(bytes);
  return ToHex(hash.Finish());
}

}  // namespace ps2host
