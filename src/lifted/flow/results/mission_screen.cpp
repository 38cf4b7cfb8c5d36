// The results screen for one player: a summary page and an itemised one.
#include "lifted/flow/results/page_parts.h"
#include "lifted/flow/results/routines.h"
#include "lifted/flow/results/screen_frame.h"
#include "lifted/records/pad.h"
#include "lifted/records/profile.h"
#include "lifted/render/fills/routines.h"

namespace lifted {
namespace {

using namespace results;

// ---- The summary page

constexpr Sprite kSummaryCaption{476, 60, 136, 16, 0.0f, 148.0f};
// Centres and half heights count field lines, two rows each, while sprites count rows. The last
// panel's centre of 177 is row 354, the middle of the total's label, which starts at 344 and is 20
// high.
constexpr Panel kSummaryPanels[] = {
    {72, 568, 70, 20, kIncomeFill},
    {72, 568, 130, 28, kExpenseFill},
    {272, 568, 177, 9, kTotalFill},
};
// The entries of line_y follow the ledger's lines: fee, rewards, ammunition, repair, penalties.
// The labels have two headings among them, so label and amount indices differ.
constexpr Summary kSummary{
    .labels = {{92, 108, 128, 24, 0.0f, 0.0f},  // The heading over the income.
               {232, 112, 188, 20, 0.0f, 24.0f},
               {232, 144, 188, 20, 0.0f, 44.0f},
               {92, 212, 128, 24, 128.0f, 0.0f},  // The heading over the expenses.
               {232, 216, 188, 20, 0.0f, 64.0f},
               {232, 248, 188, 20, 0.0f, 144.0f},
               {232, 280, 188, 20, 0.0f, 164.0f},
               {288, 344, 88, 20, 0.0f, 184.0f}},
    .amount_x = 536,
    .line_y = {112, 144, 216, 248, 280},
    .total_y = 344,
};

// ---- The itemised page

constexpr Sprite kItemisedCaption{32, 60, 136, 16, 0.0f, 132.0f};
constexpr Panel kItemisedPanels[] = {
    {24, 304, 120, 70, kIncomeFill},
    {316, 616, 120, 70, kExpenseFill},
};
constexpr Sprite kItemisedHeadings[] = {
    {32, 108, 240, 24, 0.0f, 228.0f},
    {64, 352, 88, 20, 0.0f, 184.0f},
    {324, 108, 240, 24, 0.0f, 204.0f},
    {356, 352, 88, 20, 0.0f, 184.0f},
};
// Rows lie 28 apart, so the seventh is at 148 + 6 * 28 = 316 and is the last to end above the
// total at 352.
constexpr Itemisation kRewardRows{.label_x = 32,
                                  .value_x = 232,
                                  .adjustment_x = 276,
                                  .total_x = 276,
                                  .first_y = 148,
                                  .total_y = 352,
                                  .item_label_u = 0.0f,
                                  .adjustment_label_u = 0.0f};
constexpr Itemisation kPenaltyRows{.label_x = 324,
                                   .value_x = 544,
                                   .adjustment_x = 588,
                                   .total_x = 588,
                                   .first_y = 148,
                                   .total_y = 352,
                                   .item_label_u = 128.0f,
                                   .adjustment_label_u = 128.0f};

// ---- Around the pages

constexpr Sprite kFooter[] = {
    {0, 404, 256, 44, 0.0f, 0.0f},
    {256, 404, 256, 44, 0.0f, 44.0f},
    {512, 404, 128, 44, 0.0f, 88.0f},
};
constexpr Sprite kCreditsLabel{248, 400, 136, 20, 88.0f, 184.0f};
constexpr Sprite kCreditsUnit{588, 396, 32, 20, 0.0f, 124.0f};

// DrawHeader must come first, as it advances the counter that the rest of the bottom line goes by.
// The credits appear at frame 96, just when their label reaches full strength: 8 * (96 - 80) =
// 128. Both pages are drawn in every frame, and the scroll decides which is in view.
void DrawOpenScreen(Ptr<LedgerRecord> state, i32 credits, i32 scroll) {
  const i32 counter = DrawHeader(state);
  for (const Sprite& strip : kFooter) DrawSprite(kCaptionSheet, strip, 0, BandAlpha(counter));
  DrawSprite(kPanelSheet, kCreditsLabel, 0, BottomLineAlpha(counter));
  if (counter >= kFullyShown) {
    DrawSprite(kPanelSheet, kCreditsUnit);
    DrawNumberLarge(560, 396, kPanelSheet, credits, true);
  }
  DrawTitlePage(scroll);
  TitleMenu(scroll);
}

// Triangle turns the page, but only while the strip is at rest.
i32 Scrolled(Ptr<LedgerRecord> state, i32 scroll, u32 pressed) {
  // The strip rests at 0 for the summary and at -1200 for the itemised page. A turn takes 1200 /
  // 60 = 20 frames, and its first step is taken in the frame of the press. The spacing must stay a
  // multiple of the step for the strip to pass evenly between its ends.
  if (pressed & kButtonTriangle && scroll % kPageSpacing == 0) {
    state->ResultsPage = state->ResultsPage == 0;
  }
  return state->ResultsPage != 0 ? Max(scroll - kScrollStep, -kPageSpacing)
                                 : Min(scroll + kScrollStep, 0);
}

}  // namespace

// Draws the summary page, which lies at the strip's origin. The caption has no shift of its own,
// so it is left out while the strip moves.
void DrawTitlePage::Body(i32 scroll) {
  const Ptr<LedgerRecord> ledger = LedgerRecordTable[0];
  const i32 counter = ledger->ResultsFrameCounter;
  if (scroll == 0) DrawSprite(kCaptionSheet, kSummaryCaption);
  for (const Panel& panel : kSummaryPanels) DrawPanel(panel, scroll, counter);
  DrawSummary(kSummary, scroll, ledger, counter);
}

// Draws the itemised page, one page spacing to the right of the summary: at a scroll of -1200 its
// shift is 0 and its caption appears.
void TitleMenu::Body(i32 scroll) {
  const i32 shift = scroll + kPageSpacing;
  if (shift == 0) DrawSprite(kCaptionSheet, kItemisedCaption);
  for (const Panel& panel : kItemisedPanels) {
    // This counter runs from the screen's first frame, and Confirm doesn't move it on.
    DrawPanel(panel, shift, LedgerRecordTable[0]->ResultsOpeningCounter);
  }
  for (const Sprite& heading : kItemisedHeadings) DrawSprite(kPanelSheet, heading, shift);

  const Account rewards = Account::OfSolePlayer(Account::kRewards);
  const Account penalties = Account::OfSolePlayer(Account::kPenalties);
  DrawItemisedAmounts(kRewardRows, shift, rewards);
  DrawItemisedAmounts(kPenaltyRows, shift, penalties);
  DrawItemisedLabels(kRewardRows, shift, rewards);
  DrawItemisedLabels(kPenaltyRows, shift, penalties);
}

void TitleScreen::Body() {
  const i32 credits = PlayerProfiles[0]->credits;
  const Ptr<LedgerRecord> state = LedgerRecordTable[0];
  FillScreen(0, 0, 0, kFullStrength);

  for (i32 scroll = 0;; EndFrame(state)) {
    BeginFrame();
    // Until the background is open nothing else is drawn, and ResultsFrameCounter stands still
    // because DrawHeader isn't called.
    if (DrawBackground(state)) DrawOpenScreen(state, credits, scroll);

    const u32 pressed = PadEdgeWords[0]->Pressed();
    if (state->ResultsLeaveFlag != 0) {
      // Returning here skips the EndFrame in the loop's header, so the last step of the fade isn't
      // followed by one.
      if (FadeOut(state)) return;
    } else {
      if (state->ResultsFrameCounter >= kFullyShown) scroll = Scrolled(state, scroll, pressed);
      if (pressed & kButtonCircle) Confirm(state);
    }
    // Tested apart from circle: if both are pressed in one frame before everything is shown, the
    // first Confirm shows it and the second leaves. During the fade a cross only sets the leave
    // flag again.
    if (pressed & kButtonCross) Confirm(state);
  }
}

}  // namespace lifted
