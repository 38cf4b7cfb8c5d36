// The decoders from a menu text to glyph codes. Each writes one 32-bit code per character and the
// end word after the last, and answers the number of codes less one, with the end word's address
// in v1. A single-byte character '!' to '~' is its code plus 33 in every one of them; they differ
// in the other bytes, in where they stop and in whether a count bounds them.
#include "lifted/menu/text/routines.h"

namespace lifted {
namespace {

constexpr u8 kFirstPrintable = '!';
constexpr u8 kLastPrintable = '~';

bool Printable(u8 c) { return c >= kFirstPrintable && c <= kLastPrintable; }
i32 SingleByteCode(u8 c) { return c - kFirstPrintable; }

// Writes the end word at `out` and leaves its address in v1.
i32 EndList(Ptr<i32> out, i32 written) {
  *out = kGlyphListEnd;
  RunningContext().SetWord(reg::v1, out.address);
  return written - 1;
}

// ---- The two-byte font: pages of 100 cells, by the row and cell of the character in its EUC
// form.

constexpr u8 kSpace = ' ';
constexpr u8 kShiftJisLeadFirst = 0x81;
constexpr u8 kShiftJisLeadLast = 0x98;

constexpr u8 kRowSymbols1 = 0xA1;
constexpr u8 kRowSymbols2 = 0xA2;
constexpr u8 kRowLatin = 0xA3;
constexpr u8 kRowGreek = 0xA6;
constexpr u8 kRowNumerals = 0xAD;

bool Between(u8 c, u8 low, u8 high) { return c >= low && c <= high; }

// The EUC pair of a Shift_JIS pair, as the game works it out in 16 bits; none for a second byte
// that has no place in the conversion.
bool ShiftJisToEuc(u8 lead, u8 trail, u16& euc) {
  u32 offset;
  if (Between(trail, 0x40, 0x7F)) {
    offset = 0x9F61;
  } else if (Between(trail, 0x80, 0x9E)) {
    offset = 0x9F60;
  } else if (Between(trail, 0x9F, 0xFC)) {
    offset = 0xA002;
  } else {
    return false;
  }
  euc = static_cast<u16>(512 * lead + trail + offset);
  return true;
}

// The code of an EUC pair, or a blank for a character that the font has not. The game writes
// whatever its register held for those; a blank draws nothing.
i32 EucCode(u8 row, u8 cell) {
  switch (row) {
    case kRowSymbols1: return cell + 40;
    case kRowSymbols2: return cell + 140;
    case kRowLatin:
      if (Between(cell, 0xB0, 0xB9)) return cell - 0x42;  // digits
      if (Between(cell, 0xC1, 0xDA)) return cell - 0x8F;  // capitals
      if (Between(cell, 0xE1, 0xFA)) return cell - 0x91;  // small letters
      return kBlankGlyph;
    case kRowGreek:
      if (Between(cell, 0xA1, 0xB8)) return cell - 0x1F;
      if (Between(cell, 0xC1, 0xD8)) return cell - 0x21;
      return kBlankGlyph;
    case kRowNumerals:
      if (Between(cell, 0xB5, 0xBE)) return cell - 0x3D;
      return kBlankGlyph;
    default: return kBlankGlyph;
  }
}

}  // namespace

// Two-byte characters, Shift_JIS pairs first turned into EUC; a single-byte space between them
// gives no code.
i32 DecodeMenuTextSjis::Body(Ptr<u8> text, Ptr<i32> codes) {
  Ptr<i32> out = codes;
  i32 written = 0;
  i32 k = 0;
  for (;;) {
    LoopHead();
    const u8 c = text[k];
    if (c == 0) break;
    if (c == kSpace) {
      ++k;
      continue;
    }
    // The game reads the second byte past a NUL; a text that ends in half a character ends
    // there instead.
    const u8 trail = text[k + 1];
    if (trail == 0) break;
    u8 row = c;
    u8 cell = trail;
    bool known = true;
    if (Between(c, kShiftJisLeadFirst, kShiftJisLeadLast)) {
      u16 euc = 0;
      known = ShiftJisToEuc(c, trail, euc);
      row = static_cast<u8>(euc >> 8);
      cell = static_cast<u8>(euc);
    }
    *out = known ? EucCode(row, cell) : kBlankGlyph;
    ++out;
    ++written;
    k += 2;
  }
  return EndList(out, written);
}

// Every byte that is no printable character is a blank.
i32 DecodeMenuTextPlain::Body(Ptr<u8> text, Ptr<i32> codes) {
  Ptr<i32> out = codes;
  i32 written = 0;
  for (i32 k = 0;; ++k) {
    LoopHead();
    const u8 c = text[k];
    if (c == 0) break;
    *out = Printable(c) ? SingleByteCode(c) : kBlankGlyph;
    ++out;
    ++written;
  }
  return EndList(out, written);
}

// Exactly `capacity` - 1 bytes, the NUL and what follows it included; the end word is the last of
// the capacity. A capacity below one, which the game would answer with a store in front of the
// list, writes nothing.
i32 MenuTextToGlyphCodes::Body(Ptr<u8> text, Ptr<i32> codes, i32 capacity) {
  if (capacity < 1) {
    RunningContext().SetWord(reg::v1, codes.address);
    return -1;
  }
  const i32 count = capacity - 1;
  for (i32 k = 0; k < count; ++k) {
    LoopHead();
    const u8 c = text[k];
    if (c == 0 || c == kSpace) {
      codes[k] = kBlankGlyph;
    } else {
      codes[k] = Printable(c) ? SingleByteCode(c) : 0;
    }
  }
  return EndList(codes + count, count);
}

// The same up to the text's NUL, which the capacity can come before.
i32 MenuTextToGlyphCodesUntilNul::Body(Ptr<u8> text, Ptr<i32> codes, i32 capacity) {
  i32 k = 0;
  for (; k < capacity - 1; ++k) {
    LoopHead();
    const u8 c = text[k];
    if (c == 0) break;
    if (c == kSpace) {
      codes[k] = kBlankGlyph;
    } else {
      codes[k] = Printable(c) ? SingleByteCode(c) : 0;
    }
  }
  return EndList(codes + k, k);
}

// Lines with a backslash for a blank cell and spaces of their own; any other byte writes the end
// word and stops, so that the list then ends in two.
i32 DecodeMenuTextLines::Body(Ptr<u8> text, Ptr<i32> codes) {
  Ptr<i32> out = codes;
  i32 written = 0;
  if (text[0] != 0) {
    for (i32 k = 0;; ++k) {
      LoopHead();
      const u8 c = text[k];
      i32 code;
      if (c == kSpace) {
        code = kSpaceGlyph;
      } else if (c == '\\') {
        code = kBlankGlyph;
      } else {
        code = Printable(c) ? SingleByteCode(c) : kGlyphListEnd;
      }
      *out = code;
      ++out;
      ++written;
      if (code == kGlyphListEnd || text[k + 1] == 0) break;
    }
  }
  return EndList(out, written);
}

}  // namespace lifted
