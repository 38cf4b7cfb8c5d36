// What screen Q's choice and list pages share: the menu events and sounds they use, the pad
// buttons they repeat, their labels' look, and the words of the screens' state they hand on.
#pragma once

#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/records/menu.h"

namespace lifted::screen_q {

inline constexpr u64 kUpEvent = 0x10, kDownEvent = 0x40, kConfirmEvent = 0x20000000,
                     kCancelEvent = 0x40000000;
inline constexpr i32 kSoundParameter = 127;
inline constexpr u32 kRepeatDelay = 20, kRepeatInterval = 10;
inline constexpr u32 kLastFrame = 99999;  // The frame counters stop one above it.

// The first-visit byte, and the choice, item and row handed from page to page.
inline Ptr<u8> FirstVisitByte() { return MenuScreenStates->unk01 + 4; }
inline Ptr<i32> HandedChoice() { return MenuScreenStates->unk18 + 1; }
inline Ptr<i32> HandedItem() { return MenuScreenStates->unk18 + 2; }
inline Ptr<i32> HandedRow() { return MenuScreenStates->unk18 + 3; }

inline Ptr<u8> Text3300(i32 n) { return (MenuTexts3300 + n)->text.As<u8>(); }

// The pages' labels: light grey, fading in over ten frames.
inline void FillLabel(Ptr<MenuLabelParams> label, F32 x, F32 y, i32 slot, Ptr<u8> text, i8 font) {
  FillLabelBlock(label, {x, y, 10.0f, slot, text, font});
}

}  // namespace lifted::screen_q
