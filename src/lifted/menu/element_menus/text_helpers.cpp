// The text helpers of the element drawers: one character from the disc's two-byte code to the one
// the glyph sheets are ordered by, and a number as right-aligned digits.
#include "lifted/menu/element_menus/routines.h"

namespace lifted {
namespace {

constexpr u8 kKanaShift = 0x8E;  // Before a half-width character of the upper half.
constexpr u8 kHighBit = 0x80;
constexpr u8 kFirstCode = 0x20;
constexpr u8 kLastCode = 0x7E;

bool InCodeRange(u8 code) { return code >= kFirstCode && code <= kLastCode; }

i32 WriteSingleByte(Ptr<u8> out, u8 code) {
  if (code < kHighBit) {
    out[0] = code;
  } else {
    out[1] = code;
    out[0] = kKanaShift;
  }
  return 1;
}

}  // namespace

// All arithmetic is on bytes. A lead byte of 0 is a one-byte character; so is a pair whose row
// comes out 0, which then stands for its cell.
i32 Menu2DSjisToEuc::Body(Ptr<u8> character, Ptr<u8> out) {
  const u8 lead = character[0];
  const u8 trail = character[1];
  if (lead == 0) return WriteSingleByte(out, trail);
  const u8 row =
      static_cast<u8>(2 * lead + (lead < 0xA0 ? 0x80 : 0) + 0xA0 - (trail < 0x9F ? 1 : 0));
  const u8 cell_offset = trail < 0x80 ? 0xE1 : trail < 0x9F ? 0xE0 : 0x82;
  const u8 cell = static_cast<u8>(trail + cell_offset);
  if (row == 0) return WriteSingleByte(out, cell);
  const u8 low_cell = cell & 0x7F;
  if (!InCodeRange(low_cell) || !InCodeRange(row)) return 0;
  out[1] = low_cell | kHighBit;
  out[0] = row | kHighBit;
  return 1;
}

// The sign, when there is one, stands in the first place of the field; a number too long for the
// field makes it longer.
void FormatMenu2DNumber::Body(Ptr<char> out, i32 value, i32 show_sign, i32 width) {
  if (value == 0) {
    // A field of no width still has its one digit.
    const i32 field = width < 1 ? 1 : width;
    for (i32 n = 0; n < field - 1; ++n) {
      LoopHead();
      out[n] = ' ';
    }
    out[field] = '\0';
    out[field - 1] = '0';
    return;
  }
  // The magnitude as the guest has it: -2147483648 stays negative and has no digits.
  const i32 magnitude = value < 0 ? static_cast<i32>(0u - static_cast<u32>(value)) : value;
  i32 digits = 0;
  for (i32 rest = magnitude; rest > 0; rest /= 10) ++digits;
  if (show_sign != 0 || value < 0) ++digits;
  i32 field = digits;
  if (digits < width) {
    for (i32 n = 0; n < width; ++n) {
      LoopHead();
      out[n] = ' ';
    }
    field = width;
  }
  if (value < 0) {
    out[0] = '-';
  } else if (show_sign != 0) {
    out[0] = '+';
  }
  i32 place = field - 1;
  for (i32 rest = magnitude; rest > 0; rest /= 10)
    out[place--] = static_cast<char>('0' + rest % 10);
  out[field] = '\0';
}

}  // namespace lifted
