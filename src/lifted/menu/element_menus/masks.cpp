// The 1-bit masks that the panels lay over their pictures: made cleared, written a point or a
// dotted outline at a time, and shown in a colour that pulses.
#include "lifted/menu/element_menus/routines.h"

namespace lifted {
namespace {

constexpr u32 kMaskColour = 0x909000;
constexpr i32 kOpaque = 128;
constexpr u32 kMaskDepth = 0xF5243;

constexpr i32 kPulseStep = 8;
constexpr i32 kPulseHigh = 255;
constexpr i32 kPulseLow = 144;

// The point outside the bitmap on the left; the stale result register is not carried over.
constexpr i32 kLeftOfMask = 0;
constexpr i32 kRightOfMask = 0;
constexpr i32 kAboveMask = 1;
constexpr i32 kBelowMask = -1;

}  // namespace

// Made in the caller's list over the caller's bitmap, which it clears.
Ptr<Menu2DElement> CreateMenu2DMaskElement::Body(u32 list, Ptr<u8> bits, Ptr<void> view, i32 x,
                                                 i32 y, i32 width, i32 height, i32 cell_width,
                                                 i32 cell_height) {
  const Ptr<Menu2DElement> element = AllocMenu2DElement(list);
  if (!element) return element;
  const Ptr<Menu2DMask> mask = element->data.As<Menu2DMask>();
  element->kind = kMenu2DMaskKind;
  mask->bits = bits;
  element->update = Menu2DElementRoutine(UpdateMenu2DMaskColour.pc);
  mask->view = view;
  mask->x = x;
  mask->y = y;
  mask->width = width;
  mask->height = height;
  mask->cell_width = cell_width;
  mask->byte_count = width * height / 8;
  mask->colour = kMaskColour;
  mask->cell_height = cell_height;
  mask->alpha = kOpaque;
  mask->depth = kMaskDepth;
  mask->unk31 = 0;
  mask->pulse_up = 0;
  ClearMaskBitmap(mask);
  return element;
}

// A point outside the bitmap is skipped, and the result says on which side it lay; inside, the
// result is the byte as written.
i32 SetMaskBit::Body(Ptr<Menu2DMask> mask, i32 x, i32 y) {
  if (x < 0) return kLeftOfMask;
  const i32 width = mask->width;
  if (x >= width) return kRightOfMask;
  if (y < 0) return kAboveMask;
  if (y >= mask->height) return kBelowMask;
  const Ptr<u8> byte = mask->bits.Load() + (width >> 3) * y + (x >> 3);
  const u8 value = static_cast<u8>(*byte | 1 << (x & 7));
  *byte = value;
  return value;
}

// From the last byte to the first.
u32 ClearMaskBitmap::Body(Ptr<Menu2DMask> mask) {
  u32 result = 0xFFFFFFFF;
  for (i32 n = mask->byte_count - 1; n >= 0; --n) {
    LoopHead();
    const Ptr<u8> bits = mask->bits;
    bits[n] = 0;
    result = bits.address;
  }
  return result;
}

// The four corners, then every second point of the top, bottom, right and left edges, each edge
// counted from its lower end; every point goes through SetMaskBit and so is clipped to the bitmap.
void DrawMaskDottedRect::Body(Ptr<Menu2DMask> mask, i32 x0, i32 y0, i32 x1, i32 y1) {
  const i32 left = x0 < x1 ? x0 : x1;
  const i32 right = x0 < x1 ? x1 : x0;
  const i32 top = y0 < y1 ? y0 : y1;
  const i32 bottom = y0 < y1 ? y1 : y0;
  SetMaskBit(mask, left, top);
  SetMaskBit(mask, right, top);
  SetMaskBit(mask, left, bottom);
  SetMaskBit(mask, right, bottom);
  for (i32 x = left; x <= right; x += 2) {
    LoopHead();
    SetMaskBit(mask, x, top);
  }
  for (i32 x = left; x <= right; x += 2) {
    LoopHead();
    SetMaskBit(mask, x, bottom);
  }
  for (i32 y = top; y <= bottom; y += 2) {
    LoopHead();
    SetMaskBit(mask, right, y);
  }
  for (i32 y = top; y <= bottom; y += 2) {
    LoopHead();
    SetMaskBit(mask, left, y);
  }
}

// The upper half of the colour runs between 144 and 255 in steps of 8.
void UpdateMenu2DMaskColour::Body(Ptr<Menu2DElement> element) {
  const Ptr<Menu2DMask> mask = element->data.As<Menu2DMask>();
  i32 level = mask->colour_high;
  if (mask->pulse_up != 0) {
    level += kPulseStep;
    if (level > kPulseHigh - 1) {
      mask->pulse_up = 0;
      level = kPulseHigh;
    }
  } else {
    level -= kPulseStep;
    if (level <= kPulseLow) {
      mask->pulse_up = 1;
      level = kPulseLow;
    }
  }
  const u32 colour = mask->colour;
  mask->colour = (colour & 0xFFFF) | static_cast<u32>(level) << 16;
}

}  // namespace lifted
