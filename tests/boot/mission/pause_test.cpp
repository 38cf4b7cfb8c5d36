// The pause menu of the mission on the made-up disc: the start button opens it over the frozen
// mission, start again resumes, and select asks whether the mission is to be given up, which
// cross confirms; that ends the mission's loop with the result that takes the main function back
// to the menus.
#include "boot/mission/mission_run.h"
#include "support/boot_disc/drawing.h"

namespace lifted {
namespace {

using testing::StartsWith;

// The mission's sky and its HUD plates as the mission draws them, and the sky a quarter as
// bright, as the pause menu draws the frozen picture.
constexpr u32 kSky = 0x4060A0, kHudOverSky = 0x107820, kDimmedSky = 0x101828;
// The band under the panel: the dimmed sky less 16 in each channel.
constexpr u32 kBand = 0x000818;
// The notice's frame in the profile's HUD colour, and its letters, white tinted by it.
constexpr u32 kHudGreen = 0x20F040, kLetter = 0x3FFF7F;
constexpr u64 kPaused = 300;  // the frame in which start is pressed

class PauseRun : public MissionRun {
 protected:
  PauseRun() { Press("start", kPaused); }

  void Press(const char* button, u64 frame) {
    options.presses.push_back({.button = button, .from = frame, .to = frame + 4});
  }

  // Into the mission's loop, and past its end, until the run's last frame.
  std::string PlayAndLeave() {
    return Play([&] {
      EnterTheMission();
      MissionLoop(0);
      left_in_frame_ = static_cast<i64>(Frame());
    });
  }

  i64 left_in_frame_ = -1;
};

// While the menu runs, the mission's last picture without its HUD, dimmed, and the panel over a
// darkened band in the middle of the screen.
TEST_F(PauseRun, StartShowsThePanelOverTheDimmedMission) {
  options.until_frame = kPaused + 80;
  EXPECT_THAT(PlayAndLeave(), StartsWith(kFrameLimitStop));
  EXPECT_EQ(GameModeFlags->pause_stage, 2);
  EXPECT_EQ(GameModeFlags->hud_hidden, 1);
  const Picture screen = Screen();
  for (const auto [x, y] : {std::pair{10u, 10u}, {100u, 30u}, {580u, 300u}})
    EXPECT_EQ(screen.At(x, y), kDimmedSky) << x << ", " << y;
  // The player's machine in front of the view, dimmed as the sky is.
  EXPECT_EQ(screen.At(320, 300), test::boot_disc::kPlayerMachineColour >> 2 & 0x3F3F3F);
  EXPECT_EQ(screen.At(210, 185), kBand);
  // The panel's top sprite adds its texels to the band.
  const u32 panel = screen.At(300, 195);
  EXPECT_NE(panel, kBand);
  for (const u32 shift : {0u, 8u, 16u})
    EXPECT_GE(panel >> shift & 0xFF, kBand >> shift & 0xFF) << shift;
  EXPECT_EQ(left_in_frame_, -1);
}

// Start pressed again once the menu takes the buttons resumes the mission with its HUD, its sky
// and its frames going on.
TEST_F(PauseRun, StartAgainResumesTheMission) {
  Press("start", kPaused + 40);
  options.until_frame = kPaused + 200;
  EXPECT_THAT(PlayAndLeave(), StartsWith(kFrameLimitStop));
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  EXPECT_EQ(GameModeFlags->hud_hidden, 0);
  EXPECT_EQ(GameModeFlags->match_state, 0);
  // The mission counts its own frames: about 200 before the pause, none while it lasts, and some
  // 150 after it.
  EXPECT_GT(GameModeFlags->frame_count, 300);
  const Picture screen = Screen();
  EXPECT_EQ(screen.At(320, 200), kSky);
  EXPECT_EQ(screen.At(100, 20), kHudOverSky);
}

// Select takes the panel away and opens the notice's box, black within its frame in the profile's
// HUD colour, low on the screen; its question comes in letter by letter in the boxes' font.
TEST_F(PauseRun, SelectOpensTheNoticeInPlaceOfThePanel) {
  Press("select", kPaused + 100);
  options.until_frame = kPaused + 240;
  EXPECT_THAT(PlayAndLeave(), StartsWith(kFrameLimitStop));
  const Picture screen = Screen();
  for (const auto [x, y] : {std::pair{210u, 185u}, {300u, 195u}, {320u, 200u}})
    EXPECT_EQ(screen.At(x, y), kDimmedSky) << x << ", " << y;
  for (const auto [x, y] : {std::pair{180u, 400u}, {176u, 340u}})
    EXPECT_EQ(screen.At(x, y), 0x000000u) << x << ", " << y;
  for (const auto [x, y] : {std::pair{148u, 380u}, {300u, 312u}})
    EXPECT_EQ(screen.At(x, y), kHudGreen) << x << ", " << y;
  // The top and the bottom of the first letter, a G, whose middle is open.
  for (const auto [x, y] : {std::pair{172u, 336u}, {172u, 348u}, {170u, 342u}})
    EXPECT_EQ(screen.At(x, y), kLetter) << x << ", " << y;
  EXPECT_EQ(left_in_frame_, -1);
}

// Select opens the notice; a cross before the notice takes the buttons is passed over, and one
// after it gives the mission up: the loop ends with the mission over, which the main function
// answers with the menus.
TEST_F(PauseRun, CrossAfterSelectGivesTheMissionUp) {
  Press("select", kPaused + 100);
  Press("cross", kPaused + 150);
  Press("cross", kPaused + 500);
  options.until_frame = kPaused + 1200;
  Play([&] {
    EnterTheMission();
    MissionLoop(0);
    left_in_frame_ = static_cast<i64>(Frame());
    // Held here, so that the state is as the loop left it.
    EXPECT_EQ(GameModeFlags->result_code, 2);  // the mission ended: back to the menus
    EXPECT_EQ(GameModeFlags->mission_outcome, 1);
    EXPECT_EQ(GameModeFlags->match_state, 4);
    EXPECT_EQ(GameModeFlags->unk428, 1);
    // A mission of the first entry, not chosen from the list: the main function marks it failed
    // and goes straight to the menus.
    EXPECT_EQ(MissionEntry, 0);
    EXPECT_EQ(GameModeFlags->chosen_by_menu_result_2, 0);
  });
  EXPECT_GT(left_in_frame_, static_cast<i64>(kPaused) + 500);
}

}  // namespace
}  // namespace lifted
