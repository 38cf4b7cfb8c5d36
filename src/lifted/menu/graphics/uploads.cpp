// The uploads of the menus' images into GS memory. The pixels and the palette go at once over GIF
// path 3 straight from the image; the list of texture registers and the palette copies say what
// was uploaded, in upload order, since the menu last reset them.
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

constexpr u32 kGifPathActive = 0xC00;         // GIF_STAT's APATH
constexpr u64 kOneQuadwordSplit = 0x80000;    // In 4-bit units: 256 KB. Larger images go in halves.
constexpr u32 kPaletteFromTex1 = 0xFFE00000;  // A TEX1 with any of these has no palette of its own.
constexpr u8 kRecordPalette = 2;              // The register flag that also copies the palette.
constexpr u32 kSendChain = hw::kFromMemory | hw::kChainMode | hw::kStart;
constexpr u64 kOneAddressData = 0x1000000000008001;  // NLOOP 1, EOP, PACKED, one register: A+D

// The fields of an image's TEX0 that the uploads read.
struct ImageRegisters {
  explicit ImageRegisters(u64 tex0)
      : base(tex0 & 0x3FFF),
        buffer_width(tex0 >> 14 & 0x3F),
        format(tex0 >> 20 & 0x3F),
        log_width(tex0 >> 26 & 0xF),
        log_height(tex0 >> 30 & 0xF),
        clut_base(tex0 >> 37 & 0x3FFF),
        clut_format(tex0 >> 51 & 0xF),
        refused((tex0 >> 51 & 0x1F) != 0) {}

  // 4-bit units per pixel, as the game counts them.
  u32 Units() const {
    if (format == 0x13 || format == 0x1B) return 2;
    if (format == 0x14 || (format & 0x37) == 0x24) return 1;
    return 8;
  }
  u64 Size() const { return u64{Units()} << (log_width + log_height); }
  i32 Width() const { return 1 << log_width; }
  i32 Height() const { return 1 << log_height; }

  u32 base;
  u32 buffer_width;
  u32 format;
  u32 log_width;
  u32 log_height;
  u32 clut_base;
  u32 clut_format;
  bool refused;  // A palette in another format than 32-bit colour, or stored the other way.
};

// Base offsets are added to the image's own, unless they are the bases; either way a base goes
// on as a signed 16-bit value.
i32 Base(i32 given, u32 own, u32 absolute) {
  return static_cast<i16>(absolute != 0 ? given : given + static_cast<i32>(own));
}

// Until the GIF's channel has stopped and none of its paths is busy. There is no limit.
void WaitForGsIdle() {
  for (;;) {
    while (hw::GifChannel->Busy()) LoopHead();
    if ((hw::GifStatus & kGifPathActive) == 0) return;
    LoopHead();
  }
}

// One transfer from main memory. A rectangle that is too large for one leaves the packet as it
// was, and the game then sends what the packet's place held before; it is not sent.
void Send(Ptr<ImageUploadPacket> packet, i32 base, u32 buffer_width, u32 format, i32 x, i32 y,
          i32 width, i32 height, Ptr<void> from) {
  const i32 built = BuildImageUploadPacket(
      packet, base, static_cast<i16>(buffer_width), static_cast<gs::Psm>(format),
      static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(width), static_cast<i16>(height));
  FlushCache(0);
  if (built != 0) SendImageUpload(packet, from);
}

// The palette's transfer, for the indexed formats alone, as 32-bit pixels one buffer wide.
void SendPalette(Ptr<ImageUploadPacket> packet, const ImageRegisters& image, i32 base,
                 Ptr<void> palette) {
  if (image.format == static_cast<u32>(gs::Psm::kT8)) {
    Send(packet, base, 1, image.clut_format, 0, 0, 16, 16, palette);
  } else if (image.format == static_cast<u32>(gs::Psm::kT4)) {
    Send(packet, base, 1, image.clut_format, 0, 0, 8, 2, palette);
  }
}

// The copies of the palette stop at their 32 places, where the game writes on over the texture
// list and the counts.
void RecordPaletteAddress(const ImageRegisters& image) {
  const i32 m = MenuPaletteCount;
  if (m >= kMenuTextures) return;
  MenuPaletteAddresses[m] = image.clut_base << 8;
}

void CopyPalette(Ptr<void> palette) {
  const i32 m = MenuPaletteCount;
  if (m >= kMenuTextures) return;
  MoveBlock(MenuPaletteCopies[m], palette, kPaletteCopyBytes);
  MenuPaletteCount = m + 1;
}

Ptr<void> PaletteOf(Ptr<MenuImageRecord> image) {
  return image->pixels.As<u8>() + image->clut_offset;
}

bool HasOwnPalette(Ptr<MenuImageRecord> image) {
  return (static_cast<u32>(image->tex1) & kPaletteFromTex1) == 0;
}

// Both entry points; they differ only in whether the caller's bases are offsets. The list has
// room for 32 entries, past which the game writes over the palette addresses; it stops there.
i32 Upload(Ptr<MenuImageRecord> image, u32 flag, u32 path, i32 texture_base, i32 clut_base,
           u32 absolute) {
  const u8 record = static_cast<u8>(flag);
  if (record != 0) {
    const i32 n = MenuTextureCount;
    if (n < kMenuTextures) {
      MenuTextureList[n]->tex0 = image->tex0;
      MenuTextureList[n]->tex1 = image->tex1;
      MenuTextureCount = n + 1;
    }
  }
  i32 result;
  if (static_cast<u8>(path) == 1) {
    result = UploadTextureAndClut(image, record, texture_base, clut_base, absolute);
  } else {
    result = UploadTextureOnly(image, record, texture_base, absolute);
  }
  if (result == -1) return -1;
  MenuUploadCount = MenuUploadCount + 1;
  return 1;
}

}  // namespace

// One register written at once through channel 1; the routine does not wait for it to land.
void SendGsRegisterWrite::Body(u32 reg, u64 value) {
  PacketWriter chain(GsRegisterWriteChain);
  chain.Dma({.id = DmaTagId::kEnd, .quadwords = 3});
  chain.Words(VifCode::Nop(), VifCode::Nop(), VifCode::Flush(), VifCode::Directhl(2));
  chain.Put({kOneAddressData, static_cast<u64>(gs::GifReg::kAddressData)});
  chain.Put({value, reg});
  GsRegisterWriteChainEnd = chain.cursor();
  FlushCache(0);
  hw::Vif1Channel->WaitUntilIdle();
  hw::Vif1Channel->qwc = 0;
  hw::Vif1Channel->madr = 0;
  hw::Vif1Channel->tadr = Ptr<void>(GsRegisterWriteChain).address;
  hw::Vif1Channel->chcr = kSendChain;
}

// The pixels to the image's own places, in one transfer, and its palette; the texture cache is
// flushed at once.
i32 UploadTextureAndClutDirect::Body(Ptr<MenuImageRecord> image, u32 flag) {
  const ImageRegisters registers(image->tex0);
  if (registers.refused) return -1;
  Local<ImageUploadPacket> packet;
  Send(packet, static_cast<i16>(registers.base), registers.buffer_width, registers.format, 0, 0,
       registers.Width(), registers.Height(), image->pixels);
  WaitForGsIdle();
  if (static_cast<u8>(flag) == kRecordPalette) RecordPaletteAddress(registers);
  const Ptr<void> palette = PaletteOf(image);
  if (HasOwnPalette(image)) {
    SendPalette(packet, registers, static_cast<i16>(registers.clut_base), palette);
  }
  if (static_cast<u8>(flag) == kRecordPalette) CopyPalette(palette);
  SendGsRegisterWrite(static_cast<u32>(gs::Reg::kTexFlush), 0);
  return 1;
}

// The pixels, in two halves of rows when they are 256 KB or more, then the palette; the texture
// cache is flushed when the menu's chain runs.
i32 UploadTextureAndClut::Body(Ptr<MenuImageRecord> image, u32 flag, i32 texture_base,
                               i32 clut_base, u32 absolute) {
  const ImageRegisters registers(image->tex0);
  if (registers.refused) return -1;
  const u64 size = registers.Size();
  const i32 width = registers.Width();
  const i32 height = registers.Height();
  const i32 base = Base(texture_base, registers.base, absolute);
  Local<ImageUploadPacket> packet;
  if (size < kOneQuadwordSplit) {
    Send(packet, base, registers.buffer_width, registers.format, 0, 0, width, height,
         image->pixels);
    WaitForGsIdle();
  } else {
    const u32 half = static_cast<u32>(size) >> 2;
    Send(packet, base, registers.buffer_width, registers.format, 0, 0, width, height / 2,
         image->pixels);
    WaitForGsIdle();
    Send(packet, base, registers.buffer_width, registers.format, 0, height / 2, width, height / 2,
         image->pixels.As<u8>() + half);
    WaitForGsIdle();
  }
  if (static_cast<u8>(flag) == kRecordPalette) RecordPaletteAddress(registers);
  const Ptr<void> palette = PaletteOf(image);
  if (HasOwnPalette(image)) {
    SendPalette(packet, registers, Base(clut_base, registers.clut_base, absolute), palette);
  }
  if (static_cast<u8>(flag) == kRecordPalette) CopyPalette(palette);
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTexFlush), 0, static_cast<u32>(DmaTagId::kCnt),
                       0);
  return 1;
}

// The pixels alone, in one transfer whatever their size; the texture cache is flushed at once.
i32 UploadTextureOnly::Body(Ptr<MenuImageRecord> image, u32 /*ignored*/, i32 texture_base,
                            u32 absolute) {
  const ImageRegisters registers(image->tex0);
  if (registers.refused) return -1;
  Local<ImageUploadPacket> packet;
  Send(packet, Base(texture_base, registers.base, absolute), registers.buffer_width,
       registers.format, 0, 0, registers.Width(), registers.Height(), image->pixels);
  WaitForGsIdle();
  SendGsRegisterWrite(static_cast<u32>(gs::Reg::kTexFlush), 0);
  return 1;
}

// The caller's bases are offsets from the image's own.
i32 UploadMenuTexture::Body(Ptr<void> image, u32 flag, u32 path, i32 texture_offset,
                            i32 clut_offset) {
  return Upload(image.As<MenuImageRecord>(), flag, path, texture_offset, clut_offset, 0);
}

// The caller's bases are the places themselves.
i32 UploadMenuTextureB::Body(Ptr<void> image, u32 flag, u32 path, i32 texture_base, i32 clut_base) {
  return Upload(image.As<MenuImageRecord>(), flag, path, texture_base, clut_base, 1);
}

}  // namespace lifted
