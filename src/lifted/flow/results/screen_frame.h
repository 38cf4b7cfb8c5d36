// The steps of a frame that both results screens take. Their state is in player 0's ledger.
#pragma once

#include "lifted/flow/results/ledger.h"

namespace lifted::results {

// From this count of frames on everything is shown.
inline constexpr i32 kFullyShown = 96;

// Flips, reads the pads, and makes context 1 add to the picture and context 2 take from it.
void BeginFrame();

// Whether the background has opened fully, which it does from the centre line.
bool DrawBackground(Ptr<LedgerRecord> state);

// Counts one more frame of the open screen, and draws the header. Returns the count.
i32 DrawHeader(Ptr<LedgerRecord> state);

// The header and the footer fade in first, the bottom line's labels last.
constexpr i32 BandAlpha(i32 counter) { return Min(8 * counter, 128); }
constexpr i32 BottomLineAlpha(i32 counter) { return 8 * (counter - 80); }

// Circle and cross each show everything at once, or leave if it is shown already.
void Confirm(Ptr<LedgerRecord> state);

// One step of the fade that follows the wish to leave. Returns whether it was the last.
bool FadeOut(Ptr<LedgerRecord> state);

void EndFrame(Ptr<LedgerRecord> state);

}  // namespace lifted::results
