// Copies of rectangles inside the GS's memory, and images turned round by some rows or columns
// through the scratchpad.
#include "lifted/kit/packet.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/textures/gif_wait.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

using textures::WaitForGif;

// Each copy has its packet, which it refills every time.
GLOBAL(0x1C1B230, LocalCopyPacket, Quadword[5]);
GLOBAL(0x1C1B330, LocalCopyTopDownPacket, Quadword[5]);

constexpr u64 kLocalToLocal = 2;                // TRXDIR
// Bits 59 and 60 choose the corner where the copy starts: 3 is the lower right, 0 the upper left.
// This matters when source and destination overlap.
constexpr u64 kLowerRightFirst = u64{3} << 59;  // TRXPOS DIR
// The GIF tag and the four register writes behind it, which fill a packet area exactly.
constexpr u32 kCopyQuadwords = 5;

// The fields go in as they come, unmasked: a value too large spills into the next one.
struct LocalCopy {
  u64 source_base, source_width, source_format, source_x, source_y, width, height, destination_base;
  u32 destination_width, destination_format, destination_x, destination_y;
};

void SendLocalCopy(Ptr<Quadword> area, const LocalCopy& copy, u64 direction) {
  PacketWriter packet(area);
  packet.Gif(PackedTag(4, {gs::GifReg::kAddressData}, gs::Prim{}));
  // The destination's 32-bit fields are widened first, because shifting a 32-bit value by 48 or 56
  // is undefined. Base 0x2640, width 1 and format 0 on both sides give 0x0001264000012640.
  const u64 bitbltbuf = copy.source_base | copy.source_width << 16 | copy.source_format << 24 |
                        copy.destination_base << 32 | u64{copy.destination_width} << 48 |
                        u64{copy.destination_format} << 56;
  // The destination's y has the 11 bits from 48 to 58; a y of 2048 would already set the lower
  // direction bit.
  const u64 trxpos = copy.source_x | copy.source_y << 16 | u64{copy.destination_x} << 32 |
                     u64{copy.destination_y} << 48 | direction;
  packet.Register(gs::Reg::kBitBltBuf, bitbltbuf);
  packet.Register(gs::Reg::kTrxPos, trxpos);
  packet.Register(gs::Reg::kTrxReg, copy.width | copy.height << 32);
  // Writing TRXDIR starts the transfer, so it follows the three registers that describe it.
  packet.Register(gs::Reg::kTrxDir, kLocalToLocal);
  SendGifPacket(area, kCopyQuadwords);
  // The packet areas are global and the next copy refills them, so this packet must have been read
  // before the return.
  WaitForGif();
}

// The image transfers take their values as 16-bit numbers.
i32 Half(i32 value) { return static_cast<i16>(value); }

// The scratchpad holds 16 KiB and the strip must fit in it: at 256 pixels of 32 bits a row, that
// is 16 rows.
void StoreToScratchpad(Ptr<ImageReadbackPacket> packet, i32 base, i32 width, i32 format, i32 x,
                       i32 y, i32 w, i32 h) {
  BuildImageReadbackPacket(packet, Half(base), Half(width), static_cast<gs::Psm>(Half(format)),
                           Half(x), Half(y), Half(w), Half(h));
  FlushCache(0);
  RunImageReadback(packet, hw::Scratchpad);
}

// Sends what StoreToScratchpad left, so the scratchpad must not be used in between, and the size
// and format must match the store's. It does not wait for the transfer to end.
void LoadFromScratchpad(Ptr<ImageUploadPacket> packet, i32 base, i32 width, i32 format, i32 x,
                        i32 y, i32 w, i32 h) {
  BuildImageUploadPacket(packet, Half(base), Half(width), static_cast<gs::Psm>(Half(format)),
                         Half(x), Half(y), Half(w), Half(h));
  FlushCache(0);
  SendImageUpload(packet, hw::Scratchpad);
}

// Source and destination share base, buffer width and format, so pixels move within one image and
// just the positions differ.
LocalCopy Copy(i32 base, i32 buffer_width, i32 format, i32 x, i32 y, i32 width, i32 height,
               i32 to_x, i32 to_y) {
  // This extends the sign, so a negative value sets all the bits above its own field too.
  const auto wide = [](i32 value) { return static_cast<u64>(static_cast<i64>(value)); };
  return {wide(base),
          wide(buffer_width),
          wide(format),
          wide(x),
          wide(y),
          wide(width),
          wide(height),
          wide(base),
          static_cast<u32>(buffer_width),
          static_cast<u32>(format),
          static_cast<u32>(to_x),
          static_cast<u32>(to_y)};
}

}  // namespace

// Starting at the lower right lets an image move down over itself. Moving 256 rows' worth down by
// 32, row 223 goes to 255 first, and has been read by the time row 191 is written over it.
void GsLocalCopy::Body(u64 source_base, u64 source_width, u64 source_format, u64 source_x,
                       u64 source_y, u64 width, u64 height, u64 destination_base,
                       u32 destination_width, u32 destination_format, u32 destination_x,
                       u32 destination_y) {
  SendLocalCopy(
      LocalCopyPacket,
      {source_base, source_width, source_format, source_x, source_y, width, height,
       destination_base, destination_width, destination_format, destination_x, destination_y},
      kLowerRightFirst);
}

// Starting at the upper left is for moves up: with a distance of 32, row 32 goes to 0 before row
// 64 is written over it.
void GsLocalCopyTopDown::Body(u64 source_base, u64 source_width, u64 source_format, u64 source_x,
                              u64 source_y, u64 width, u64 height, u64 destination_base,
                              u32 destination_width, u32 destination_format, u32 destination_x,
                              u32 destination_y) {
  SendLocalCopy(
      LocalCopyTopDownPacket,
      {source_base, source_width, source_format, source_x, source_y, width, height,
       destination_base, destination_width, destination_format, destination_x, destination_y},
      0);
}

// Down by some rows. An image of at most 64 pixels is widened to its left by 128 - 4r pixels, r
// being its base's block within its page; its transfers cover those columns too.
void TransferGsRect::Body(i32 base, i32 width, i32 height, i32 format, i32 rows) {
  i32 from = base, x = 0, transfer_width = width;
  if (width <= 64) {
    // For base 0x1010 and width 64, in_page is 16, so from is 0x1000, x is 64 and transfer_width
    // is 128, which makes the buffer 2 units wide.
    const i32 in_page = RemNoTrap(base, 32);
    from = base + in_page - 32;
    x = 128 - 4 * in_page;
    transfer_width = width + x;
  }
  // The GS counts buffer widths in units of 64 pixels; a remainder is dropped.
  const i32 buffer_width = transfer_width / 64;
  Local<ImageUploadPacket> load;
  Local<ImageReadbackPacket> store;
  // The bottom rows are saved first because the copy overwrites them. With height 128 and rows 16,
  // rows 112 to 127 are saved, 0 to 111 move to 16 to 127, and the saved ones return at 0 to 15.
  StoreToScratchpad(store, from, buffer_width, format, x, height - rows, transfer_width, rows);
  WaitForGif();
  // Here transfer_width - x is the width passed in, so the copy moves the image's own columns and
  // not the added ones.
  const LocalCopy copy =
      Copy(from, buffer_width, format, x, 0, transfer_width - x, height - rows, x, rows);
  GsLocalCopy(copy.source_base, copy.source_width, copy.source_format, copy.source_x, copy.source_y,
              copy.width, copy.height, copy.destination_base, copy.destination_width,
              copy.destination_format, copy.destination_x, copy.destination_y);
  LoadFromScratchpad(load, from, buffer_width, format, x, 0, transfer_width, rows);
  WaitForGif();
}

// The opposite turn to TransferGsRect. With height 128 and rows 16, rows 0 to 15 are saved, 16 to
// 127 move to 0 to 111, and the saved ones return at 112 to 127.
void RotateGsRectUp::Body(i32 base, i32 width, i32 height, i32 format, i32 rows) {
  const i32 buffer_width = width / 64;
  Local<ImageUploadPacket> load;
  Local<ImageReadbackPacket> store;
  StoreToScratchpad(store, base, buffer_width, format, 0, 0, width, rows);
  // The destination lies above the source, so the copy must run from the top, or it would
  // overwrite rows not yet read.
  GsLocalCopyTopDown(static_cast<u64>(base), static_cast<u64>(buffer_width),
                     static_cast<u64>(format), 0, static_cast<u64>(rows), static_cast<u64>(width),
                     static_cast<u64>(height - rows), static_cast<u64>(base),
                     static_cast<u32>(buffer_width), static_cast<u32>(format), 0, 0);
  LoadFromScratchpad(load, base, buffer_width, format, 0, height - rows, width, rows);
}

// The copy is the full width from the n-th column, so it reads n columns past the right edge;
// the saved columns then overwrite them.
void RotateGsRectLeft::Body(i32 base, i32 width, i32 height, i32 format, i32 columns) {
  const i32 buffer_width = width / 64;
  Local<ImageUploadPacket> load;
  Local<ImageReadbackPacket> store;
  // The strip has the full height, so columns times height is what must fit: 16 columns of 32-bit
  // pixels by 256 rows fill the scratchpad.
  StoreToScratchpad(store, base, buffer_width, format, 0, 0, columns, height);
  GsLocalCopy(static_cast<u64>(base), static_cast<u64>(buffer_width), static_cast<u64>(format),
              static_cast<u64>(columns), 0, static_cast<u64>(width), static_cast<u64>(height),
              static_cast<u64>(base), static_cast<u32>(buffer_width), static_cast<u32>(format), 0,
              0);
  // With width 256 and columns 16, the saved columns 0 to 15 land at 240 to 255, over what the
  // copy took from 256 to 271.
  LoadFromScratchpad(load, base, buffer_width, format, width - columns, 0, columns, height);
}

}  // namespace lifted
