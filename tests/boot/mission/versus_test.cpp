// A versus match of two players on one console on the made-up disc, entered the way the main
// function's versus case enters it: the state that the menus leave for the match, the main
// function's set-up of a two-player match, the versus set-up and the versus loop, in the versus
// arena, whose file gives each player a start point.
#include "support/boot_disc/versus.h"
#include "boot/mission/mission_run.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/camera.h"
#include "support/boot_disc/drawing.h"

namespace lifted {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The arena's sky, the HUD's plates over it in the profile's colour at half strength and its
// figures at full, and the shared timer's figures; the sky a quarter as bright, as the pause menu
// shows the frozen picture.
constexpr u32 kSky = 0x4060A0, kDimmedSky = 0x101828;
constexpr u32 kHudOverSky = 0x107820, kHudFigure = 0x20F040, kSharedFigure = 0x68470C;
// The elements that the HUD of a split match turns on with the profiles as they are reset: the
// player's own set (0 to 6, 8 and 20 to 22) and the timer.
constexpr i32 kSplitHud[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22};
// The split match's elements of the result: the time up, the result screen and the draw's banner.
constexpr i32 kTimeUpElement = 32, kResultScreen = 26, kDrawBanner = 31;
constexpr u8 kDraw = 2;

class VersusRun : public MissionRun {
 protected:
  void Press(const char* button, u64 from, u64 frames = 4) {
    options.presses.push_back({.button = button, .from = from, .to = from + frames});
  }

  // What the menus leave for a versus match of two players on one console, then the main
  // function's set-up and start of a two-player match.
  std::string PlayTheMatch() {
    return Play([&] {
      StartUp();
      FitParts(0);
      FitParts(1);
      Assemblies[0]->battle_timer = battle_time_;
      GameModeFlags->mode = GameMode::kSplitVersus;
      GameModeFlags->two_players = 1;
      GameModeFlags->local_player = 0;
      Assemblies[0]->unk22 = test::boot_disc::kVersusArena;
      InitDisplayAndProjection();
      SendVif1ChainE();
      GsTexFlushSync();
      GsWaitVerticalBlank(0);
      Match->mission = Assemblies[0]->unk22;
      Match->kind = 1;
      GameModeFlags->chosen_by_menu_result_2 = 0;
      GameModeFlags->loading_screen_design = 0;
      PlayerProfiles[0]->versus_matches += 1;
      PlayerProfiles[1]->versus_matches += 1;
      ResetTheMatch();
      VersusSetup(0);
      for (i32 machine = PadPlayerCount; machine < MachineCount; ++machine)
        InitAiPilot(machine - 2, 0, PlayerRecords[machine]);
      loop_from_frame_ = static_cast<i64>(Frame());
      VersusLoop(0);
      ended_in_frame_ = static_cast<i64>(Frame());
      // Held here, so that the state is as the loop left it.
      result_ = GameModeFlags->result_code;
    });
  }

  i32 battle_time_ = 0;  // the menus' setting: none
  i64 loop_from_frame_ = -1;
  i64 ended_in_frame_ = -1;
  u8 result_ = 0;
};

// The versus set-up loads the arena (the mission's ground and a start point for each player),
// chooses the HUD of a split match and plays it: each half of the screen shows the arena's sky
// under its player's HUD, with the shared HUD across the top.
TEST_F(VersusRun, TheMatchPlaysWithEachPlayerAtItsStartPointAndTheSplitHud) {
  options.until_frame = 400;
  const std::string stop = PlayTheMatch();
  EXPECT_THAT(stop, StartsWith(kFrameLimitStop));
  EXPECT_THAT(stop, HasSubstr("in 0x001092E8 VersusLoop"));
  EXPECT_EQ(ended_in_frame_, -1);
  EXPECT_GT(GameModeFlags->frame_count, 250);
  EXPECT_EQ(GameModeFlags->match_state, 0);
  EXPECT_EQ(PadPlayerCount, 2);
  EXPECT_EQ(MachineCount, 2);
  EXPECT_EQ(BattleTimer, -1);  // a setting of 0 is below the shortest timed battle
  // Each player's machine from the assembly that the garage left.
  for (i32 machine = 0; machine < 2; ++machine)
    EXPECT_EQ(PlayerRecords[machine]->ap, 4 * 4 * kArmour) << machine;
  // Each player at its own start point and heading.
  EXPECT_EQ(HostFloat(PlayerRecords[0]->position->x), 100.0f);
  EXPECT_EQ(HostFloat(PlayerRecords[0]->position->z), 200.0f);
  EXPECT_EQ(HostFloat(PlayerRecords[1]->position->x), -100.0f);
  EXPECT_EQ(HostFloat(PlayerRecords[1]->position->z), 500.0f);
  EXPECT_EQ(HostFloat(PlayerRecords[1]->rotation->y), test::boot_disc::kSecondStartHeading);
  // Each half is drawn in every frame from the camera of its own player.
  for (i32 player = 0; player < 2; ++player) {
    EXPECT_EQ(CameraRecords[player]->player_index, player);
    EXPECT_EQ(CameraRecords[player]->frame_count, u32(GameModeFlags->frame_count.Load()));
  }
  // The HUD of the split match: the enemy's AP and the timer, which the mission's default set
  // lacks, and none of the fixed set's own arena bar, status and BL information.
  for (const i32 element : kSplitHud) EXPECT_EQ(HudElementTable[element]->enabled, 1) << element;
  for (const i32 element : {10, 11, 19}) EXPECT_EQ(HudElementTable[element]->enabled, 0) << element;
  const Picture screen = Screen();
  ASSERT_EQ(screen.width, 640u);
  for (const auto [x, y] : {std::pair{160u, 200u}, {480u, 200u}})
    EXPECT_EQ(screen.At(x, y), kSky) << x << ", " << y;
  // Each half's AP figure over its plate at its top corner, and its gauges down its left edge.
  for (const auto [x, y] : {std::pair{100u, 30u}, {540u, 30u}})
    EXPECT_EQ(screen.At(x, y), kHudFigure) << x << ", " << y;
  for (const auto [x, y] : {std::pair{30u, 300u}, {350u, 300u}})
    EXPECT_EQ(screen.At(x, y), kHudOverSky) << x << ", " << y;
  // Each half's own machine in front of its chase view, below the half's middle; both players'
  // machines come from the files of two players, which the disc gives the computer's colour.
  for (const auto [x, y] : {std::pair{160u, 280u}, {480u, 280u}})
    EXPECT_EQ(screen.At(x, y), test::boot_disc::kComputerMachineColour) << x << ", " << y;
  // The shared timer's figures at either side of the top centre, in its own colour; its frame
  // between them takes its pieces from the font's sheet, where the disc has nothing but glyphs.
  for (const u32 x : {248u, 392u}) EXPECT_EQ(screen.At(x, 24), kSharedFigure) << x;
  EXPECT_EQ(screen.At(320, 20), kSky);
}

// The pad walks the first player's machine ahead over the arena's ground; the second player's,
// whose pad holds nothing, stays at its start point.
TEST_F(VersusRun, UpHeldWalksTheFirstPlayersMachineAlone) {
  Press("up", 200, 60);
  options.until_frame = 400;
  EXPECT_THAT(PlayTheMatch(), StartsWith(kFrameLimitStop));
  EXPECT_EQ(HostFloat(PlayerRecords[0]->position->x), 100.0f);
  EXPECT_GT(HostFloat(PlayerRecords[0]->position->z), 300.0f);
  EXPECT_LT(HostFloat(PlayerRecords[0]->position->z), 450.0f);
  EXPECT_EQ(HostFloat(PlayerRecords[0]->position->y), 0.0f);
  EXPECT_EQ(HostFloat(PlayerRecords[1]->position->z), 500.0f);
}

// Start opens the pause menu one frame later, over the frozen match without the split HUD.
TEST_F(VersusRun, StartOpensThePauseMenuOverTheDimmedMatch) {
  Press("start", 300);
  options.until_frame = 360;
  EXPECT_THAT(PlayTheMatch(), StartsWith(kFrameLimitStop));
  EXPECT_EQ(GameModeFlags->pause_stage, 2);
  EXPECT_EQ(GameModeFlags->hud_hidden, 1);
  const Picture screen = Screen();
  for (const auto [x, y] : {std::pair{160u, 200u}, {480u, 200u}, {100u, 30u}, {540u, 30u}})
    EXPECT_EQ(screen.At(x, y), kDimmedSky) << x << ", " << y;
  // The second player's machine in its half, dimmed as the sky is.
  EXPECT_EQ(screen.At(480, 300), test::boot_disc::kComputerMachineColour >> 2 & 0x3F3F3F);
  EXPECT_NE(screen.At(248, 24), kDimmedSky);  // the shared HUD is in the frozen picture
  EXPECT_EQ(ended_in_frame_, -1);
}

// Start again once the menu takes the buttons resumes the match with its split HUD; the match
// counts no frames while the menu runs.
TEST_F(VersusRun, StartAgainResumesTheMatch) {
  Press("start", 300);
  Press("start", 340);
  options.until_frame = 500;
  EXPECT_THAT(PlayTheMatch(), StartsWith(kFrameLimitStop));
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  EXPECT_EQ(GameModeFlags->hud_hidden, 0);
  EXPECT_EQ(GameModeFlags->match_state, 0);
  // The menu takes 40 frames and more of those that the loop ran.
  const i32 played = GameModeFlags->frame_count;
  EXPECT_GT(played, 300);
  EXPECT_LE(played, 500 - loop_from_frame_ - 40);
  const Picture screen = Screen();
  EXPECT_EQ(screen.At(160, 200), kSky);
  EXPECT_EQ(screen.At(540, 30), kHudFigure);
}

// Select in the pause menu gives the match up at once, without a notice: the menu closes, the
// match fades out, and its loop ends undecided with the result that takes the main function
// through its versus end.
TEST_F(VersusRun, SelectInThePauseMenuLeavesTheMatch) {
  Press("start", 300);
  Press("select", 340);
  options.until_frame = 900;
  PlayTheMatch();
  EXPECT_GT(ended_in_frame_, 340 + 250);  // the closing fade's 278 frames and more
  EXPECT_EQ(result_, 3);
  EXPECT_EQ(GameModeFlags->pause_stage, 0);
  EXPECT_EQ(GameModeFlags->match_state, 3);
  EXPECT_EQ(GameModeFlags->result_side, 0xFF);
  EXPECT_EQ(GameModeFlags->battle_outcome, 0xFF);
}

// With the menus' two minutes the match runs until the time is up; with both machines whole it
// is a draw, whose banner and result screen follow, and circle there leaves the match with the
// result that takes the main function through its versus end.
TEST_F(VersusRun, TheTimeRunsOutInADrawAndCircleLeavesTheMatch) {
  battle_time_ = 7200;
  Press("circle", 8000);
  options.until_frame = 8600;
  PlayTheMatch();
  EXPECT_GT(ended_in_frame_, 8000);
  EXPECT_EQ(result_, 3);  // the versus match has ended
  EXPECT_EQ(BattleTimer, 0);
  EXPECT_EQ(GameModeFlags->result_side, kDraw);
  EXPECT_EQ(GameModeFlags->battle_outcome, kDraw);
  EXPECT_GE(GameModeFlags->frame_count, 7200 + 600);
  for (i32 machine = 0; machine < 2; ++machine)
    EXPECT_EQ(PlayerRecords[machine]->ap, 4 * 4 * kArmour) << machine;
  // The closing fade has taken the HUD away.
  for (const i32 element : {kTimeUpElement, kResultScreen, kDrawBanner, 0})
    EXPECT_EQ(HudElementTable[element]->enabled, 0) << element;
}

}  // namespace
}  // namespace lifted
