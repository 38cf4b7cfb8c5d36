// The results screen for two players. It first shows large emblems for who won, and waits; then
// they move to the top of the columns, and either pad can turn the pages and leave.
#include "lifted/flow/results/page_parts.h"
#include "lifted/flow/results/routines.h"
#include "lifted/flow/results/screen_frame.h"
#include "lifted/records/pad.h"
#include "lifted/records/profile.h"
#include "lifted/records/screen.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"

namespace lifted {
namespace {

using namespace results;

constexpr i32 kPlayers = 2;

// ---- Around the pages

GLOBAL(0x4D850C, FooterFarCoordinate, F32);  // Both s and t.
GLOBAL(0x4D8510, FooterTopCoordinate, F32);

constexpr i32 kFooterLines = 22;
constexpr Sprite kCreditsLabel{56, 400, 56, 20, 88.0f, 184.0f};
constexpr Sprite kCreditsUnit{288, 400, 24, 16, 216.0f, 72.0f};
constexpr Sprite kPlayerHeading{32, 89, 128, 24, 128.0f, 88.0f};
constexpr Sprite kPlayerNumbers[kPlayers] = {{160, 89, 32, 24, 192.0f, 112.0f},
                                             {456, 89, 32, 24, 224.0f, 112.0f}};

void DrawFooter(i32 counter) {
  Local<FlatColourWords> colour;
  colour->Set(kUntinted, BandAlpha(counter));
  const GsBox box{ScreenX(0), ScreenY(kFieldLines - kFooterLines), ScreenX(kScreenWidth),
                  ScreenY(kFieldLines)};
  DrawTexturedBox(kCaptionSheet, box,
                  {0.0f, FooterTopCoordinate, FooterFarCoordinate, FooterFarCoordinate}, colour);
}

// ---- The emblems

// The stages of their show, as counts of frames.
constexpr i32 kWaitForButton = 120;
constexpr i32 kSmallEmblems = 180;
constexpr i32 kShowOver = 210;

i32 EmblemAlpha(i32 stage) {
  const i32 alpha = stage <= kWaitForButton ? 2 * stage
                    : stage < kSmallEmblems ? 368 - 2 * stage
                    : stage < kShowOver     ? 4 * (stage - kSmallEmblems)
                                            : kFullStrength;
  return Min(alpha, kFullStrength);
}

struct Face {
  Rgb tint;
  F32 v;
};
constexpr Face kWinner{{205, 101, 39}, 0.0f};
constexpr Face kLoser{{39, 129, 205}, 48.0f};
constexpr Face kTied{{79, 174, 80}, 96.0f};

// The place and the alpha go by the stage that is ending, but the size by the next one: for one
// faint frame the emblems are small in the middle of the screen.
void DrawEmblem(i32 player, i32 stage, i32 next_stage) {
  const i32 own = PayoutTotals[player];
  const i32 other = PayoutTotals[1 - player];
  const Face& face = own > other ? kWinner : own < other ? kLoser : kTied;

  const i32 x = (stage < kSmallEmblems ? 45 : 193) + kSecondColumn * player;
  const i32 line = (stage < kSmallEmblems ? 204 : 91) / 2;
  const i32 scale = next_stage < kSmallEmblems ? 2 : 1;
  const GsBox box{ScreenX(x), ScreenY(line), ScreenX(x + 128 * scale), ScreenY(line + 12 * scale)};
  const auto texels = TextureBox::OfTexels(0.0f, face.v, 256.0f, face.v + 48.0f);

  // It darkens what is behind it first. Player 1's goes on doing so for longer.
  Local<FlatColourWords> colour;
  if (next_stage < (player == 0 ? kSmallEmblems : kShowOver)) {
    colour->Set(kUntinted, EmblemAlpha(stage));
    SetSubtractiveBlend(1);
    DrawTexturedBox(kEmblemSheet, box, texels, colour);
  }
  colour->Set(face.tint, EmblemAlpha(stage));
  SetAdditiveBlend(1);
  DrawTexturedBox(kEmblemSheet, box, texels, colour);
}

// ---- The loop

class VersusResults {
 public:
  // Returns whether the screen goes on.
  bool RunFrame() {
    BeginFrame();
    if (DrawBackground(state_)) DrawOpenScreen();

    const u32 pressed = PadEdgeWords[0]->Pressed() | PadEdgeWords[1]->Pressed();
    if (stage_ == kShowOver) {
      if (state_->ResultsLeaveFlag != 0) {
        if (FadeOut(state_)) return false;
      } else {
        if (state_->ResultsFrameCounter >= kFullyShown) Scroll(pressed);
        if (pressed & kButtonCircle) Confirm(state_);
      }
      if (pressed & kButtonCross) Confirm(state_);
    }
    StepEmblems(pressed);

    EndFrame(state_);
    ++frame_;
    return true;
  }

 private:
  void DrawOpenScreen() const {
    const i32 counter = DrawHeader(state_);
    DrawFooter(counter);
    for (const i32 column : {0, kSecondColumn}) {
      DrawSprite(kPanelSheet, kCreditsLabel, column, BottomLineAlpha(counter));
    }
    if (counter >= kFullyShown) {
      for (const i32 column : {0, kSecondColumn}) DrawSprite(kPanelSheet, kCreditsUnit, column);
      for (i32 player = 0; player < kPlayers; ++player) {
        DrawNumberMedium(264 + kSecondColumn * player, 400, kPanelSheet, credits_[player], true);
      }
    }
    const i32 heading_alpha = 8 * (frame_ - 8);
    for (i32 player = 0; player < kPlayers; ++player) {
      DrawSprite(kCaptionSheet, kPlayerHeading, kSecondColumn * player, heading_alpha);
      DrawSprite(kCaptionSheet, kPlayerNumbers[player], 0, heading_alpha);
    }
    DrawVersusSummaryPage(scroll_);
    DrawVersusRewardsPage(scroll_);
    DrawVersusPenaltiesPage(scroll_);
    DrawVersusWrapPage(scroll_);
  }

  // Triangle turns to the next page, but only while the strip is at rest.
  void Scroll(u32 pressed) {
    constexpr i32 kWrapPage = 3;
    if (pressed & kButtonTriangle && scroll_ % kPageSpacing == 0) ++state_->ResultsPage;
    const i32 page = state_->ResultsPage;
    scroll_ = page > 0 && page <= kWrapPage ? Max(scroll_ - kScrollStep, -kPageSpacing * page) : 0;
    if (scroll_ == -kPageSpacing * kWrapPage) {
      state_->ResultsPage = 0;
      scroll_ = 0;
    }
  }

  void StepEmblems(u32 pressed) {
    constexpr u32 kFaceButtons = kButtonTriangle | kButtonCircle | kButtonCross | kButtonSquare;
    const i32 stage = stage_;
    const bool holds = stage == kShowOver || (stage == kWaitForButton && !(pressed & kFaceButtons));
    if (!holds) ++stage_;
    if (state_->ResultsLeaveFlag != 0) return;
    for (i32 player = 0; player < kPlayers; ++player) DrawEmblem(player, stage, stage_);
  }

  const i32 credits_[kPlayers] = {PlayerProfiles[0]->credits, PlayerProfiles[1]->credits};
  const Ptr<LedgerRecord> state_ = LedgerRecordTable[0];
  i32 frame_ = 0;
  i32 stage_ = 0;
  i32 scroll_ = 0;
};

}  // namespace

// No caller reads the result; it is 0, as the game leaves it.
i32 VersusResultsScreen::Body() {
  VersusResults screen;
  FillScreen(0, 0, 0, kFullStrength);
  while (screen.RunFrame()) {
  }
  return 0;
}

}  // namespace lifted
