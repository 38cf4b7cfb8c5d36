/*
 * Resets and starts DMA channels through their registers, resets the vector units and their
 * interfaces, and prints the registers when a wait is given up. Channels are found by number in
 * one address table, which DmaReset also walks. Starting a chain waits for the channel's previous
 * transfer, not for the new one.
 */
#include "lifted/sdk/dma/transfers.h"

#include "base/text.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/kernel/support.h"

namespace lifted {
namespace {

constexpr u32 kChannelAddresses[] = {0x10008000, 0x10009000, 0x1000A000, 0x1000B000, 0x1000B400,
                                     0x1000C000, 0x1000C400, 0x1000C800, 0x1000D000, 0x1000D400};
constexpr u32 kChannelCount = std::size(kChannelAddresses);

// The three channels to the IOP are the kernel's.
constexpr u32 kOwnChannels = 0b11'0001'1111;

void PrintChannel(const char* name, Ptr<hw::DmaChannel> channel) {
  sdk::PrintDiagnostic(ps2host::Format("  %s: CHCR=%08X TADR=%08X MADR=%08X QWC=%08X", name,
                                       channel->chcr.Load(), channel->tadr.Load(),
                                       channel->madr.Load(), channel->qwc.Load()));
}

void ResetVif(Ptr<hw::VifRegisters> vif) {
  constexpr u32 kReset = 1, kIgnoreTagAndCodeErrors = 6;
  vif->fbrst = kReset;
  vif->err = kIgnoreTagAndCodeErrors;
}

}  // namespace

// False in every case, so a wait can return it as its own failure.
bool sdk::Patience::GiveUp(const char* awaited) const {
  PrintDiagnostic(ps2host::Format("%s: gave up waiting for %s", routine_, awaited));
  PrintChannel("D1", hw::Vif1Channel);
  PrintChannel("D2", hw::GifChannel);
  PrintDiagnostic(ps2host::Format("  VIF1_STAT=%08X GIF_STAT=%08X", hw::Vif1->stat.Load(),
                                  hw::GifStatus.Load()));
  return false;
}

// Numbers 0 to 9 are valid; 10 and above give a null pointer.
Ptr<hw::DmaChannel> DmaChannelAddress::Body(u32 number) {
  return Ptr<hw::DmaChannel>(number < kChannelCount ? kChannelAddresses[number] : 0);
}

// Returns whether transfers were enabled before.
i32 DmaReset::Body(i32 enable) {
  constexpr u32 kEnabled = 1;
  const bool was_enabled = hw::DmaControl & kEnabled;
  for (u32 number = 0; number < kChannelCount; ++number) {
    // For number 5 the mask shifts to 0b11000, whose lowest bit is 0, so the channel is skipped,
    // as are 6 and 7.
    if ((kOwnChannels >> number & 1) == 0) continue;
    const Ptr<hw::DmaChannel> channel(kChannelAddresses[number]);
    channel->chcr = 0;
    channel->tadr = 0;
    channel->madr = 0;
  }
  hw::DmaStatus = kOwnChannels;  // acknowledges their completions
  hw::DmaPriorityControl = 0;
  hw::DmaControl = enable == 1 ? kEnabled : 0;
  return was_enabled;
}

// Whether tags are transferred too stays as the caller has set it.
void DmaStartChain::Body(Ptr<hw::DmaChannel> channel, Ptr<void> first_tag) {
  constexpr u32 kModeBits = 0xC;
  channel->WaitUntilIdle();
  channel->tadr = sdk::DmaAddress(first_tag);
  // A count left over would be sent from madr before the first tag is read.
  channel->qwc = 0;
  // The old mode bits are cleared because OR alone could not remove them. The start bit goes in
  // last, once tadr and qwc are set.
  channel->chcr = (channel->chcr & ~kModeBits) | hw::kFromMemory | hw::kChainMode | hw::kStart;
}

void Vu0Reset::Body() { RunningContext().vi[kVuFbrst] |= 1 << 1; }

// Both units share one register, with VU1's reset bit eight above VU0's.
void Vu1Reset::Body() { RunningContext().vi[kVuFbrst] |= 1 << 9; }

void Vif0Reset::Body() { ResetVif(hw::Vif0); }

void Vif1Reset::Body() { ResetVif(hw::Vif1); }

}  // namespace lifted
