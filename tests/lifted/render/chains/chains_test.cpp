// VIF1 chains walked by the DMA controller and unpacked by VIF1 into VU1's data memory.

#include "lifted/render/chains/routines.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

using Chains = GsFixture;

const Ptr<u32> kVu1Data(0x1100C000);

std::vector<u32> Vu1Words(u32 quadword, u32 count) {
  std::vector<u32> words;
  for (u32 i = 0; i < 4 * count; ++i) words.push_back(kVu1Data[4 * quadword + i]);
  return words;
}

// Two vectors to `quadword`, the codes in the tag so that the channel must pass them on.
void PlantTaggedChain(Ptr<void> at, u32 quadword, u32 first) {
  PacketWriter chain(at);
  chain.Dma({DmaTagId::kCnt, 2}, VifCode::Stcycl(4, 4),
            VifCode::Unpack(UnpackFormat::kV4_32, quadword, 2));
  for (u32 i = 0; i < 8; ++i) chain.Word(first + i);
  chain.Dma({DmaTagId::kEnd, 0});
}

TEST_F(Chains, AKickWalksTheChainWithItsCodesInTheData) {
  // A reference to data elsewhere, then the end: the tags themselves are not sent on.
  const Ptr<u32> data = New<u32>(12);
  const u32 words[] = {
      0, 0, VifCode::Stcycl(4, 4), VifCode::Unpack(UnpackFormat::kV4_32, 0x20, 2), 1, 2, 3, 4, 5, 6,
      7, 8};
  for (u32 i = 0; i < 12; ++i) data[i] = words[i];
  PacketWriter chain(NewBytes(64));
  chain.Dma({DmaTagId::kRef, 3, data}, VifCode::Mark(7), VifCode::Mark(7));
  chain.Dma({DmaTagId::kEnd, 0});
  Run([&] {
    Boot();
    KickVif1Chain(chain.start());
    KickVif1Chain(chain.start());  // waits for the first
    hw::Vif1Channel->WaitUntilIdle();
    EXPECT_EQ(hw::Vif1Channel->chcr & hw::kTransferTags, 0u);
  });
  EXPECT_THAT(Vu1Words(0x20, 2), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_EQ(hw::Vif1->mark & 0xFFFF, 0u);
}

TEST_F(Chains, TheFixedChainsGoOneAfterAnotherWithTheirTagsCodesPassedOn) {
  PlantTaggedChain(Vif1ChainA, 0x00, 0x100);
  PlantTaggedChain(Vif1ChainB, 0x02, 0x200);
  PlantTaggedChain(Vif1ChainC, 0x04, 0x300);
  PlantTaggedChain(Vif1ChainD, 0x06, 0x400);
  PlantTaggedChain(Vif1ChainE, 0x08, 0x500);
  Run([&] {
    Boot();
    SendVif1ChainsAtoD();
    EXPECT_FALSE(hw::Vif1Channel->Busy());
    EXPECT_NE(hw::Vif1Channel->chcr & hw::kTransferTags, 0u);
    SendVif1ChainE();
  });
  EXPECT_EQ(Vu1Words(0x00, 1)[0], 0x100u);
  EXPECT_EQ(Vu1Words(0x02, 2)[7], 0x207u);
  EXPECT_EQ(Vu1Words(0x04, 1)[3], 0x303u);
  EXPECT_EQ(Vu1Words(0x06, 2)[4], 0x404u);
  EXPECT_THAT(Vu1Words(0x08, 1), ElementsAre(0x500, 0x501, 0x502, 0x503));
  EXPECT_EQ(Vu1Words(0x0A, 1)[0], 0u);
}

}  // namespace
}  // namespace lifted
