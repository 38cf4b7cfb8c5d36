/*
 * Checks known digests, of whole inputs and of one fed in pieces, and then compares the two block
 * compressions with each other.
 */
#include "base/sha256.h"

#include <gtest/gtest.h>

#include "base/sha256_compress.h"
#include "base/text.h"

namespace ps2host {
namespace {

TEST(Sha256, GivesThePublishedDigests) {
  EXPECT_EQ(Sha256HexDigest({}),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // 56 bytes: the length no longer fits the last block.
  EXPECT_EQ(Sha256HexDigest(AsBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");

  Sha256 in_pieces;
  // 1000 bytes are 15 blocks of 64 and 40 bytes over, so each update must carry a part block on to
  // the next.
  for (int i = 0; i < 1000; ++i) in_pieces.Update(AsBytes(std::string(1000, 'a')));
  EXPECT_EQ(ToHex(in_pieces.Finish()),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, EveryProcessorCompressesAlike) {
  Sha256State chosen = {1, 2, 3, 4, 5, 6, 7, 8}, portable = chosen;
  std::array<u8, 64> block{};
  for (u32 round = 0; round < 500; ++round) {
    // A byte of the last state goes into the block, at the next position each round, so the input
    // keeps changing and both states build on all the rounds before.
    block[round % block.size()] = static_cast<u8>(portable[0]);
    Sha256Compress(chosen, block.data());
    Sha256CompressPortably(portable, block.data());
    ASSERT_EQ(chosen, portable);
  }
}

}  // namespace
}  // namespace ps2host
