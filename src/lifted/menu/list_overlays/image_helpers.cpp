// The 2D element screens' picture: pixels of 128 x 128 palette indices, a saved copy of the
// whole picture, and the colours of its palette.
#include "lifted/menu/element_menus/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace {

constexpr u8 kOpaque = 0x80;
constexpr i32 kPixels = kMenu2DImageSide * kMenu2DImageSide;
constexpr i32 kBlockWords = 4;
constexpr u32 kImageWords = SizeOf<Menu2DImageRecord>() / 8;

Ptr<u8> Pixel(i32 x, i32 y) { return Menu2DImagePtr.Load()->pixels + (kMenu2DImageSide * y + x); }

}  // namespace

// The palette is in colour-table order: bits 3 and 4 of the index exchanged.
u32 GetPaletteRgb::Body(i32 index) {
  const Ptr<u32> palette = Menu2DPalettePtr;
  const i32 position = index + (index & 8) - ((index & 0x10) != 0 ? 8 : 0);
  const u32 colour = palette[position];
  return (colour & 0xFF) * 0x10000 + ((colour >> 8) & 0xFF) * 0x100 + ((colour >> 16) & 0xFF);
}

void SetGridByte::Body(i32 x, i32 y, i32 value) { *Pixel(x, y) = static_cast<u8>(value); }

u32 GetGridByte::Body(i32 x, i32 y) { return *Pixel(x, y); }

// `count` is settled against `pending`, which is then spent; a count left at 0 or below goes up
// by one.
void SaveMenu2DImageCopy::Body(Ptr<i32> count, Ptr<i32> pending) {
  const i32 k = *count;
  const i32 q = *pending;
  if (q > 0) {
    *count = k >= q ? k - q : q - k;
  } else if (k < q) {
    *count = q - k;
  }
  *pending = 0;
  const Ptr<u64> from = Menu2DImagePtr.Load().As<u64>();
  const Ptr<u64> to = Menu2DSpareImagePtr.Load().As<u64>();
  for (u32 word = 0; word < kImageWords; word += kBlockWords) {
    LoopHead();
    for (i32 i = 0; i < kBlockWords; ++i) to[word + i] = from[word + i];
  }
  const i32 settled = *count;
  if (settled <= 0) *count = settled + 1;
  FlushCache(0);
}

i32 FillGridByMask::Body(Ptr<u8> mask, i32 value) {
  for (i32 pixel = 0; pixel < kPixels; ++pixel) {
    LoopHead();
    if (((mask[pixel / 8] >> (pixel % 8)) & 1) != 0) {
      Menu2DImagePtr.Load()->pixels[pixel] = static_cast<u8>(value);
    }
  }
  return 0;
}

// Every colour but the first.
void SetPaletteAlpha::Body(Ptr<u32> palette) {
  const Ptr<u8> bytes = palette.As<u8>();
  for (i32 colour = 1; colour < kMenu2DPaletteColours; ++colour) {
    LoopHead();
    bytes[4 * colour + 3] = kOpaque;
  }
}

}  // namespace lifted
