// Starting VIF1 chains, alone or one after another.
#include "lifted/render/chains/routines.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

constexpr u32 kVif1Channel = 1;
constexpr u32 kChained = hw::kFromMemory | hw::kChainMode | hw::kStart;

// With its tags' upper halves sent on to VIF1 as codes, and then waited for. The flag stays set.
void SendAndWait(Ptr<void> chain) {
  const Ptr<hw::DmaChannel> channel = DmaChannelAddress(kVif1Channel);
  channel->chcr = channel->chcr | hw::kTransferTags;
  DmaStartChain(channel, chain);
  hw::Vif1Channel->WaitUntilIdle();
}

}  // namespace

// The chain starts only once the last has ended and the data cache is in memory.
void KickVif1Chain::Body(Ptr<void> first_tag) {
  hw::Vif1Channel->WaitUntilIdle();
  FlushCache(0);
  hw::Vif1Channel->tadr = first_tag.address;
  hw::Vif1Channel->chcr = kChained;
}

void SendVif1ChainsAtoD::Body() {
  for (const Ptr<void> chain : {Ptr<void>(Vif1ChainA), Ptr<void>(Vif1ChainB), Ptr<void>(Vif1ChainC),
                                Ptr<void>(Vif1ChainD)}) {
    SendAndWait(chain);
  }
}

void SendVif1ChainE::Body() { SendAndWait(Vif1ChainE); }

void SendVif1ChainA::Body() { SendAndWait(Vif1ChainA); }

}  // namespace lifted
