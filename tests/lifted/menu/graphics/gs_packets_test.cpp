/*
 * Checks the packets that the menu's frame blends and local copies append to its DMA chain, word
 * by word for the DMA and VIF headers and as decoded register writes for the GIF data. A blend
 * writes its whole packet into the main chain, while a local copy puts a body into the sub chain
 * and only a call to it into the main one. Both work through the two global chain pointers, which
 * the emitters move past what they write, so successive calls follow each other in memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// Points both chain pointers at fresh buffers and keeps the starting addresses, since the emitters
// move the pointers.
class MenuGsPacketTest : public GameTest {
 protected:
  MenuGsPacketTest() {
    sub_chain = NewBytes(0x200);
    chain = NewBytes(0x200);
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

// The writes common to both blends, with only the target, the texture and the two corners'
// coordinates left open. The 19 writes and their GIF tag make the 20 quadwords that the tests
// decode.
std::vector<DecodedWrite> BlendWrites(u64 frame, u64 texture, u64 first_uv, u64 second_uv) {
  return {Writes(gs::Reg::kPrModeCont, 1),
          Writes(gs::Reg::kFrame_1, frame),
          Writes(gs::Reg::kTest_1, 0),
          Writes(gs::Reg::kScissor_1, 0x00DF0000027F0000),
          Writes(gs::Reg::kAlpha_1, 0x0000003000000064),
          Writes(gs::Reg::kClamp_1, 5),
          Writes(gs::Reg::kXyOffset_1, 0),
          Writes(gs::Reg::kColClamp, 1),
          Writes(gs::Reg::kPabe, 0),
          Writes(gs::Reg::kTex0_1, texture),
          Writes(gs::Reg::kTex1_1, 0x60),
          Writes(gs::Reg::kTexa, 0x0000008000000080),
          Writes(gs::Reg::kRgbaq, 0x3F80000080808080),
          Writes(gs::Reg::kPrim, 0x15E),
          Writes(gs::Reg::kUv, first_uv),
          Writes(gs::Reg::kXyzf2, 0x0000000100000000),
          Writes(gs::Reg::kUv, second_uv),
          Writes(gs::Reg::kXyzf2, 0xE002800),
          Writes(gs::Reg::kTexFlush, 0)};
}

TEST_F(MenuGsPacketTest, EachBlendSetsTheWholeContextAndDrawsTheOtherBufferOverItsOwn) {
  EmitFrameBlendPacketA(1, 0);
  // The DMA tag counts 0x15 quadwords: one with the VIF codes and the 0x14 of GIF data that the
  // last code announces. With the tag itself that makes 0x160 bytes.
  EXPECT_THAT(WordsAt(chain, 8),
              ElementsAre(0x10000015u, 0u, 0u, 0u, 0u, 0u, 0x11000000u, 0x51000014u));
  // The texture's block 0x8C0 is B's frame page 0x46 * 32, so A samples the buffer that B draws
  // to. Coordinates have four fraction bits, so A's first v of 0x10 is one texel down, where B
  // starts at 0.
  EXPECT_THAT(DecodeGif(chain.As<u8>() + 0x20, 20),
              ElementsAreArray(BlendWrites(0xA0000, 0x00000006A80288C0, 0x100000, 0xE102800)));
  EXPECT_EQ(MenuChain2Ptr.Load().address, chain.address + 0x160);

  const Ptr<void> second = MenuChain2Ptr;
  EmitFrameBlendPacketB(1, 0);
  EXPECT_THAT(DecodeGif(second.As<u8>() + 0x20, 20),
              ElementsAreArray(BlendWrites(0xA0046, 0x00000006A8028000, 0, 0xE002800)));
}

TEST_F(MenuGsPacketTest, TheBlendsTagTakesTheLowFourBitsOfItsIdAndTheSubChainWhenLinked) {
  EmitFrameBlendPacketA(0x1F, 1);
  // Of 0x1F only 0xF fits in the tag's top four bits. Linking stores the sub chain's address but
  // does not move its pointer.
  EXPECT_THAT(WordsAt(chain, 2), ElementsAre(0xF0000015u, sub_chain.address));
  EXPECT_EQ(MenuSubChain2Ptr.Load().address, sub_chain.address);
}

TEST_F(MenuGsPacketTest, ALocalCopyIsACalledBodyOfFourRegisterWrites) {
  struct Case {
    const char* name;
    void (*queue)();
    u64 buffers;
    u64 size;
  } cases[] = {
      {"band", [] { QueueLocalCopyBand(); }, 0x0010204000101A40, 0x0000001800000400},
      {"line", [] { QueueLocalCopyLine(); }, 0x00103D8000103D40, 0x0000000100000400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both pointers go back to the start for each case, as the expected addresses count from
    // there.
    MenuSubChain2Ptr = sub_chain;
    MenuChain2Ptr = chain;
    c.queue();
    // The second call shows that each copy gets its own body, 0x80 further on: a tag, six
    // quadwords and the return tag.
    c.queue();
    EXPECT_THAT(WordsAt(chain, 8), ElementsAre(0x50000000u, sub_chain.address, 0u, 0u, 0x50000000u,
                                               sub_chain.address + 0x80, 0u, 0u));
    EXPECT_THAT(WordsAt(sub_chain, 8),
                ElementsAre(0x10000006u, 0u, 0u, 0u, 0u, 0u, 0x11000000u, 0x51000005u));
    EXPECT_THAT(DecodeGif(sub_chain.As<u8>() + 0x20, 5),
                ElementsAre(Writes(gs::Reg::kBitBltBuf, c.buffers), Writes(gs::Reg::kTrxPos, 0),
                            Writes(gs::Reg::kTrxReg, c.size), Writes(gs::Reg::kTrxDir, 2)));
    // The return tag follows the first tag and its six quadwords, at 0x10 + 0x60. It sends the DMA
    // back to the main chain after the call.
    EXPECT_THAT(WordsAt(sub_chain.As<u8>() + 0x70, 4), ElementsAre(0x60000000u, 0u, 0u, 0u));
    EXPECT_EQ(MenuSubChain2Ptr.Load().address, sub_chain.address + 0x100);
    EXPECT_EQ(MenuChain2Ptr.Load().address, chain.address + 0x20);
  }
}

}  // namespace
}  // namespace lifted
