// Transfers of a rectangle of pixels to and from the GS's memory.
#include <algorithm>

#include "lifted/sdk/dma/transfers.h"
#include "lifted/sdk/gs/common.h"
#include "lifted/sdk/kernel/support.h"

namespace lifted {

using namespace sdk;

namespace {

constexpr u32 kUploadQuadwords = SizeOf<ImageUploadPacket>() / 16;
constexpr u32 kReadbackQuadwords = SizeOf<ImageReadbackPacket>() / 16;

constexpr u32 kVif1Reversed = 1 << 23;      // FDR
constexpr u32 kVif1FifoCount = 0x1F << 24;  // FQC

gs::TrxReg SizeOfRectangle(i32 width, i32 height) {
  return gs::TrxReg::Decode(gs::TrxReg{Field(width), Field(height)}.Encode());
}

u32 ImageBytes(gs::Psm format, gs::TrxReg size) {
  return (size.rrw * size.rrh * gs::ValueBits(format) + 7) / 8;
}

// Turns the path between VIF1 and the GS around.
void SetBusReversed(bool reversed) {
  hw::Vif1->stat = reversed ? kVif1Reversed : 0;
  hw::Gs->busdir = reversed;
}

// Whole quadwords come by DMA. The rest is taken from the FIFO, so that nothing behind the image is
// overwritten.
bool Receive(Patience& patience, Ptr<void> pixels, u32 bytes) {
  constexpr u32 kMostQuadwords = 0xFFFF;
  Ptr<Quadword> next = pixels.As<Quadword>();
  for (u32 left = bytes / 16; left != 0;) {
    const u32 count = std::min(left, kMostQuadwords);
    StartTransfer(hw::Vif1Channel, kToMemory, next, count);
    if (!patience.UntilIdle(hw::Vif1Channel)) return false;
    next += static_cast<i32>(count);
    left -= count;
  }
  if (bytes % 16 == 0) return true;

  if (!patience.Until("VIF1", [] { return (hw::Vif1->stat & kVif1FifoCount) != 0; })) return false;
  Local<Quadword> last;
  MoveQuad(last, hw::Vif1Fifo);
  MoveBlock(next, last, bytes % 16);
  return true;
}

}  // namespace

// Returns the packet's size in quadwords, or 0 for an image that one tag cannot hold.
i32 BuildImageUploadPacket::Body(Ptr<ImageUploadPacket> packet, i32 block, i32 buffer_width,
                                 gs::Psm format, i32 x, i32 y, i32 width, i32 height) {
  const gs::TrxReg size = SizeOfRectangle(width, height);
  const u32 quadwords = (ImageBytes(format, size) + 15) / 16;
  if (quadwords > gs::GifTag::kMaxLoops) {
    PrintDiagnostic("BuildImageUploadPacket: the image is too large for one transfer");
    return 0;
  }

  gs::GifTag set_up = AddressDataTag(4);
  set_up.eop = false;
  PacketWriter writer(packet);
  writer.Gif(set_up);
  writer.Register(gs::Reg::kBitBltBuf,
                  gs::BitBltBuf{.dbp = Field(block), .dbw = Field(buffer_width), .dpsm = format});
  writer.Register(gs::Reg::kTrxPos, gs::TrxPos{.dsax = Field(x), .dsay = Field(y)});
  writer.Register(gs::Reg::kTrxReg, size);
  writer.Register(gs::Reg::kTrxDir, gs::TrxDir{gs::TransferDirection::kHostToLocal});
  writer.Gif(ImageTag(quadwords));
  return kUploadQuadwords;
}

// Returns while the pixels are still on their way; the packet may be used again at once.
i32 SendImageUpload::Body(Ptr<ImageUploadPacket> packet, Ptr<void> pixels) {
  Patience patience("SendImageUpload");
  if (!patience.UntilIdle(hw::GifChannel)) return kTimedOut;
  StartTransfer(hw::GifChannel, hw::kFromMemory, packet, kUploadQuadwords);
  if (!patience.UntilIdle(hw::GifChannel)) return kTimedOut;
  StartTransfer(hw::GifChannel, hw::kFromMemory, pixels, packet->ImageQuadwords());
  return 0;
}

// Returns the packet's size in quadwords.
i32 BuildImageReadbackPacket::Body(Ptr<ImageReadbackPacket> packet, i32 block, i32 buffer_width,
                                   gs::Psm format, i32 x, i32 y, i32 width, i32 height) {
  PacketWriter writer(packet);
  writer.Words(VifCode::Nop(), VifCode::Mskpath3(true), VifCode::Flusha(),
               VifCode::Direct(kReadbackQuadwords - 1));
  writer.Registers({
      {gs::Reg::kBitBltBuf,
       gs::BitBltBuf{.sbp = Field(block), .sbw = Field(buffer_width), .spsm = format}},
      {gs::Reg::kTrxPos, gs::TrxPos{.ssax = Field(x), .ssay = Field(y)}},
      {gs::Reg::kTrxReg, SizeOfRectangle(width, height)},
      {gs::Reg::kFinish, 0u},
      {gs::Reg::kTrxDir, gs::TrxDir{gs::TransferDirection::kLocalToHost}},
  });
  return kReadbackQuadwords;
}

// Returns once the pixels are in memory.
i32 RunImageReadback::Body(Ptr<ImageReadbackPacket> packet, Ptr<void> pixels) {
  const u32 bytes = ImageBytes(gs::BitBltBuf::Decode(packet->bitbltbuf->value).spsm,
                               gs::TrxReg::Decode(packet->trxreg->value));
  Patience patience("RunImageReadback");
  if (!patience.UntilIdle(hw::Vif1Channel)) return kTimedOut;

  hw::Gs->csr = kCsrFinish;
  StartTransfer(hw::Vif1Channel, hw::kFromMemory, packet, kReadbackQuadwords);
  bool received = patience.UntilIdle(hw::Vif1Channel) &&
                  patience.Until("the GS", [] { return (hw::Gs->csr & kCsrFinish) != 0; });
  if (received) {
    SetBusReversed(true);
    received = Receive(patience, pixels, bytes);
    SetBusReversed(false);
  }
  WriteVif1Fifo(Quad::FromWords(VifCode::Mskpath3(false), 0, 0, 0));
  return received ? 0 : kTimedOut;
}

}  // namespace lifted
