// Texture images sent to the GS's memory from their archives, with their colour tables, and the
// flush of the GS's texture cache.
#include "lifted/flow/boot/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/render/textures/gif_wait.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"

namespace lifted {

namespace {

using textures::WaitForGif;

// The chain that flushes the texture cache.
GLOBAL(0x1C1B130, TextureFlushChain, Quadword[3]);

// 256 x 256 pixels at 8 nibbles each make 0x80000, one over the limit, and are split; at 2 nibbles
// each they make 0x20000 and go whole.
constexpr u32 kWholeSendLimit = 0x7FFFF;  // in nibbles; larger images go in two halves

// One complete transfer: the packet is built, written back from the data cache and sent, and the
// call returns once the GIF is quiet. Successive calls therefore do not overlap.
void SendRectangle(i32 base, i32 buffer_width, gs::Psm format, i32 x, i32 y, i32 width, i32 height,
                   Ptr<void> data) {
  Local<ImageUploadPacket> packet;
  BuildImageUploadPacket(packet, base, buffer_width, format, x, y, width, height);
  // The DMA controller reads main memory and not the data cache, so packet words still in the
  // cache would be missed.
  FlushCache(0);
  SendImageUpload(packet, data);
  // The packet is a local and the channel may still be reading it, so the transfer must end before
  // this call does.
  WaitForGif();
}

bool IsEightBit(gs::Psm format) { return format == gs::Psm::kT8 || format == gs::Psm::kT8H; }
bool IsFourBit(gs::Psm format) {
  return format == gs::Psm::kT4 || format == gs::Psm::kT4HL || format == gs::Psm::kT4HH;
}

// The size of the pixels in nibbles.
i32 NibblesOf(const gs::Tex0& tex0) {
  // Formats that are not indexed all count as 8 nibbles. An 8-bit image with tw 8 and th 7 gives 2
  // << 15, or 65536 nibbles, which is 32768 bytes.
  const i32 per_pixel = IsEightBit(tex0.psm) ? 2 : IsFourBit(tex0.psm) ? 1 : 8;
  return static_cast<i32>(ShiftLeft(static_cast<u32>(per_pixel), tex0.tw + tex0.th));
}

// 256 colours as 16 x 16, 16 as 8 x 2, at the CLUT's base with a buffer 64 pixels wide.
void SendClut(Ptr<TextureImage> image, i32 clut_base) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(image->tex0);
  const Ptr<u8> clut = image->pixels + static_cast<i32>(image->clut_offset.Load());
  // The format of the pixels decides the size of the table, while cpsm is the format of its
  // colours. An image that is not indexed sends nothing here.
  if (IsEightBit(tex0.psm)) {
    SendRectangle(clut_base, 1, tex0.cpsm, 0, 0, 16, 16, clut);
  } else if (IsFourBit(tex0.psm)) {
    SendRectangle(clut_base, 1, tex0.cpsm, 0, 0, 8, 2, clut);
  }
}

// The images through the directory; each call gives the end of its image.
template <class Send>
Ptr<void> WalkArchive(Ptr<TextureArchive> archive, Ptr<void> empty, Send send) {
  // Without images there is no last one whose end could be given, so the caller chooses the
  // result.
  if (archive->image_count == 0) return empty;
  Ptr<void> end = nullptr;
  for (u32 i = 0; i < archive->image_count; ++i) {
    LoopHead();
    // Just the first word of the 16-byte entry is used. Being relative to the archive, it needs no
    // change after loading.
    const u32 offset = archive->directory[static_cast<i32>(i)]->words[0];
    // Each result replaces the one before, so the walk gives the end of the image listed last,
    // wherever the others lie.
    end = send(archive.As<TextureImage>(static_cast<i32>(offset)));
  }
  return end;
}

// With upload 0 nothing is sent and the call just finds the archive's end. For an empty archive
// that is the directory, 16 bytes from the start.
Ptr<void> UploadAll(Ptr<TextureArchive> archive, i32 upload) {
  return WalkArchive(archive, archive->directory,
                     [&](Ptr<TextureImage> image) { return UploadTextureImage(image, upload); });
}

// The same two offsets go to every image, so the images keep their distances from each other.
Ptr<void> UploadAllAt(Ptr<TextureArchive> archive, i32 upload, i32 texture_base, i32 clut_base) {
  return WalkArchive(archive, archive->directory, [&](Ptr<TextureImage> image) {
    return UploadTextureImageAt(image, upload, texture_base, clut_base);
  });
}

}  // namespace

// A large image goes in two halves of its rows.
void TransferTextureImage::Body(Ptr<TextureImage> image) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(image->tex0);
  const i32 width = 1 << tex0.tw, height = 1 << tex0.th;
  const i32 nibbles = NibblesOf(tex0);
  const i32 base = static_cast<i32>(tex0.tbp0), buffer_width = static_cast<i32>(tex0.tbw);
  if (nibbles <= static_cast<i32>(kWholeSendLimit)) {
    SendRectangle(base, buffer_width, tex0.psm, 0, 0, width, height, image->pixels);
  } else {
    SendRectangle(base, buffer_width, tex0.psm, 0, 0, width, height / 2, image->pixels);
    // Two nibbles make a byte, so half the image is nibbles / 4 bytes. For 512 x 512 at 8 bits,
    // 0x80000 nibbles, the second half starts at byte 0x20000, which is row 256.
    SendRectangle(base, buffer_width, tex0.psm, 0, height / 2, width, height / 2,
                  image->pixels + nibbles / 4);
  }
  SendClut(image, static_cast<i32>(gs::Tex0::Decode(image->tex0).cbp));
}

// Moved by the given offsets, in 16 bits; this one never splits.
void TransferTextureImageAt::Body(Ptr<TextureImage> image, i32 texture_base, i32 clut_base) {
  const gs::Tex0 tex0 = gs::Tex0::Decode(image->tex0);
  const i32 width = 1 << tex0.tw, height = 1 << tex0.th;
  // The mask drops the two bits of the buffer width that share the halfword with TBP0. An offset
  // of 0x100 takes an image from 0x1180 to 0x1280; a negative one moves it down.
  const u16 base = static_cast<u16>(texture_base + (image->tbp0_half & 0x3FFF));
  SendRectangle(base, static_cast<i32>(tex0.tbw), tex0.psm, 0, 0, width, height, image->pixels);
  // The colour table has an offset of its own, so it can move independently of the pixels.
  SendClut(image,
           static_cast<u16>(clut_base + static_cast<i32>(gs::Tex0::Decode(image->tex0).cbp)));
}

// The end is the image plus its size whether or not anything was sent, so upload 0 steps over an
// image.
Ptr<void> UploadTextureImage::Body(Ptr<TextureImage> image, i32 upload) {
  if (upload != 0) TransferTextureImage(image);
  return image.As<void>(static_cast<i32>(image->size.Load()));
}

Ptr<void> UploadTextureImageAt::Body(Ptr<TextureImage> image, i32 upload, i32 texture_base,
                                     i32 clut_base) {
  if (upload != 0) TransferTextureImageAt(image, texture_base, clut_base);
  return image.As<void>(static_cast<i32>(image->size.Load()));
}

// The first argument and the result of ReturnOne are both ignored.
Ptr<void> UploadTextureImageAlt::Body(i32, Ptr<TextureImage> image, i32 upload) {
  ReturnOne();
  return UploadTextureImage(image, upload);
}

Ptr<void> UploadTextureArchive::Body(Ptr<void> archive, i32 upload) {
  return UploadAll(archive.As<TextureArchive>(), upload);
}

// Sends without a condition, and gives null for an empty archive where UploadTextureArchive gives
// the directory.
Ptr<void> UploadTextureArchiveAll::Body(Ptr<void> archive) {
  return WalkArchive(archive.As<TextureArchive>(), nullptr,
                     [](Ptr<TextureImage> image) { return UploadTextureImage(image, 1); });
}

Ptr<void> UploadTextureArchiveAlt::Body(i32, Ptr<void> archive, i32 upload) {
  ReturnOne();
  return UploadAll(archive.As<TextureArchive>(), upload);
}

Ptr<void> UploadTextureArchiveAtAlt::Body(i32, Ptr<void> archive, i32 upload, i32 texture_base,
                                          i32 clut_base) {
  ReturnOne();
  return UploadAllAt(archive.As<TextureArchive>(), upload, texture_base, clut_base);
}

Ptr<void> LoadTextureArchive::Body(i32 file, Ptr<void> destination, i32 upload) {
  LoadDiscFile(file, destination, 0, 1);
  // The walk reads the directory straight from the destination, so the load has to be over first.
  WaitDiscLoad();
  return UploadAll(destination.As<TextureArchive>(), upload);
}

// The read goes on behind the loading screen.
Ptr<void> LoadTextureArchiveAt::Body(i32 file, Ptr<u8> destination, i32 upload, i32 texture_base,
                                     i32 clut_base) {
  LoadDiscFile(file, destination, 0, 0);
  // The walk that follows relies on the archive being in memory when this returns.
  LoadingScreenLoop();
  return UploadAllAt(destination.As<TextureArchive>(), upload, texture_base, clut_base);
}

i32 GsTexFlushSync::Body() {
  PacketWriter chain(TextureFlushChain);
  // The end tag carries the two quadwords behind it, the GIF tag and one register write, and then
  // stops the chain.
  chain.Dma({.id = DmaTagId::kEnd, .quadwords = 2});
  chain.Gif(PackedTag(1, {gs::GifReg::kAddressData}, gs::Prim{}));
  // The write itself causes the flush; the GS ignores the value.
  chain.Register(gs::Reg::kTexFlush, u64{0xFFFFFFFF});
  FlushCache(0);
  // An earlier transfer has to end before the channel's registers are changed.
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->tadr = Ptr<Quadword>(TextureFlushChain).address;
  // Start comes last, when tadr already points to the chain.
  hw::GifChannel->chcr = hw::kFromMemory | hw::kChainMode | hw::kStart;
  hw::GifChannel->WaitUntilIdle();
  return 0;
}

}  // namespace lifted
