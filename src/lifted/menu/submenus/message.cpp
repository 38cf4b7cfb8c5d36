// Paged messages: texts of one- and two-byte characters, '@' codes and '*' page breaks, revealed
// a character at a time and turned page by page.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr u8 kEndOfText = 0x00;
constexpr u8 kPageBreak = 0x2A;  // '*'
constexpr u8 kCodeMark = 0x40;   // '@'
constexpr u8 kLastControlByte = 0x1F;

// The menu input block's first pad, all four words as one: up and down in the repeating buttons,
// and the confirm button (bit 13 of the new presses, as every menu takes it) in the second word.
constexpr u64 kPageBack = 0x10;
constexpr u64 kPageForward = 0x40;

constexpr i32 kSoundVolume = 127;
constexpr i32 kWholePage = 9999;  // a reveal count that shows a page at once
constexpr i32 kUnlimited = -1;    // a reveal budget that never runs out
constexpr u8 kTurnedBack = 1, kTurnedForward = 2, kContinued = 3;
constexpr u8 kPulseRestart = 0, kPulseRising = 1, kPulseFalling = 2;

// The code letters, each taken with the digit after it, wherever they stand.
bool IsCodeLetter(u8 c) { return c == 'c' || c == 'g' || c == 'w' || c == 'x'; }

// The first byte of a two-byte character.
bool IsLeadByte(u8 c) { return (c ^ 0x80) <= 0x20 || c > 0xDF; }

// Where the two bytes from `p` end, or the text's end when it is the second of them: the game
// stepped over that end and read on past the text.
Ptr<u8> PastPair(Ptr<u8> p) { return p[1] == kEndOfText ? p + 1 : p + 2; }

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

namespace lifted {

namespace {

void PlayPageSound(u32 return_address) {
  PlaySoundEffect.From(return_address, kMenuCursorSound, kSoundVolume);
}

// Back to the page before: behind the page break that ends the page before it, or the text's
// start. A two-byte step can carry the scan below the start, where the game read on under the
// text; the start stops it.
void PageBack(Ptr<SubmenuMessageRecord> message) {
  PlayPageSound(0x293E94);
  message->revealed = kWholePage;
  message->reveal_end = message->page_start;
  const Ptr<u8> text = message->text;
  Ptr<u8> p = message->page_start;
  i32 breaks = 0;
  for (;;) {
    LoopHead();
    const u8 c = *p;
    u32 step = 1;
    if (IsLeadByte(c)) {
      step = 2;
    } else if (c == kCodeMark && p[1] == kPageBreak) {
      if (++breaks == 2) {
        p = p + 2;
        break;
      }
    }
    const u32 at = p.address - step;
    if (at <= text.address || at > p.address) {
      p = text;
      break;
    }
    p = Ptr<u8>(at);
  }
  message->pages_before = static_cast<u8>(message->pages_before - 1);
  message->pages_after = static_cast<u8>(message->pages_after + 1);
  message->page_start = p;
  message->page_turn = kTurnedBack;
  message->pulse_state = kPulseRestart;
}

// On to the next page revealed already, which ends at its page break or the text's end.
void PageForward(Ptr<SubmenuMessageRecord> message) {
  PlayPageSound(0x293FBC);
  message->revealed = kWholePage;
  message->page_start = message->reveal_end;
  Ptr<u8> p = message->page_start;
  for (;;) {
    LoopHead();
    const u8 c = *p;
    if (IsLeadByte(c)) {
      p = PastPair(p);
    } else if (c == kEndOfText) {
      break;
    } else if (c == kCodeMark && p[1] == kPageBreak) {
      p = p + 2;
      break;
    } else {
      p = p + 1;
    }
  }
  message->pages_before = static_cast<u8>(message->pages_before + 1);
  message->pages_after = static_cast<u8>(message->pages_after - 1);
  message->reveal_end = p;
  message->page_turn = kTurnedForward;
  message->pulse_state = kPulseRestart;
}

void SetCodeBit(Ptr<u8> bits, u8 digit) {
  // Bits above 7 fall outside the byte.
  *bits = static_cast<u8>(*bits | ShiftLeft(1u, static_cast<u32>(digit - '0') & 31));
}

// One revealed character: the page's callback runs with its first.
void CountCharacter(Ptr<SubmenuMessageRecord> message, i32& budget, u32 return_address) {
  --budget;
  if (message->revealed == 0 && message->page_started) {
    const Fn<void(i32, u32)> started = message->page_started;
    const i32 page = message->pages_before + SubmenuPageBasePointer.Load()->first_page;
    started.From(return_address, page, started.pc);
  }
  message->revealed = message->revealed + 1;
}

// Reveals characters from where the reveal stopped until the budget is spent, a page break is
// reached or the text ends. Codes and control bytes spend nothing.
void Reveal(Ptr<SubmenuMessageRecord> message, i32 budget) {
  Ptr<u8> p = message->reveal_end;
  for (;;) {
    LoopHead();
    u8 c = *p;
    if (c == kCodeMark) {
      p = p + 1;
      c = *p;
      if (c == 'g' || c == 'w' || c == 'c' || c == 'x') {
        if (p[1] == kEndOfText) {  // a code cut short by the end: the end stands
          p = p + 1;
          continue;
        }
      }
      if (c == 'g') {
        SetCodeBit(&message->g_code_bits, p[1]);
        p = p + 2;
        continue;
      }
      if (c == 'w') {
        SetCodeBit(&message->w_code_bits, p[1]);
        p = p + 2;
        continue;
      }
      if (c == 'c') {
        p = p + 2;
        continue;
      }
      if (c == 'x') {
        if (message->substitute) {
          const Fn<void(i32, Ptr<char>)> substitute = message->substitute;
          substitute.From(0x29422C, static_cast<i32>(p[1]) - '0', message->substitution);
        }
        message->resume = p + 2;
        p = message->substitution.As<u8>();
        continue;
      }
      if (c == kPageBreak) {
        message->at_page_break = 1;
        p = p + 1;
        break;
      }
      if (c != kEndOfText) continue;  // only the '@' is dropped
    }
    if (c == kEndOfText) {
      if (message->resume) {
        p = message->resume;
        message->resume = Ptr<u8>(nullptr);
        continue;
      }
      message->finished = 1;
      break;
    }
    if (message->resume) {  // substituted text: every byte one character
      p = p + 1;
      CountCharacter(message, budget, 0x294294);
    } else if (IsLeadByte(c)) {
      p = PastPair(p);
      CountCharacter(message, budget, 0x2942E8);
    } else if (c <= kLastControlByte) {
      p = p + 1;
      continue;
    } else {
      p = p + 1;
      CountCharacter(message, budget, 0x294320);
    }
    if (budget == 0) break;
  }
  message->reveal_end = p;
}

void SetMarks(Ptr<SubmenuMessageRecord> message, Ptr<SubmenuTextBox> box) {
  box->mark_bottom_right = message->at_page_break != 0 && message->finished == 0 ? 1 : 0;
  box->mark_top_left = message->finished != 0 && message->pages_before != 0 ? 1 : 0;
  box->mark_bottom_left = message->finished != 0 && message->pages_after != 0 ? 1 : 0;
}

// The marks' level falls to 28 and rises to 128 while there is a page to turn to or a page
// break waits; it starts again at the top with every turn.
void Pulse(Ptr<SubmenuMessageRecord> message) {
  if ((message->page_words & 0xFFFFFF) == 0) return;
  switch (message->pulse_state) {
    case kPulseRestart:
      message->pulse = 128.0f;
      message->pulse_state = kPulseFalling;
      return;
    case kPulseRising: {
      const F32 level = message->pulse + MessagePulseRise;
      if (level < 128.0f) {
        message->pulse = level;
      } else {
        message->pulse = 128.0f;
        message->pulse_state = kPulseFalling;
      }
      return;
    }
    case kPulseFalling: {
      const F32 level = message->pulse - MessagePulseFall;
      if (level > 28.0f) {
        message->pulse = level;
      } else {
        message->pulse = 28.0f;
        message->pulse_state = kPulseRising;
        message->page_turn = 0;
      }
      return;
    }
    default: return;
  }
}

}  // namespace

void SubmenuInitMessage::Body(Ptr<SubmenuMessageRecord> message, Ptr<u8> text, u32 reveal_period,
                              Fn<void(i32, u32)> page_started,
                              Fn<void(i32, Ptr<char>)> substitute) {
  MenuClearBytes.From(0x293DA0, message.As<u8>(), SubmenuMessageRecord::kSize);
  message->reveal_end = text;
  message->reveal_period = static_cast<u8>(reveal_period);
  message->page_started = page_started;
  message->substitute = substitute;
  message->text = text;
  message->page_start = text;
  message->revealed = 0;
  message->frames = 0;
  message->finished = 0;
  message->pages_before = 0;
  message->pages_after = 0;
  message->at_page_break = 0;
  message->pulse_state = 0;
  message->page_turn = 0;
  message->pulse = 0.0f;
  message->w_code_bits = 0;
  message->g_code_bits = 0;
  message->resume = Ptr<u8>(nullptr);
}

// Once a menu frame: the pages turned by the player, the reveal on its step frames, then the
// box's marks and their pulse.
void SubmenuUpdateMessage::Body(Ptr<SubmenuMessageRecord> message, Ptr<SubmenuTextBox> box) {
  i32 budget = 1;
  const u64 input = MenuInputBlock[0]->all;
  if (message->finished != 0) {
    if (input & MenuNewPress(kMenuCross)) message->acknowledged = 1;
    if ((input & kPageBack) && message->pages_before != 0 &&
        message->text.Load().address < message->page_start.Load().address) {
      PageBack(message);
    }
    if ((input & kPageForward) && message->pages_after != 0 &&
        *message->reveal_end.Load() != kEndOfText) {
      PageForward(message);
    }
  } else if (input & MenuNewPress(kMenuCross)) {
    if (message->at_page_break != 0) {
      PlayPageSound(0x29408C);
      message->page_turn = kContinued;
      message->page_start = message->reveal_end;
      message->pages_before = static_cast<u8>(message->pages_before + 1);
      message->at_page_break = 0;
      message->pulse_state = kPulseRestart;
      message->revealed = 0;
    } else {
      PlayPageSound(0x2940C4);
      budget = kUnlimited;  // the rest of the page at once
    }
  }

  const i32 frames = message->frames + 1;
  message->frames = frames;
  bool step = true;
  const u8 period = message->reveal_period;
  if (period == 0) {
    budget = kUnlimited;
  } else {
    step = Rem(frames, period) == 0;
  }
  if (step) {
    if (message->at_page_break != 0 || message->finished != 0) {
      if (message->revealed < kWholePage) message->revealed = message->revealed + 1;
    } else {
      Reveal(message, budget);
    }
  }
  if (box) SetMarks(message, box);
  Pulse(message);
}

}  // namespace lifted
