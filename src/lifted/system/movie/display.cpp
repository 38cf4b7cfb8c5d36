// The movie's display: two field buffers of one frame, the picture texture behind them, and the
// packets that upload a decoded picture block by block and draw it as one sprite.
#include "lifted/kit/hardware.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/movie/routines.h"

namespace lifted {

namespace {

constexpr u64 kAddressAndData = 0xE;  // the REGS of an A+D GIF tag
enum GifFlag : u32 { kPacked = 0, kImage = 2 };
enum DmaTagId : u32 { kCnt = 1, kRef = 3, kEnd = 7 };
constexpr u32 kSprite = 6;
// The three belong together: 16 by 16 pixels of 4 bytes are 1024 bytes, or 64 quadwords of 16
// bytes.
constexpr u32 kBlockPixels = 16, kBlockBytes = 1024, kBlockQuadwords = 64;
constexpr u32 kUncached = 0x20000000;
constexpr u32 kGifStart = hw::kStart, kGifStartFromMemory = hw::kStart | hw::kFromMemory;

// Packets are written through this view so that they are in memory when the DMA fetches them,
// without a cache flush.
Ptr<u8> Uncached(u32 address) { return Ptr<u8>((address & 0x0FFFFFFF) | kUncached); }

// Buffer widths count in units of 64 pixels, rounded up: 640 gives 10 and 650 gives 11.
i32 PagesWide(i32 width) { return (width + 63) / 64; }
// A page of 32-bit pixels is 32 lines high. A frame of 448 lines has fields of 224, which take 7
// rows.
i32 PageRowsPerField(i32 frame_height) { return (frame_height / 2 + 31) / 32; }

// The control word goes last because it starts the channel, which must already have its address
// and count. This does not wait; the callers do so with sceGsSyncPath.
void SendPacket(u32 packet, u32 quadwords, u32 control) {
  hw::GifChannel->madr = packet;
  hw::GifChannel->qwc = quadwords;
  hw::GifChannel->chcr = control;
}

}  // namespace

i32 MovieDisplaySetup::Body(Ptr<MovieDisplay> display, i32 x, i32 y, i32 frame_width,
                            i32 frame_height, i32 picture_width, i32 picture_height) {
  MovieDisplayRunning = 0;
  MovieDisplayVblanks = 0;
  MoviePictureInFlight = 0;
  MovieField = 0;
  MovieSyncResult = 0;
  display->picture_x = x;
  display->picture_y = y;
  display->frame_width = frame_width;
  display->frame_height = frame_height;
  display->picture_width = picture_width;
  display->picture_height = picture_height;
  display->field_pages[0] = 0;
  // The second field buffer starts right after the first. For 640 by 448 that is 7 rows of 10
  // pages, so page 70.
  display->field_pages[1] =
      static_cast<u32>(PageRowsPerField(frame_height) * PagesWide(frame_width));
  GsInitDisplayMode(kGsFullReset, kGsInterlaced, kGsNtsc, kGsFrameMode);
  GsMakeDisplayEnv(display, gs::Psm::kCt32, static_cast<i16>(frame_width),
                   static_cast<i16>(frame_height / 2), 0, 0);
  const u32 low = display->dispfb_low;
  // Replaces the six width bits from bit 9 on with the rounded-up width and keeps the rest. A
  // width of 640 puts 10 there, which is 0x1400.
  display->dispfb_low = (low & ~(0x3Fu << 9)) | (static_cast<u32>(PagesWide(frame_width)) & 0x3F)
                                                    << 9;
  GsSendDisplayEnv(display);

  Ptr<u8> cursor = Uncached((&MovieSetupPacket).address);
  // The 5 counts the register writes that follow, and the 6 given to SendPacket is those plus this
  // tag. A register added here changes both numbers.
  cursor = PutGifTag(cursor, kAddressAndData, 1, kPacked, 0, 0, 1, 5);
  cursor = PutPrModeCont(cursor, 1);
  cursor = PutXyOffset(cursor, 0, 0);
  // Drawing is always based on the first field buffer. The second lies directly below it in the
  // same frame, so it is reached by a larger y rather than by another FRAME setting.
  cursor = PutFrame(cursor, display->field_pages[0],
                    static_cast<u32>(PagesWide(display->frame_width)), 0, 0);
  cursor = PutTest(cursor, 0, 0, 0, 0, 0, 0, 0, 0);
  PutClamp(cursor, 1, 1, 0, 0, 0, 0);
  SendPacket((&MovieSetupPacket).address, 6, kGifStart);
  return sceGsSyncPath(kGsWait, 0);
}

void ShowDisplayBuffer::Body(Ptr<MovieDisplay> display, i32 buffer) {
  // Any buffer number but 0 means the second. Only the nine base bits are replaced, so the width
  // put in by the set-up stays.
  const u32 page = display->field_pages[buffer != 0 ? 1 : 0];
  display->dispfb_low = (display->dispfb_low & ~0x1FFu) | (page & 0x1FF);
  GsSendDisplayEnv(display);
}

// The first scissor reaches one pixel past the frame on each side; the second, which the pictures
// are drawn under, covers both field buffers.
i32 ClearDisplayBuffers::Body(Ptr<MovieDisplay> display, u32 colour) {
  const i32 width = display->frame_width;
  const i32 height = display->frame_height;
  const Local<FixedRectangle> all;
  all->x = 0;
  all->y = 0;
  all->w = width * 16;
  // Coordinates are in sixteenths of a pixel. The height is rounded up to 16 lines and doubled to
  // cover both field buffers: 448 gives 28 * 512 = 14336, which is 896 lines.
  all->h = (height + 15) / 16 * 512;
  Ptr<u8> cursor = Uncached((&MovieClearPacket).address);
  // Six writes follow: a scissor, the four of the flat sprite and the closing scissor. With the
  // tag that makes the 7 quadwords sent below.
  cursor = PutGifTag(cursor, kAddressAndData, 1, kPacked, 0, 0, 1, 6);
  cursor = PutScissor(cursor, 0, static_cast<u32>(width), 0, static_cast<u32>(2 * height));
  cursor = PutFlatSprite(cursor, all, colour);
  PutScissor(cursor, 0, static_cast<u32>(width - 1), 0, static_cast<u32>(height - 1));
  SendPacket((&MovieClearPacket).address, 7, kGifStartFromMemory);
  return sceGsSyncPath(kGsWait, 0);
}

// The colour is written after the first corner.
Ptr<u8> PutFlatSprite::Body(Ptr<u8> cursor, Ptr<FixedRectangle> rectangle, u32 colour) {
  cursor = PutPrim(cursor, kSprite, 0, 0, 0, 0, 0, 1, 0, 0);
  cursor = PutXyz2(cursor, static_cast<u32>(rectangle->x.Load()),
                   static_cast<u32>(rectangle->y.Load()), 0);
  // The second corner completes the sprite, and a flat one takes the colour in force at that
  // moment, so the colour has to be set before it. The lowest byte is passed first: 0x80402010
  // goes out as 0x10, 0x20, 0x40, 0x80.
  cursor =
      PutRgbaq(cursor, colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF, colour >> 24, 0);
  return PutXyz2(cursor, static_cast<u32>(rectangle->x + rectangle->w),
                 static_cast<u32>(rectangle->y + rectangle->h), 0);
}

// Builds a DMA chain and returns its end; sending it is left to the caller. Kind 0 uploads the
// picture and draws it, while any other kind just draws the texture already in GS memory, so a
// packet of kind 0 for the same picture has to run first.
Ptr<u8> BuildPicturePacket::Body(Ptr<MovieDisplay> display, Ptr<u8> packet, Ptr<u8> picture,
                                 i32 kind) {
  const i32 picture_width = display->picture_width;
  const i32 frame_height = display->frame_height;
  const i32 frame_width = display->frame_width;
  const i32 picture_height = display->picture_height;
  const u32 pages_wide = static_cast<u32>(PagesWide(frame_width));
  const i32 field_height = frame_height / 2;
  const i32 rows = PageRowsPerField(frame_height);
  // Texture bases count in blocks, 32 to a page. Two field buffers of 10 by 7 pages take 140
  // pages, so the texture starts at block 4480, just behind them.
  const u32 texture = 64 * pages_wide * static_cast<u32>(rows);
  Ptr<u8> cursor = Uncached(packet.address);

  // Kind 0 is drawn into field buffer 1, from the texture half a line lower.
  const Local<FixedRectangle> to;
  const Local<FixedRectangle> from;
  to->x = display->picture_x * 16;
  to->y = kind == 0 ? rows * 512 + display->picture_y * 16 : display->picture_y * 16;
  to->w = frame_width * 16;
  to->h = field_height * 16;
  // Texture coordinates are in sixteenths too: 8 is the middle of a texel, and 24 is the middle of
  // the next line's.
  from->x = 8;
  from->y = kind == 0 ? 24 : 8;
  from->w = picture_width * 16;
  from->h = picture_height * 16;

  if (kind == 0) {
    // Only whole blocks of 16 are counted, so the picture's sides should be multiples of 16;
    // anything beyond the last whole block is not uploaded.
    const i32 columns = picture_width >> 4;
    const i32 block_rows = picture_height >> 4;
    cursor = PutDmaTag(cursor, 0, 0, 0, kCnt, 0, 3);
    cursor = PutGifTag(cursor, kAddressAndData, 1, kPacked, 0, 0, 0, 2);
    cursor = PutBitBltBuf(cursor, texture, pages_wide, 0);
    cursor = PutTrxReg(cursor, kBlockPixels, kBlockPixels);
    u32 block = picture.address & 0x0FFFFFFF;
    // The picture lies in memory as blocks, column after column, so the row has to be the inner
    // loop for the address to advance evenly. With 28 block rows, the second column starts 28672
    // bytes in.
    for (i32 i = 0; i < columns; ++i) {
      for (i32 j = 0; j < block_rows; ++j) {
        LoopHead();
        // Four quadwords follow inline: a tag, the position, the direction and the image tag. The
        // image tag announces 64 quadwords, which the next DMA tag supplies.
        cursor = PutDmaTag(cursor, 0, 0, 0, kCnt, 0, 4);
        cursor = PutGifTag(cursor, kAddressAndData, 1, kPacked, 0, 0, 0, 2);
        cursor = PutTrxPos(cursor, 0, static_cast<u32>(i) * kBlockPixels,
                           static_cast<u32>(j) * kBlockPixels);
        cursor = PutTrxDir(cursor, 0);
        cursor = PutGifTag(cursor, 0, 0, kImage, 0, 0, 0, kBlockQuadwords);
        // The pixels are fetched from the picture itself and not copied into the packet, so the
        // picture must stay unchanged until the chain has been sent.
        cursor = PutDmaTag(cursor, 0, block, 0, kRef, 0, kBlockQuadwords);
        block += kBlockBytes;
      }
    }
  }
  // Nine quadwords: the GIF tag and eight writes, namely the texture flush, TEX0, TEX1 and the
  // five of the sprite.
  cursor = PutDmaTag(cursor, 0, 0, 0, kEnd, 0, 9);
  cursor = PutGifTag(cursor, kAddressAndData, 1, kPacked, 0, 0, 1, 8);
  // The texture memory may just have been rewritten, so the GS must drop what it has buffered of
  // the old texels before the sprite reads them.
  cursor = PutTexFlush(cursor);
  cursor = PutTex0(cursor, texture, pages_wide, 0, 10, 10, 0, 1, 0, 0, 0, 0, 0);
  cursor = PutTex1(cursor, 0, 0, 1, 1, 0, 0, 0);
  return PutTexturedSprite(cursor, to, from);
}

Ptr<u8> PutTexturedSprite::Body(Ptr<u8> cursor, Ptr<FixedRectangle> destination,
                                Ptr<FixedRectangle> texture) {
  cursor = PutPrim(cursor, kSprite, 0, 1, 0, 0, 0, 1, 0, 0);
  // Writing a position takes up the texture coordinate set last, so each UV has to come before its
  // XYZ2.
  cursor = PutUv(cursor, static_cast<u32>(texture->x.Load()), static_cast<u32>(texture->y.Load()));
  cursor = PutXyz2(cursor, static_cast<u32>(destination->x.Load()),
                   static_cast<u32>(destination->y.Load()), 0);
  cursor = PutUv(cursor, static_cast<u32>(texture->x + texture->w),
                 static_cast<u32>(texture->y + texture->h));
  return PutXyz2(cursor, static_cast<u32>(destination->x + destination->w),
                 static_cast<u32>(destination->y + destination->h), 0);
}

}  // namespace lifted
