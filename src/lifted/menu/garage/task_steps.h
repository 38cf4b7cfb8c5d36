// The steps of the garage's task that the buttons drive, for the task's frame to call in order.
#pragma once

#include "lifted/menu/garage/records.h"

namespace lifted::garage {

// The menu input word's bits as the task tests them: the pressed-or-repeated halfword, then the
// newly pressed one.

inline constexpr i32 kLeaving = 5;

// The block of the garage's notice dialog, the one that closes itself, showing `text` at `text_x`.
void FillNoticeBlock(Ptr<MessageWindowParams> block, F32 text_x, Ptr<char> text);

// The button chain: confirm, triangle, then the four directions; the first that acts ends it.
void RunButtonChain();
// The back button: puts the slot back and asks to leave.
void RunLeaveRequest();
// Answers a refresh of the preview that the garage's widgets asked for.
void RefreshPreview();

}  // namespace lifted::garage
