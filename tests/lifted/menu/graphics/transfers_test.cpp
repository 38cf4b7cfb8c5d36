/*
 * Checks the DMA data that an image transfer adds to the menu's second chain. Queuing writes two
 * bodies into the sub-chain, one with the transfer registers and one referring to the pixels, then
 * adds a call to each in the main chain and advances both pointers. The tests compare the raw
 * words, and a refused transfer must leave both pointers where they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

class QueuedTransferTest : public GameTest {
 protected:
  QueuedTransferTest() {
    sub_chain = NewBytes(0x200);
    chain = NewBytes(0x100);
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = chain;
  }

  static std::vector<u32> WordsAt(Ptr<void> at, u32 count) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(at.As<u32>()[i]);
    return words;
  }

  Ptr<void> sub_chain;
  Ptr<void> chain;
};

// The two bodies and the two calls, word by word, for the transfers the menus make.
TEST_F(QueuedTransferTest, ATransferIsASetUpBodyAndAReferenceToThePixelsEachCalledFromTheChain) {
  struct Case {
    const char* name;
    // The sizes are in pixels, and the quadword count follows from the format: 8 x 2 at 32 bits is
    // 64 bytes, or 4 quadwords, while 256 x 256 at 4 bits is 32768 bytes, or 2048.
    i32 block, width, format, x, y, w, h;
    u64 bitbltbuf, trxpos, trxreg;
    u32 quadwords;
  } cases[] = {
      {"palette", 0x3C85, 1, 0, 0, 0, 8, 2, 0x00013C8500000000, 0, 0x0000000200000008, 4},
      {"4-bit image", 0x2D40, 4, 20, 0, 0, 256, 256, 0x14042D4000000000, 0, 0x0000010000000100,
       2048},
      {"placed", 0x100, 1, 0, 3, 5, 16, 4, 0x0001010000000000, 0x0005000300000000,
       0x0000000400000010, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both pointers go back to the start for each case, because the queuing moves them on.
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = chain;
    const u32 pixels = 0x1230;
    QueueImageTransfer(Ptr<void>(pixels), c.block, c.width, c.format, c.x, c.y, c.w, c.h);

    const u32 s = sub_chain.address;
    const u32 n = c.quadwords;
    auto low = [](u64 v) { return static_cast<u32>(v); };
    auto high = [](u64 v) { return static_cast<u32>(v >> 32); };
    const std::vector<u32> body = {
        0x10000007,
        0,
        0,
        0,  // cnt, 7 quadwords
        0,
        0,
        0x11000000,
        0x51000006 + n,  // FLUSH, DIRECTHL
        0x00000004,
        0x10000000,
        0xE,
        0,  // four A+D writes
        low(c.bitbltbuf),
        high(c.bitbltbuf),
        0x50,
        0,  //
        low(c.trxpos),
        high(c.trxpos),
        0x51,
        0,  //
        low(c.trxreg),
        high(c.trxreg),
        0x52,
        0,  //
        0,
        0,
        0x53,
        0,  // host to local
        0x8000 + n,
        0x08000000,
        0,
        0,  // IMAGE, EOP
        0x60000000,
        0,
        0,
        0,  // ret
        0x30000000 + n,
        pixels,
        0,
        0,  // ref to the pixels
        0x60000000,
        0,
        0,
        0,  // ret
    };
    EXPECT_THAT(WordsAt(sub_chain, 44), ElementsAreArray(body));
    // The first body takes nine quadwords, so the second call points 0x90 bytes in. With the two
    // quadwords of the second body the sub-chain grows by 0xB0.
    EXPECT_THAT(WordsAt(chain, 8),
                ElementsAreArray({0x50000000u, s, 0u, 0u, 0x50000000u, s + 0x90, 0u, 0u}));
    EXPECT_EQ(MenuSubChain2Ptr.Load().address, s + 0xB0);
    EXPECT_EQ(MenuChain2Ptr.Load().address, chain.address + 0x20);
  }
}

// The game queues what its stack held in place of the packet it could not build.
TEST_F(QueuedTransferTest, AnImageTooLargeForOneTransferQueuesNothing) {
  // At 32 bits this image is 512 * 256 * 4 bytes, or 0x8000 quadwords, one more than the 15-bit
  // loop count of a GIF tag can hold.
  QueueImageTransfer(Ptr<void>(0x1230), 0x100, 8, 0, 0, 0, 512, 256);
  EXPECT_EQ(MenuSubChain2Ptr.Load().address, sub_chain.address);
  EXPECT_EQ(MenuChain2Ptr.Load().address, chain.address);
}

}  // namespace
}  // namespace lifted
