// The stretches of screen P's frame routine that move the list: each runs within one call of the
// routine, in the order that the routine's body gives.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/item_details/records.h"

namespace lifted::screen_p {

inline constexpr i32 kLoudest = 0x7F;
inline constexpr i32 kLargeListId = 0xD3;

// The slide animation's state (0x48F161).
enum Slide : i8 { kSlideNone = 0, kRowsDown = 1, kRowsUp = 2, kCursorMoved = 3 };

inline Ptr<ScreenPWork> Work() { return ScreenPWorkPointer; }

// One entry up (-1) or down (+1), scrolling a long list by a row at its edges.
void StepCursor(i32 d);
// To the next entry group (forward) or back to the start of this one or the one before.
void JumpPage(bool forward);
// The entries that a page jump brings in, as many a frame as nothing stands in their way.
void StepRowScroll();
// Two passes a frame of the rows' slide; the fourteenth ends it.
void SlideRows();

}  // namespace lifted::screen_p
