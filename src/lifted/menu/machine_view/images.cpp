// Images between main memory and the GS for the submenus and the machine view, and the moving of
// the GS addresses that texture records carry.

#include "lifted/kit/hardware.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

// ---- TEX0's fields, by the GS's layout.

constexpr u32 kBaseMask = 0x3FFF;
// The colour table's base is a block number of 14 bits like the texture's own, so kBaseMask serves
// both fields.
constexpr u32 kClutShift = 37;

u32 BaseOf(u64 tex0) { return static_cast<u32>(tex0) & kBaseMask; }
u32 BufferWidthOf(u64 tex0) { return static_cast<u32>(tex0 >> 14) & 0x3F; }
u32 FormatOf(u64 tex0) { return static_cast<u32>(tex0 >> 20) & 0x3F; }
u32 WidthLogOf(u64 tex0) { return static_cast<u32>(tex0 >> 26) & 0xF; }
u32 HeightLogOf(u64 tex0) { return static_cast<u32>(tex0 >> 30) & 0xF; }
u32 ClutBaseOf(u64 tex0) { return static_cast<u32>(tex0 >> kClutShift) & kBaseMask; }
u32 ClutFormatOf(u64 tex0) { return static_cast<u32>(tex0 >> 51) & 0xF; }
u32 ClutLayoutOf(u64 tex0) { return static_cast<u32>(tex0 >> 55) & 1; }

// Each base is cut to 14 bits before it is merged, so a sum that runs over wraps and leaves the
// neighbouring fields intact: 0x3FF0 + 0x20 is stored as 0x10. The table's base is widened to 64
// bits first, since a shift by 37 would lose it in a 32-bit word.
u64 WithBases(u64 tex0, u32 base, u32 clut_base) {
  const u64 cleared = tex0 & ~(u64{kBaseMask} | u64{kBaseMask} << kClutShift);
  return cleared | (base & kBaseMask) | u64{clut_base & kBaseMask} << kClutShift;
}

constexpr u32 kFormat32 = 0;
constexpr u32 kFormat8 = 19;
constexpr u32 kFormat4 = 20;
constexpr u32 kPathActive = 0xC00;

gs::Psm AsFormat(i32 format) { return static_cast<gs::Psm>(static_cast<i16>(format)); }

// Until the GIF channel has ended and no path feeds the GS, both seen in one pass.
void WaitForGsIdle() {
  for (;;) {
    LoopHead();
    // A busy channel starts the pass again, so the path bits count only when they are read after
    // the channel was seen idle.
    if (hw::GifChannel->Busy()) continue;
    if ((hw::GifStatus & kPathActive) == 0) return;
  }
}

void SendRect(Ptr<ImageUploadPacket> descriptor, Ptr<void> pixels, i32 block, i32 buffer_width,
              u32 format, i32 width, i32 height) {
  BuildImageUploadPacket(descriptor, static_cast<i16>(block), buffer_width,
                         AsFormat(static_cast<i32>(format)), 0, 0, width, height);
  // The packet was built through the data cache, and DMA reads main memory, so the cache must be
  // written back before the transfer starts.
  FlushCache(0);
  SendImageUpload(descriptor, pixels);
}

// The pixels in chunks of at most 64 KB, then each colour table, with a wait after the last chunk
// and after every table. Both uploads are this with their own descriptor and bases.
Ptr<TextureImage> UploadImage(Ptr<TextureImage> image, Ptr<ImageUploadPacket> descriptor, i32 block,
                              i32 clut_block) {
  const i32 size = image->size;
  // A record of size 0 ends a chain: the null result tells a caller that walks from image to image
  // to stop.
  if (size == 0) return Ptr<TextureImage>();
  sceGsSyncPath(0, 0);
  const u64 tex0 = image->tex0;
  const u32 format = FormatOf(tex0);
  const u32 buffer_width = BufferWidthOf(tex0);
  const u32 width_log = WidthLogOf(tex0);
  u32 chunk_rows = 0;
  // 64 KB hold 0x20000 pixels of 4 bits or 0x10000 of 8 bits. Divided by the width, that is the
  // number of rows in a chunk, and the mask makes it even: an 8-bit image 512 wide goes in chunks
  // of 128 rows.
  if (format == kFormat4) chunk_rows = (0x20000u >> width_log) & 0xFFFE;
  if (format == kFormat8) chunk_rows = (0x10000u >> width_log) & 0xFFFE;
  const i32 width = static_cast<i16>(1 << width_log);
  u16 remaining = static_cast<u16>(1u << HeightLogOf(tex0));
  Ptr<u8> source = image->pixels;
  i32 base = block;
  // The game's loop had no chunk size for other formats, nor for images too wide for a chunk
  // to hold two rows, and never ended; such pixels are not sent.
  while (chunk_rows != 0) {
    LoopHead();
    const u32 rows = chunk_rows < remaining ? chunk_rows : remaining;
    SendRect(descriptor, source, base, static_cast<i32>(buffer_width), format, width,
             static_cast<i32>(rows));
    // The buffer width counts 64 pixels, which take 32 bytes at 4 bits and 64 at 8 bits. A GS
    // block is 256 bytes, so source and base advance in step: 128 rows of 8 bits at buffer width 8
    // move the source by 65536 bytes and the base by 256 blocks. The pixels must therefore be
    // stored as wide as the buffer.
    const u32 bytes_per_row = format == kFormat4 ? 32 : 64;
    const u32 blocks_per_row = format == kFormat4 ? 8 : 16;
    source += rows * buffer_width * bytes_per_row;
    base += static_cast<i32>(rows * buffer_width * blocks_per_row / 64);
    remaining = static_cast<u16>(remaining - rows);
    if (remaining == 0) break;
  }
  WaitForGsIdle();

  // The top 11 bits hold the index of the last table, not a count, so a value of 0 still sends one
  // table.
  const i32 last = static_cast<i32>(u32{image->clut_word} >> 21);
  // The offset of the tables is measured from the pixels, not from the start of the record.
  const Ptr<u8> palettes = image->pixels + static_cast<i32>(u32{image->clut_offset});
  const u32 clut_format = ClutFormatOf(tex0);
  const bool packed_layout = ClutLayoutOf(tex0) != 0;
  for (i32 i = 0; i <= last; ++i) {
    LoopHead();
    if (format == kFormat8) {
      if (packed_layout) {
        SendRect(descriptor, palettes, clut_block + i, 4, clut_format, 256, 1);
      } else {
        // 256 colours of 4 bytes fill 1024 bytes, or 4 blocks: table 2 is read at byte 2048 and
        // goes to clut_block + 8. The 16-colour tables below take 64 bytes and one block each.
        SendRect(descriptor, palettes + 1024 * i, clut_block + 4 * i, 1, clut_format, 16, 16);
      }
    } else if (format == kFormat4) {
      if (packed_layout) {
        SendRect(descriptor, palettes, clut_block + i, 1, clut_format, 16, 1);
      } else {
        SendRect(descriptor, palettes + 64 * i, clut_block + i, 1, clut_format, 8, 2);
      }
    } else {
      continue;
    }
    WaitForGsIdle();
  }
  // The size counts from the start of the record, so this is where the next record begins.
  return (image.As<u8>() + size).As<TextureImage>();
}

// A rectangle's row in units of 64 pixels, rounded up.
i32 BufferWidthFor(i32 width) { return width / 64 + (width % 64 != 0 ? 1 : 0); }

// A part's texture blocks follow each other with no table of addresses. Each takes 32 bytes and 32
// more for every extra quad, so one with 3 extra quads is 128 bytes long, and a wrong extra_quads
// would send all later writes of that part astray.
template <class Rewrite>
void RewriteModelTextures(Ptr<MenuModelData> model, Rewrite rewrite) {
  for (i32 k = 0; k < model->parts; ++k) {
    const Ptr<PartDataRecord> part = model->part + k;
    Ptr<MenuModelTextureBlock> block =
        InMenuModel(model, part->strips.Load()).As<MenuModelTextureBlock>();
    for (u32 j = 0; j < part->strip_count; ++j) {
      LoopHead();
      block->tex0 = rewrite(block->tex0);
      block = (block.As<u8>() + 32 + 32 * i32{block->extra_quads}).As<MenuModelTextureBlock>();
    }
  }
}

}  // namespace

// The destination is treated as a buffer just wide enough for the rectangle: a width of 100 gives
// a buffer width of 2, or 128 pixels. The packet is written uncached, so the flush is there for
// the pixels. The last wait lets the caller reuse them on return.
void SendImageRectToGs::Body(Ptr<void> pixels, i32 block, i32 x, i32 y, i32 width, i32 height,
                             i32 format) {
  BuildImageUploadPacket(hw::Uncached(Ptr<ImageUploadPacket>(SubmenuRectUpload)),
                         static_cast<i16>(block), BufferWidthFor(width), AsFormat(format),
                         static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(width),
                         static_cast<i16>(height));
  FlushCache(0);
  SendImageUpload(SubmenuRectUpload, pixels);
  hw::GifChannel->WaitUntilIdle();
}

// The result is the number of bytes the rectangle fills in main memory: 64 by 32 pixels give 8192
// at 32 bits, 2048 at 8 bits and 1024 at 4 bits.
i32 ReadImageRectFromGs::Body(Ptr<void> pixels, i32 block, i32 x, i32 y, i32 width, i32 height,
                              i32 format) {
  BuildImageReadbackPacket(hw::Uncached(Ptr<ImageReadbackPacket>(SubmenuRectReadback)),
                           static_cast<i16>(block), BufferWidthFor(width), AsFormat(format),
                           static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(width),
                           static_cast<i16>(height));
  FlushCache(0);
  RunImageReadback(SubmenuRectReadback, pixels);
  hw::GifChannel->WaitUntilIdle();
  switch (format) {
    case kFormat32: return width * height * 4;
    case kFormat8: return width * height;
    case kFormat4: return width * height / 2;
    default: return kFormat4;  // what the register last held; no caller reads it
  }
}

Ptr<TextureImage> UploadSubmenuImages::Body(Ptr<TextureImage> image) {
  return UploadImage(image, SubmenuImageUpload, static_cast<i32>(BaseOf(image->tex0)),
                     static_cast<i32>(ClutBaseOf(image->tex0)));
}

// Unlike the uploads, this does not test for the end of the chain: for a size of 0 it returns the
// same record again.
Ptr<TextureImage> NextImageRecord::Body(Ptr<TextureImage> image) {
  return (image.As<u8>() + static_cast<i32>(u32{image->size})).As<TextureImage>();
}

// The record's TEX0 still names the old place afterwards. To draw from the new one, SetTex0Bases
// must be given the same two blocks.
Ptr<TextureImage> UploadSubmenuImagesAt::Body(Ptr<TextureImage> image, i32 block, i32 clut_block) {
  return UploadImage(image, SubmenuImageUploadAt, block, clut_block);
}

Ptr<TextureImage> SetTex0Bases::Body(Ptr<TextureImage> image, u32 block, u32 clut_block) {
  image->tex0 = WithBases(image->tex0, block, clut_block);
  FlushCache(0);
  return image;
}

// The shift adds up with each call, while SetTex0Bases can be repeated without harm. A negative
// step works through wrapping: a delta of 0xFFFFFFF0 moves base 0x100 to 0xF0.
Ptr<TextureImage> OffsetTex0Bases::Body(Ptr<TextureImage> image, u32 block_delta, u32 clut_delta) {
  const u64 tex0 = image->tex0;
  image->tex0 = WithBases(tex0, BaseOf(tex0) + block_delta, ClutBaseOf(tex0) + clut_delta);
  FlushCache(0);
  return image;
}

// Every texture block carries its own TEX0 and is moved once per call. The data cache is not
// flushed here, as it is for a single image.
void OffsetModelTex0Bases::Body(Ptr<MenuModelData> model, u32 block_delta, u32 clut_delta) {
  RewriteModelTextures(model, [&](u64 tex0) {
    return WithBases(tex0, BaseOf(tex0) + block_delta, ClutBaseOf(tex0) + clut_delta);
  });
}

void SetModelTex0Bases::Body(Ptr<MenuModelData> model, u32 block, u32 clut_block) {
  RewriteModelTextures(model, [&](u64 tex0) { return WithBases(tex0, block, clut_block); });
}

}  // namespace lifted
