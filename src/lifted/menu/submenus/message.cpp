// Paged messages: texts of one- and two-byte characters, '@' codes and '*' page breaks, revealed
// a character at a time and turned page by page.
#include "lifted/menu/submenus/routines.h"

namespace lifted {

namespace {

constexpr u8 kEndOfText = 0x00;
constexpr u8 kPageBreak = 0x2A;  // '*'

// The code letters, each taken with the digit after it, wherever they stand.
bool IsCodeLetter(u8 c) { return c == 'c' || c == 'g' || c == 'w' || c == 'x'; }

// The first byte of a two-byte character.
bool IsLeadByte(u8 c) { return (c ^ 0x80) <= 0x20 || c > 0xDF; }

}  // namespace

// The scan takes each code letter and each first byte of a two-byte character with the byte after
// it. Where that byte is the text's end, the game stepped over it and read on past the text; here
// the end ends the scan.
i32 SubmenuMessageHasPageBreak::Body(Ptr<SubmenuMessageRecord> message) {
  if (message->finished != 0) return 0;
  Ptr<u8> p = message->page_start;
  for (;;) {
    LoopHead();
    const u8 c = *p;
    if (c == kEndOfText) return 0;
    if (c == kPageBreak) return 1;
    if (IsCodeLetter(c) || IsLeadByte(c)) {
      if (p[1] == kEndOfText) return 0;
      p = p + 2;
    } else {
      p = p + 1;
    }
  }
}

}  // namespace lifted
