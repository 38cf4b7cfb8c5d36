/*
 * Draws the boxes, the summary and the itemised rows of the results pages from layouts that the
 * callers pass in. Nothing is kept here between frames: the counter decides how much is shown, and
 * the shift where it lands. An itemisation is drawn by two calls, one for amounts and one for
 * labels. Both walk the account through ForEachRow, so they line up as long as they get the same
 * layout and account.
 */
#include "lifted/flow/results/page_parts.h"

#include "lifted/flow/results/routines.h"
#include "lifted/records/screen.h"
#include "lifted/render/primitives/routines.h"

namespace lifted::results {
namespace {

constexpr i32 kOpeningFrames = 18;
constexpr i32 kFillDepth = 0xFFFF28;
constexpr Rgb kFrameColour{10, 10, 10};

// The game leaves texturing on for these lines, though it gives them no texture coordinates.
constexpr u32 kFrameLine = TagWord(2, {.type = gs::PrimType::kLine, .tme = true, .abe = true});

constexpr i32 kRevealInterval = 8;  // Frames from one label, or amount, to the next.
constexpr i32 kFirstAmountFrame = 32;
constexpr i32 kFadeRate = 8;

constexpr i32 kRowSpacing = 28;
constexpr i32 kTimesOffset = 16;  // From the unit value's last digit.
constexpr i32 kQuantityOffset = 48;
constexpr i32 kLabelWidth = 128;
constexpr i32 kLabelHeight = 20;

// Calls `item_row(y, item)` and `adjustment_row(y, adjustment)` from the top down.
void ForEachRow(const Itemisation& layout, const Account& account, auto item_row,
                auto adjustment_row) {
  i32 y = layout.first_y;
  for (i32 row = 0; row < account.list->row_count; ++row, y += kRowSpacing) {
    LoopHead();
    item_row(y, account.list->rows[row].Load());
  }
  for (i32 i = 0; i < account.adjustment_count; ++i) {
    // An adjustment of the other sign takes up no row, so y moves on only for those drawn.
    if (!account.Takes(account.adjustments[i]->amount)) continue;
    adjustment_row(y, account.adjustments + i);
    y += kRowSpacing;
  }
}

}  // namespace

void DrawPanel(const Panel& panel, i32 shift, i32 counter) {
  // Multiplying before dividing keeps the steps fine: a half height of 20 is 20 * 9 / 18 = 10 at
  // frame 9, and stays at 20 from frame 18 on.
  const i32 half = panel.half_height * Min(counter, kOpeningFrames) / kOpeningFrames;
  const GsBox box{ScreenX(panel.left + shift), ScreenY(panel.centre - half),
                  ScreenX(panel.right + shift), ScreenY(panel.centre + half)};
  Local<FlatColourWords> colour;
  Local<FlatVertexPair> vertices;
  colour->Set(panel.fill);
  vertices->Set(box, kFillDepth);
  DrawFlatRect(colour, vertices, kBlendedRect);

  // Coordinates are in sixteenths of a pixel, so 16 brings the right and bottom lines one pixel
  // inside the box.
  const i32 last_x = box.x1 - 16;
  const i32 last_y = box.y1 - 16;
  const GsBox sides[] = {{box.x0, box.y0, box.x0, box.y1},
                         {last_x, box.y0, last_x, box.y1},
                         {box.x0, box.y0, box.x1, box.y0},
                         {box.x0, last_y, box.x1, last_y}};
  colour->Set(kFrameColour);
  for (const GsBox& side : sides) {
    vertices->Set(side);
    DrawFlatRectVec(colour, vertices, kFrameLine);
  }
}

void DrawSummary(const Summary& summary, i32 shift, Ptr<LedgerRecord> ledger, i32 counter) {
  i32 due = kRevealInterval;
  for (const Sprite& label : summary.labels) {
    // Before its time a label's alpha is negative, which DrawSprite holds at 0. The last label is
    // due at frame 64 and reaches 128 at frame 80.
    DrawSprite(kPanelSheet, label, shift, kFadeRate * (counter - due));
    due += kRevealInterval;
  }

  const i32 x = summary.amount_x + shift;
  due = kFirstAmountFrame;
  // Amounts appear at once, without a fade, at frames 32 to 64. The loop leaves `due` at 32 + 5 *
  // 8 = 72 for the total, well before kFullyShown.
  for (i32 line = 0; line < ledger->lines.kCount; ++line, due += kRevealInterval) {
    if (counter >= due)
      DrawNumberMedium(x, summary.line_y[line], kPanelSheet, ledger->lines[line], true);
  }
  if (counter >= due) DrawNumberMedium(x, summary.total_y, kPanelSheet, ledger->Total(), true);
}

void DrawItemisedAmounts(const Itemisation& layout, i32 shift, const Account& account) {
  const auto item_row = [&](i32 y, i32 item) {
    const i32 x = layout.value_x + shift;
    DrawNumberSmall(x, y, kPanelSheet, account.list->unit_values[item], false);
    DrawSprite(kPanelSheet, {x + kTimesOffset, y, 16, 16, 232.0f, 124.0f});
    // The value's last digit and the times sign are each 16 wide, which leaves x + 32 to x + 64
    // for a quantity of two digits.
    DrawNumberSmall(x + kQuantityOffset, y, kPanelSheet, account.list->quantities[item], false);
  };
  const auto adjustment_row = [&](i32 y, Ptr<LedgerAdjustment> adjustment) {
    const i32 x = layout.adjustment_x + shift;
    if (layout.large_adjustments) {
      DrawNumberMedium(x, y, kPanelSheet, adjustment->amount, false);
    } else {
      DrawNumberSmall(x, y, kPanelSheet, adjustment->amount, false);
    }
  };
  ForEachRow(layout, account, item_row, adjustment_row);
  DrawNumberMedium(layout.total_x + shift, layout.total_y, kPanelSheet, account.Total(), false);
}

void DrawItemisedLabels(const Itemisation& layout, i32 shift, const Account& account) {
  // Labels are stacked on the sheet in strips 20 texels high, so item 3 is found at v = 60. The
  // column, u, tells rewards from penalties.
  const auto draw = [&](i32 y, F32 u, i32 strip) {
    DrawSprite(kItemSheet,
               {layout.label_x, y, kLabelWidth, kLabelHeight, u, ToFloat(kLabelHeight * strip)},
               shift);
  };
  ForEachRow(
      layout, account, [&](i32 y, i32 item) { draw(y, layout.item_label_u, item); },
      [&](i32 y, Ptr<LedgerAdjustment> adjustment) {
        draw(y, layout.adjustment_label_u, adjustment->label);
      });
}

}  // namespace lifted::results
