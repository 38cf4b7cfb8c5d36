// SHA-256 (FIPS 180-4), for the boot executable and for downloads.
#pragma once

#include <array>
#include <span>
#include <string>

#include "base/types.h"

namespace ps2host {

class Sha256 {
 public:
  using Digest = std::array<u8, 32>;

  void Update(std::span<const u8> bytes);

  // Ends the message; the object is not used afterwards.
  Digest Finish();

 private:
  static constexpr std::size_t kBlockBytes = 64;

  std::array<u32, 8> state_ = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                               0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
  std::array<u8, kBlockBytes> partial_block_{};
  u64 length_ = 0;
};

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256HexDigest(std::span<const u8> bytes);

}  // namespace ps2host
