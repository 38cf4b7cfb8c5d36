/*
 * Feeds a message of any length to the block compression, buffering only incomplete blocks; whole
 * blocks are compressed straight from the caller's bytes.
 */
#include "base/sha256.h"

#include <algorithm>
#include <bit>

#include "base/sha256_compress.h"
#include "base/text.h"

namespace ps2host {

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
  // Taken before the padding, which Update also adds to length_.
  const auto bit_length = std::bit_cast<std::array<u8, 8>>(__builtin_bswap64(length_ * 8));
  const std::array<u8, kBlockBytes> padding = {0x80};
  // Pads so that the 8 length bytes end a block: an empty message gets 56 bytes, one of 56 bytes
  // gets 64.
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
