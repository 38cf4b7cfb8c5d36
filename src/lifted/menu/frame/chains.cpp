// The menu's two draw chains on DMA channel 1: what the drawers append with, and the kicks that end
// a frame's chains, send them and turn every pointer to the other half.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

constexpr u32 kGsRegisterQuadwords = 3;
constexpr u64 kOneAddressData = 0x1000000000008001;  // NLOOP 1, EOP, PACKED, one register:
constexpr u64 kAddressDataRegs = 0xE;                // A+D
constexpr u32 kSendFromChain = hw::kFromMemory | hw::kChainMode | hw::kStart;

// The tag that closes a chain; the channel stops at it.
void EndChain(const auto& pointer) {
  PacketWriter packet(pointer);
  packet.Dma({.id = DmaTagId::kEnd});
  pointer = packet.cursor();
}

void Send(u32 chain) {
  hw::Vif1Channel->qwc = 0;
  hw::Vif1Channel->madr = 0;
  hw::Vif1Channel->tadr = chain;
  hw::Vif1Channel->chcr = kSendFromChain;
}

}  // namespace

// What the frame before left in its report word, which starts every frame at 0.
Ptr<void> MenuFrameStart::Body() {
  const i32 report = MenuFrameReport;
  if (report != 0) MenuFrameReport = 0;
  RunningContext().SetWord(reg::v1, static_cast<u32>(report));
  return (&MenuFrameReport).As<void>(-0x298);  // The state block's base, where the menu keeps it.
}

// One GS register write on chain 2. With `link` set the tag's address is the sub-chain's place, so
// that a call tag (ID 5) sets the register and enters the packets appended after it there.
void EmitGsRegisterPacket::Body(u32 reg, u64 value, u32 tag_id, u64 link) {
  PacketWriter packet(MenuChain2Ptr);
  packet.Words(tag_id << 28 | kGsRegisterQuadwords, link != 0 ? MenuSubChain2Ptr.Load().address : 0,
               0, 0);
  packet.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(), VifCode::Directhl(2));
  packet.Words(static_cast<u32>(kOneAddressData), static_cast<u32>(kOneAddressData >> 32),
               static_cast<u32>(kAddressDataRegs), 0);
  packet.Put({value, reg});
  MenuChain2Ptr = packet.cursor();
}

void EmitDmaCallTag::Body() {
  PacketWriter packet(MenuChain2Ptr);
  packet.Dma({.id = DmaTagId::kCall, .address = MenuSubChain2Ptr});
  MenuChain2Ptr = packet.cursor();
}

void EmitDmaRetTag::Body() {
  PacketWriter packet(MenuSubChain2Ptr);
  packet.Dma({.id = DmaTagId::kRet});
  MenuSubChain2Ptr = packet.cursor();
}

// Chain 1, the model view. It must go before chain 2, whose kick turns the half.
void MenuVif1Kick1::Body() {
  const i32 half = MenuChainHalf;
  EndChain(MenuChain1Ptr);
  FlushCache(0);
  hw::Vif1Channel->WaitUntilIdle();
  Send((MenuChain1Base.Load() + half * kMenuChain1Half).address);
  MenuSubChain1Ptr = MenuSubChain1Base.Load() + (1 - half) * kMenuSubChain1Half;
  MenuChain1Ptr = MenuChain1Base.Load() + (1 - half) * kMenuChain1Half;
}

// Chain 2, and the start of the next frame's: a call into the new sub-chain half, whose ret it
// closes at once, and two zero quadwords for VU1.
void MenuVif1Kick2::Body() {
  const i32 half = MenuChainHalf;
  EndChain(MenuChain2Ptr);
  FlushCache(0);
  hw::Vif1Channel->WaitUntilIdle();  // Also for the chain that the first kick started.
  Send((MenuChain2Base.Load() + half * kMenuChain2Half).address);
  MenuChain2Ptr = MenuChain2Base.Load() + (1 - half) * kMenuChain2Half;
  MenuSubChain2Ptr = MenuSubChain2Base.Load() + (1 - half) * kMenuSubChain2Half;
  MenuChainHalf = 1 - half;
  EmitDmaCallTag();
  const Local<Quadword[2]> zeros;  // A Local starts zeroed.
  Vu1UploadAt12(zeros);
  EmitDmaRetTag();
}

}  // namespace lifted
