#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/records/pad.h"
#include "lifted/render/primitives/records.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/saves/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::_;

constexpr u64 kSplashTex0 = 0x4007680629341A40;
constexpr u64 kRowTex0 = 0x20076805A1311A40;
constexpr u32 kFirstMovie = 0x4C95F0, kSecondMovie = 0x4C9608;

struct Draw {
  i32 menu_frame, x, y;
  u64 tex0;
  i32 r, g, b, a;
  F32 u1;
};

struct Movie {
  u32 name, skip_mask, arena;
};

// Buttons by frame of the start menu, counted from its first frame.
using Script = std::function<u16(i32 menu_frame)>;

class BootSequenceTest : public GameTest {
 protected:
  BootSequenceTest() {
    StubAllBut(BootSequence, ClearWords);
    archive = New<u8>(0x100);
    archive.As<u32>(0x80)[0] = 0x3000;  // the first splash's header, by the directory
    BootImages = archive;
    LargeLoadBuffer = Ptr<u8>(0x01000000);
    *Ptr<F32>(0x4D6A90) = GuestFloat(192.0);
    // Row r leads to the exit that gives start mode r.
    const u32 exits[] = {0x10649C, 0x106444, 0x106494, 0x10644C, 0x10643C};
    for (i32 r = 0; r < 5; ++r) Ptr<u32>(0x4C9620)[r] = exits[r];

    Stub(FlipFramePaced, [this] { return ++flips; });
    Stub(UpdatePads, [this] {
      if (menu_frame < 0 && !in_menu) return;
      ++menu_frame;
      PadBuffers[0]->buttons = script ? script(menu_frame) : 0;
    });
    Stub(SaveTaskStep, [](i32) { return 1; });
    Stub(ClearSaveDataFlag, [this] { in_menu = true; });
    Stub(ResetSaveData,
         [this](Ptr<CardSlotRecord> port0, Ptr<CardSlotRecord> port1, i32, Ptr<void>) {
           port0->save_count = saves[0];
           port1->save_count = saves[1];
           return Ptr<void>();
         });
    Stub(MoviePlay, [this](Ptr<char> name, Ptr<u8> arena, u32, i32) {
      movies.push_back({name.address, MovieSkipButtons, arena.address});
      MovieSkipRequest = movie_skips.size() >= movies.size() ? movie_skips[movies.size() - 1] : 0;
      return 0;
    });
    Stub(DrawSplashSprite, [this](i32 x, i32 y, i32, i32, u64 tex0, Ptr<FlatColourWords> colour,
                                  F32, F32, F32 u1, F32) {
      draws.push_back({menu_frame, x, y, tex0, colour->r, colour->g, colour->b, colour->a, u1});
    });
  }

  // The start mode with which the boot sequence ends, after the movies that `skips` gives.
  i32 Boot(i32 skip_splashes, std::vector<i32> skips, Script buttons) {
    movie_skips = std::move(skips);
    script = std::move(buttons);
    return BootSequence(skip_splashes, 0);
  }

  std::vector<Draw> SplashDraws() const {
    std::vector<Draw> splashes;
    for (const Draw& draw : draws)
      if (draw.tex0 == kSplashTex0) splashes.push_back(draw);
    return splashes;
  }

  // The draws of one row in each frame of the menu.
  std::vector<Draw> RowDraws(i32 row) const {
    std::vector<Draw> rows;
    i32 index = 0;
    for (const Draw& draw : draws) {
      if (draw.tex0 != kRowTex0) continue;
      if (index++ % 5 == row) rows.push_back(draw);
    }
    return rows;
  }

  Ptr<u8> archive;
  i32 flips = 0;
  bool in_menu = false;
  i32 menu_frame = -1;
  i8 saves[2] = {0, 0};
  Script script;
  std::vector<i32> movie_skips;
  std::vector<Movie> movies;
  std::vector<Draw> draws;
};

Script PressAt(i32 frame, u16 buttons) {
  return [=](i32 at) { return at == frame ? buttons : u16{0}; };
}

TEST_F(BootSequenceTest, AColdBootFadesBothSplashesInAndOutThenPlaysBothMovies) {
  EXPECT_EQ(Boot(0, {0, 1}, PressAt(10, kButtonStart)), 0);

  // Two halves in each of 271 frames, for each splash.
  const std::vector<Draw> splashes = SplashDraws();
  ASSERT_EQ(splashes.size(), 2u * 2 * 271);
  std::vector<i32> alphas;
  for (i32 frame : {0, 1, 59, 60, 61, 210, 211, 269, 270}) alphas.push_back(splashes[2 * frame].a);
  EXPECT_THAT(alphas, ElementsAre(0, 2, 125, 128, 128, 128, 125, 2, 0));
  EXPECT_EQ(splashes[1].y, 256);
  EXPECT_EQ(splashes[0].u1, GuestFloat(192.0));  // the first splash's own texture end
  EXPECT_EQ(splashes[542].u1, GuestFloat(160.0));
  EXPECT_EQ(splashes[542 + 2 * 60].a, 128);

  // START or CIRCLE skip the first movie, START alone the second.
  EXPECT_THAT(movies, ElementsAre(FieldsAre(kFirstMovie, 0x2008, 0x01500000),
                                  FieldsAre(kSecondMovie, 0x0008, 0x01500000)));
}

TEST_F(BootSequenceTest, AnUnskippedSecondMovieStartsTheAttractLoopOverFromTheSplashes) {
  // Entered with the splashes skipped: the second movie comes first.
  EXPECT_EQ(Boot(1, {0, 0, 1}, PressAt(10, kButtonStart)), 0);
  std::vector<u32> names;
  for (const Movie& movie : movies) names.push_back(movie.name);
  EXPECT_THAT(names, ElementsAre(kSecondMovie, kFirstMovie, kSecondMovie));
  EXPECT_EQ(SplashDraws().size(), 2u * 2 * 271);
}

struct MenuCase {
  const char* name;
  i8 saves;                               // on the first card
  std::vector<std::pair<i32, u16>> held;  // from each of these frames on, until the next
  i32 start_mode;                         // the row confirmed
};

class StartMenuTest : public BootSequenceTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(StartMenuTest, TheConfirmedRowIsTheStartMode) {
  const MenuCase& menu = GetParam();
  saves[0] = menu.saves;
  const auto held = menu.held;
  EXPECT_EQ(Boot(1, {1},
                 [held](i32 frame) {
                   u16 buttons = 0;
                   for (const auto& [from, value] : held)
                     if (frame >= from) buttons = value;
                   return buttons;
                 }),
            menu.start_mode);
}

constexpr u16 kUp = kButtonUp, kDown = kButtonDown, kStart = kButtonStart, kCross = kButtonCross;

INSTANTIATE_TEST_SUITE_P(
    Cases, StartMenuTest,
    testing::Values(
        MenuCase{"NoCardOpensOnTheFirstRow", 0, {{10, kStart}}, 0},
        MenuCase{"ACardWithSavesOpensOnTheSecondRow", 2, {{10, kStart}}, 1},
        MenuCase{"CrossConfirmsToo", 0, {{10, kDown}, {11, 0}, {12, kCross}}, 1},
        MenuCase{
            "TheFirstTenFramesAreIgnored", 0, {{3, kDown}, {4, kStart}, {5, 0}, {20, kStart}}, 0},
        MenuCase{"UpFromTheFirstRowWrapsToTheLast", 0, {{10, kUp}, {11, 0}, {20, kStart}}, 4},
        MenuCase{"DownFromTheLastRowWrapsToTheFirst",
                 2,
                 {{10, kDown},
                  {11, 0},
                  {12, kDown},
                  {13, 0},
                  {14, kDown},
                  {15, 0},
                  {16, kDown},
                  {17, 0},
                  {30, kStart}},
                 0},
        // Moves on the press, then on the 17th frame held, and again 17 frames later.
        MenuCase{"AHeldUpRepeatsEvery17Frames", 0, {{10, kUp}, {45, 0}, {60, kStart}}, 2},
        MenuCase{"AHeldUpStopsShortOfTheNextRepeat", 0, {{10, kUp}, {44, 0}, {60, kStart}}, 3},
        MenuCase{"UpAndDownTogetherMoveUp", 0, {{10, kUp | kDown}, {11, 0}, {20, kStart}}, 4},
        // DOWN is not counted while UP is held, so its own count starts when UP is let go.
        MenuCase{"DownIsNotCountedWhileUpIsHeld",
                 0,
                 {{10, kUp | kDown}, {40, kDown}, {56, 0}, {70, kStart}},
                 3},
        MenuCase{"AConfirmWithAMoveTakesTheNewRow", 0, {{10, kDown | kCross}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootSequenceTest, TheMenuFadesOutOver64FramesAndIgnoresInputMeanwhile) {
  // DOWN during the fade does not change the choice.
  EXPECT_EQ(
      Boot(1, {1}, [](i32 frame) { return frame == 10 ? kStart : (frame == 20 ? kDown : 0); }), 0);
  EXPECT_EQ(menu_frame, 10 + 63);
}

TEST_F(BootSequenceTest, OnlyTheThirdExitRestartsTheIopBeforeItReturns) {
  // UP twice: the fourth row, whose exit gives start mode 3.
  EXPECT_EQ(
      Boot(1, {1},
           [](i32 frame) { return frame == 10 || frame == 12 ? kUp : (frame == 20 ? kStart : 0); }),
      3);
  const std::vector<std::string> names = StubCallNames();
  const auto last_blank = std::find(names.rbegin(), names.rend(), "BlankDisplay");
  ASSERT_NE(last_blank, names.rend());
  EXPECT_THAT(
      std::vector<std::string>(last_blank.base(), names.end()),
      ElementsAre("StartIopAndLoadModules", "LoadExtraIopModules", "IopHeapInit", "SoundRemoteInit",
                  "StartSoundSystem", "SaveSystemInit", "InitPads", "GsWaitVerticalBlank"));
}

TEST_F(BootSequenceTest, AnotherExitReturnsAtOnce) {
  EXPECT_EQ(Boot(1, {1}, PressAt(10, kButtonStart)), 0);
  EXPECT_EQ(StubCallNames().back(), "BlankDisplay");
}

TEST_F(BootSequenceTest, TheWheelScrollsARowSpacingWhileTheColoursCrossFade) {
  // DOWN at frame 10: rows move up by 4 lines in each of 8 frames.
  EXPECT_EQ(
      Boot(1, {1}, [](i32 frame) { return frame == 10 ? kDown : (frame == 30 ? kStart : 0); }), 1);
  const std::vector<Draw> centre = RowDraws(1), before = RowDraws(0);
  std::vector<i32> ys;
  for (i32 frame = 9; frame <= 18; ++frame) ys.push_back(centre[frame].y);
  EXPECT_THAT(ys,
              ElementsAre(0x160, 0x15C, 0x158, 0x154, 0x150, 0x14C, 0x148, 0x144, 0x140, 0x140));
  // In the moving frame the new row starts plain and the old one highlighted, half-transparent.
  EXPECT_THAT(centre[10], FieldsAre(10, 0xC0, 0x15C, kRowTex0, 0x24, 0x48, 0x5B, 0x60, _));
  EXPECT_THAT(before[10], FieldsAre(10, 0xC0, 0x13C, kRowTex0, 0xF6, 0x78, 0x80, 0x60, _));
  // Half way: each product is divided apart.
  EXPECT_THAT(centre[14],
              FieldsAre(14, 0xC0, 0x14C, kRowTex0, 0x12 + 0x7B, 0x24 + 0x3C, 0x2D + 0x40, 0x70, _));
  EXPECT_THAT(centre[18], FieldsAre(18, 0xC0, 0x140, kRowTex0, 0xF6, 0x78, 0x80, 0x80, _));
  EXPECT_THAT(before[18], FieldsAre(18, 0xC0, 0x120, kRowTex0, 0x24, 0x48, 0x5B, 0x20, _));
  // A row outside the window is drawn unseen.
  EXPECT_EQ(RowDraws(2)[0].a, 0);
}

}  // namespace
}  // namespace lifted
