// The pages of the results screen for two players, each with a column for either: the summary, the
// rewards, the penalties, and the summary again, so that the strip can wrap round unseen.
#include "lifted/flow/results/page_parts.h"
#include "lifted/flow/results/routines.h"

namespace lifted {
namespace {

using namespace results;

constexpr i32 kPlayers = 2;

bool InView(i32 shift) { return shift > -kPageSpacing && shift < kPageSpacing; }

void DrawCaptionAtRest(i32 shift, F32 v) {
  if (shift == 0) DrawSprite(kCaptionSheet, {476, 60, 136, 16, 0.0f, v});
}

// ---- The summary

constexpr Panel kSummaryPanels[] = {
    {32, 312, 82, 24, kIncomeFill},
    {32, 312, 141, 31, kExpenseFill},
    {64, 312, 184, 9, kTotalFill},
};
constexpr Summary kSummary{
    .labels = {{40, 124, 128, 24, 0.0f, 0.0f},  // The heading over the income.
               {52, 160, 188, 20, 0.0f, 24.0f},
               {52, 188, 108, 20, 80.0f, 44.0f},
               {40, 228, 128, 24, 128.0f, 0.0f},  // The heading over the expenses.
               {52, 264, 188, 20, 0.0f, 64.0f},
               {52, 292, 188, 20, 0.0f, 144.0f},
               {52, 320, 108, 20, 80.0f, 164.0f},
               {72, 360, 88, 20, 0.0f, 184.0f}},
    .amount_x = 284,
    .line_y = {160, 188, 264, 292, 320},
    .total_y = 360,
};

void DrawSummaryPage(i32 shift) {
  const i32 counter = LedgerRecordTable[0]->ResultsFrameCounter;
  DrawCaptionAtRest(shift, 180.0f);
  for (const Panel& panel : kSummaryPanels) {
    DrawPanel(panel, shift, counter);
    DrawPanel(panel, shift + kSecondColumn, counter);
  }
  for (i32 player = 0; player < kPlayers; ++player) {
    const Ptr<LedgerRecord> ledger = LedgerRecordTable[player];
    PayoutTotals[player] = ledger->Total();
    DrawSummary(kSummary, shift + kSecondColumn * player, ledger, counter);
  }
}

// ---- The rewards and the penalties

struct ListPage {
  Account::Side side;
  Rgb fill;
  F32 caption_v, heading_v, item_label_u;
};
constexpr ListPage kRewardsPage{Account::kRewards, kIncomeFill, 196.0f, 228.0f, 0.0f};
constexpr ListPage kPenaltiesPage{Account::kPenalties, kExpenseFill, 164.0f, 204.0f, 128.0f};

// Two quirks of the penalties: their adjustments take the rewards' labels, and player 1's are in
// larger digits.
Itemisation RowsOf(const ListPage& page, i32 player) {
  return {.label_x = 40,
          .value_x = 240,
          .adjustment_x = 288,
          .total_x = 284,
          .first_y = 160,
          .total_y = 360,
          .item_label_u = page.item_label_u,
          .adjustment_label_u = 0.0f,
          .large_adjustments = page.side == Account::kPenalties && player == 1};
}

void DrawListPage(const ListPage& page, i32 shift) {
  if (!InView(shift)) return;
  DrawCaptionAtRest(shift, page.caption_v);
  const i32 columns[kPlayers] = {shift, shift + kSecondColumn};
  for (const i32 column : columns) {
    DrawPanel({32, 312, 126, 68, page.fill}, column, LedgerRecordTable[0]->ResultsOpeningCounter);
  }
  for (const i32 column : columns) {
    DrawSprite(kPanelSheet, {40, 124, 136, 24, 104.0f, page.heading_v}, column);
    DrawSprite(kPanelSheet, {72, 360, 88, 20, 0.0f, 184.0f}, column);
  }
  for (const auto draw : {DrawItemisedAmounts, DrawItemisedLabels}) {
    for (i32 player = 0; player < kPlayers; ++player) {
      draw(RowsOf(page, player), columns[player], Account::OfVersusPlayer(player, page.side));
    }
  }
}

}  // namespace

void DrawVersusSummaryPage::Body(i32 scroll) {
  if (scroll > -kPageSpacing) DrawSummaryPage(scroll);
}

void DrawVersusRewardsPage::Body(i32 scroll) { DrawListPage(kRewardsPage, scroll + kPageSpacing); }

void DrawVersusPenaltiesPage::Body(i32 scroll) {
  DrawListPage(kPenaltiesPage, scroll + 2 * kPageSpacing);
}

void DrawVersusWrapPage::Body(i32 scroll) {
  const i32 shift = scroll + 3 * kPageSpacing;
  if (InView(shift)) DrawSummaryPage(shift);
}

}  // namespace lifted
