// What the results pages are made of. The pages lie side by side on a strip that scrolls to the
// left; `shift` is how far right of its place a part is drawn.
#pragma once

#include "lifted/flow/results/accounts.h"
#include "lifted/flow/results/sheets.h"

namespace lifted::results {

inline constexpr i32 kPageSpacing = 1200;
inline constexpr i32 kScrollStep = 60;

// With two players, the second one's parts lie this far right of the first one's.
inline constexpr i32 kSecondColumn = 296;

inline constexpr Rgb kIncomeFill{6, 18, 12};
inline constexpr Rgb kExpenseFill{18, 7, 9};
inline constexpr Rgb kTotalFill{6, 12, 18};

// A framed box that opens from its centre line as `counter` rises. Heights count the field's lines.
struct Panel {
  i32 left, right;
  i32 centre, half_height;
  Rgb fill;
};
void DrawPanel(const Panel& panel, i32 shift, i32 counter);

// The ledger's five lines and their total. Labels and amounts come one by one as `counter` rises.
struct Summary {
  Sprite labels[8];
  i32 amount_x;
  i32 line_y[5];
  i32 total_y;
};
void DrawSummary(const Summary& summary, i32 shift, Ptr<LedgerRecord> ledger, i32 counter);

// An account row by row: label, unit value, a times sign and the quantity; then its adjustments.
struct Itemisation {
  i32 label_x, value_x, adjustment_x, total_x;
  i32 first_y, total_y;
  F32 item_label_u, adjustment_label_u;
  bool large_adjustments = false;
};
void DrawItemisedAmounts(const Itemisation& layout, i32 shift, const Account& account);
void DrawItemisedLabels(const Itemisation& layout, i32 shift, const Account& account);

}  // namespace lifted::results
