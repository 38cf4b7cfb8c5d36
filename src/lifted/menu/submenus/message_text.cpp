// The revealed part of a message's page, drawn a glyph at a time with its own advances: the codes
// choose the colour, break lines and substitute values, and the last characters revealed fade in.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"

namespace lifted {

namespace {

constexpr u8 kEndOfText = 0x00;
constexpr u8 kCodeMark = 0x40;  // '@'
constexpr u8 kSpace = 0x20;
constexpr u8 kLastControlByte = 0x1F;
constexpr i32 kOneGlyph = 1;
constexpr i32 kColours = 2;
constexpr i32 kFaded = 2;  // the working colour's place after the two colours
constexpr i32 kFadeSteps = 6;

// The places in the game's drawer that the advance tables name.
constexpr u32 kPageAdvance6 = 0x2949D4, kPageAdvance10 = 0x2949E4;
constexpr u32 kSubstitutedAdvance6 = 0x2947CC, kSubstitutedAdvance10 = 0x2947DC;
constexpr u32 kAdvance12 = 0x2949F4;

bool IsLeadByte(u8 c) { return (c ^ 0x80) <= 0x20 || c > 0xDF; }

struct Advance {
  F32 step;
  u32 unknown_target;  // 0 when the table names a known place
};

Advance AdvanceOf(u8 c, Ptr<u32> table, u32 six, u32 ten) {
  const u32 k = static_cast<u32>(c) - kNarrowestAdvanced;
  if (k >= kAdvancedCharacters) return {12.0f, 0};
  const u32 target = table[k];
  if (target == six) return {6.0f, 0};
  if (target == ten) return {10.0f, 0};
  if (target == kAdvance12) return {12.0f, 0};
  return {12.0f, target};
}

}  // namespace

// The drawer stops at the reveal end. A text that ends before it, which the update never leaves,
// made the game's drawer stand on the end for ever; here the end ends the drawing.
void SubmenuDrawMessageText::Body(Ptr<SubmenuMessageRecord> message, F32 x, F32 y, F32 alpha) {
  const i32 level = Trunc(alpha);
  const Local<FlatColourWords[3]> colours;
  const Local<char[32]> substituted;
  for (i32 n = 0; n < kColours; ++n) {
    colours[n]->Set(
        {SubmenuMessageColours[n]->r, SubmenuMessageColours[n]->g, SubmenuMessageColours[n]->b},
        level);
  }
  const F32 line_start = x;
  i32 colour = 0;
  i32 index = 0;
  Ptr<u8> resume(nullptr);
  Ptr<u8> p = message->page_start;

  // The colour of the character `index` revealed `revealed` characters in, fading in over the
  // last `window` of them.
  const auto colour_for = [&](i32 window) -> Ptr<FlatColourWords> {
    const i32 d = message->revealed - index;
    if (d >= window) return colours + colour;
    const Ptr<FlatColourWords> current = colours + colour;
    const Ptr<FlatColourWords> faded = colours + kFaded;
    faded->r = current->r, faded->g = current->g, faded->b = current->b;
    faded->a = Trunc((ToFloat(current->a) * ToFloat(d)) / ToFloat(kFadeSteps));
    return faded;
  };

  for (;;) {
    LoopHead();
    if (!resume) {
      if (p == message->reveal_end) return;
    } else if (!(resume.address < message->resume.Load().address)) {
      // The reveal is inside this substitution: it stops where the update's copy stopped.
      const i32 reached = BytesBetween(message->substitution, message->reveal_end.Load());
      if (p == substituted.As<u8>() + reached) return;
    }
    const u8 c = *p;
    if (c == kCodeMark) {
      p = p + 1;
      const u8 code = *p;
      if (code == 'g' || code == 'w') {
        p = p + 2;
      } else if (code == '/') {
        x = line_start;
        y = y + 24.0f;
        p = p + 1;
      } else if (code == '*') {
        p = p + 1;
      } else if (code == 'c') {
        // Only the two colours are kept; another digit keeps the colour as it was.
        const i32 chosen = static_cast<i32>(p[1]) - '0';
        if (chosen >= 0 && chosen < kColours) colour = chosen;
        p = p + 2;
      } else if (code == 'x') {
        if (message->substitute) {
          const Fn<void(i32, Ptr<char>)> substitute = message->substitute;
          substitute.From(0x2946BC, static_cast<i32>(p[1]) - '0', substituted);
        }
        resume = p + 2;
        p = substituted.As<u8>();
      }
      continue;
    }
    if (c == kEndOfText) {
      if (!resume) return;
      p = resume;
      resume = Ptr<u8>(nullptr);
      continue;
    }
    if (resume) {  // substituted text: every byte a one-byte character
      const i32 d = message->revealed - index;
      if (d < kFadeSteps) {
        SubmenuDrawText.From(0x29479C, p, kOneGlyph, 0, colour_for(kFadeSteps), x, y,
                             MessageDepths->substituted_fading);
      } else {
        SubmenuDrawText.From(0x294724, p, kOneGlyph, 0, colours + colour, x, y,
                             MessageDepths->substituted);
      }
      const Advance advance =
          AdvanceOf(*p, SubstitutedAdvanceTable, kSubstitutedAdvance6, kSubstitutedAdvance10);
      if (advance.unknown_target != 0)
        return Self.JumpTo(advance.unknown_target, message, x, y, alpha);
      ++index;
      x = x + advance.step;
      p = p + 1;
    } else if (IsLeadByte(c)) {
      const i32 d = message->revealed - index;
      if (d < kFadeSteps + 1) {
        SubmenuDrawText.From(0x2948BC, p, kOneGlyph, 0, colour_for(kFadeSteps + 1), x, y,
                             MessageDepths->wide_fading);
      } else {
        SubmenuDrawText.From(0x294844, p, kOneGlyph, 0, colours + colour, x, y,
                             MessageDepths->wide);
      }
      ++index;
      p = p + 2;
      x = x + 24.0f;
    } else if (c == kSpace) {
      x = x + 12.0f;
      ++index;
      p = p + 1;
    } else if (c <= kLastControlByte) {
      p = p + 1;
    } else {
      const i32 d = message->revealed - index;
      if (d < kFadeSteps + 1) {
        SubmenuDrawText.From(0x2949A4, p, kOneGlyph, 0, colour_for(kFadeSteps + 1), x, y,
                             MessageDepths->narrow_fading);
      } else {
        SubmenuDrawText.From(0x29492C, p, kOneGlyph, 0, colours + colour, x, y,
                             MessageDepths->narrow);
      }
      const Advance advance = AdvanceOf(*p, PageAdvanceTable, kPageAdvance6, kPageAdvance10);
      if (advance.unknown_target != 0)
        return Self.JumpTo(advance.unknown_target, message, x, y, alpha);
      ++index;
      x = x + advance.step;
      p = p + 1;
    }
  }
}

}  // namespace lifted
