// The screen fade: how its timer runs in each state, where it asks the loop to end, and the result
// screen's banners and buttons.

#include "lifted/hud/widgets/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/pad.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Steps the fade frame by frame and checks the timer, the state and the codes it leaves in
// GameModeFlags. Everything but UpdateScreenFade is a stub, and the overlay's stub keeps the grey
// of each draw. Each test picks a state through match_state and relies on the timer carrying over
// from one frame to the next.
class ScreenFade : public GameTest {
 protected:
  ScreenFade() {
    StubAllBut(UpdateScreenFade);
    Stub(DrawFadeOverlay, [this](i32 grey, i32, i32, i32) { greys.push_back(grey); });
  }
  void Frames(i32 count) {
    for (i32 i = 0; i < count; ++i) UpdateScreenFade();
  }
  std::vector<i32> greys;
};

TEST_F(ScreenFade, AFadeFromBlackEndsIdleAndTheIdleStateDrawsNothing) {
  GameModeFlags->match_state = 2, GameModeFlags->fade_step = 16;
  // Sixteen steps of 16 would reach 256; the timer stops at 255, which makes the last grey 0.
  Frames(16);
  EXPECT_EQ(GameModeFlags->match_state, 0);
  EXPECT_EQ(GameModeFlags->fade_timer, 255);
  EXPECT_EQ(greys.front(), 255 - 16);
  EXPECT_EQ(greys.back(), 0);
  ForgetStubCalls();
  Frames(1);
  EXPECT_EQ(GameModeFlags->fade_timer, 0);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(ScreenFade, TheClosingFadesSpeedUpAndAskTheLoopToEnd) {
  GameModeFlags->match_state = 3, GameModeFlags->quit_code = 8;
  // The timer gains 1 a frame up to 160 and 3 a frame from there.
  Frames(160);
  EXPECT_EQ(GameModeFlags->fade_timer, 160);
  Frames(1);
  EXPECT_EQ(GameModeFlags->fade_timer, 163);
  while (GameModeFlags->fade_timer < 510) Frames(1);
  EXPECT_EQ(GameModeFlags->result_code, 0);
  // From 163 in steps of 3 the loop stops at 511 with no result yet; the next frame copies
  // quit_code into result_code.
  Frames(1);
  EXPECT_EQ(GameModeFlags->result_code, 8);

  greys.clear();
  GameModeFlags->match_state = 4, GameModeFlags->fade_timer = 400;
  Frames(1);
  EXPECT_EQ(greys.back(), 0);
  EXPECT_EQ(GameModeFlags->fade_timer, 403);
  greys.clear();
  GameModeFlags->fade_timer = 499;
  Frames(2);
  // From 500 on the grey is the timer less 500.
  EXPECT_THAT(greys, ElementsAre(2, 5));  // 502 and 505
  GameModeFlags->fade_timer = 899;
  Frames(1);
  // At 902 that subtraction would give 402, but the grey is held at 250.
  EXPECT_EQ(greys.back(), 250);
  EXPECT_EQ(GameModeFlags->result_code, 2);
}

TEST_F(ScreenFade, TheResultScreenLocksTheMachinesShowsItsBannersAndWaitsForAButton) {
  const auto& locks = Stub(LockMachineControl);
  const auto& banners = Stub(HudEnableElement);
  GameModeFlags->match_state = 5;
  GameModeFlags->mode = GameMode::kSplitVersus;
  GameModeFlags->result_side = 0;
  MachineCount = 2;
  PlayerRecords[1]->withdrawn = 1;
  Frames(300);
  // One lock over 300 frames: it is not repeated each frame, and the withdrawn second player gets
  // none.
  EXPECT_THAT(locks, ElementsAre(std::tuple{&PlayerRecords[0], 0}));
  EXPECT_THAT(banners, ElementsAre(std::tuple{30}, std::tuple{29}));
  Frames(300);
  EXPECT_EQ(GameModeFlags->match_state, 5);
  Frames(1);
  // After 601 frames the timer still reads 600, so it waits there for a button.
  EXPECT_EQ(GameModeFlags->fade_timer, 600);
  EXPECT_EQ(std::get<0>(banners.back()), 26);
  MenuButtonWords->held = 0x2000;
  Frames(1);
  // The button hands over to closing state 3 with the timer restarted, and that state later passes
  // quit_code on.
  EXPECT_EQ(GameModeFlags->match_state, 3);
  EXPECT_EQ(GameModeFlags->quit_code, 3);
  EXPECT_EQ(GameModeFlags->fade_timer, 0);
}

TEST_F(ScreenFade, TheLetterboxIsDrawnWhateverItsHeights) {
  const auto& bars = Stub(DrawLetterboxBars);
  GameModeFlags->letterbox = 1;
  Frames(1);
  EXPECT_THAT(bars, ElementsAre(std::tuple{0, 0}));
}

}  // namespace
}  // namespace lifted
