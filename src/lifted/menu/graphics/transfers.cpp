// Image transfers queued on the second menu chain: a body in the sub-chain that sets the transfer
// up, and a second body whose ref tag has the DMA read the pixels where they lie, so that they
// reach the GS in order with the frame's drawing.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/sdk/gs/records.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted {
namespace {

constexpr u32 kSetUpQuadwords = 7;  // The VIF codes and the six GIF quadwords.
constexpr u32 kGifQuadwords = 6;

void PutAddressData(PacketWriter& body, Ptr<GsRegisterPair> pair, gs::Reg reg) {
  body.Put({pair->value, static_cast<u64>(reg)});
}

}  // namespace

// The pixels must stay in place until the chain has run. A rectangle too large for one transfer
// leaves the packet unwritten, and the game then queues what its stack held; nothing is queued.
void QueueImageTransfer::Body(Ptr<void> pixels, i32 block, i32 buffer_width, i32 format, i32 x,
                              i32 y, i32 width, i32 height) {
  Local<ImageUploadPacket> packet;
  const i32 built = BuildImageUploadPacket(
      packet, static_cast<i16>(block), static_cast<i16>(buffer_width),
      static_cast<gs::Psm>(static_cast<i16>(format)), static_cast<i16>(x), static_cast<i16>(y),
      static_cast<i16>(width), static_cast<i16>(height));
  if (built == 0) return;
  const u32 quadwords = packet->ImageQuadwords();

  EmitDmaCallTag();
  PacketWriter body(MenuSubChain2Ptr);
  body.Dma({.id = DmaTagId::kCnt, .quadwords = kSetUpQuadwords});
  body.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(),
             VifCode::Directhl(kGifQuadwords + quadwords));
  body.Copy(packet->tag);
  PutAddressData(body, packet->bitbltbuf, gs::Reg::kBitBltBuf);
  PutAddressData(body, packet->trxpos, gs::Reg::kTrxPos);
  PutAddressData(body, packet->trxreg, gs::Reg::kTrxReg);
  PutAddressData(body, packet->trxdir, gs::Reg::kTrxDir);
  body.Copy(packet->image_tag);
  MenuSubChain2Ptr = body.cursor();
  EmitDmaRetTag();

  EmitDmaCallTag();
  PacketWriter reference(MenuSubChain2Ptr);
  reference.Dma({.id = DmaTagId::kRef, .quadwords = quadwords, .address = pixels});
  MenuSubChain2Ptr = reference.cursor();
  EmitDmaRetTag();
}

}  // namespace lifted
