/*
 * Drives GameMain through its main loop with everything below it stubbed. Each case scripts the
 * answers of the boot sequence, the menus and the matches, and the stubs note a landmark whenever
 * the loop reaches them. The loop does not return by itself, so a stub throws when its answers run
 * out, and the landmarks are then compared with the expected path. Further tests use the same walk
 * to check the counters and mission marks in the player profiles.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Thrown from inside a stub to unwind out of GameMain, whose loop would otherwise go on asking for
// answers.
struct Ended : std::runtime_error {
  Ended() : std::runtime_error("the path ended") {}
};

// One path through the main loop: what the boot sequences, the menus and the matches answer, in
// order, and the landmarks that the path passes. The run ends when an answer is wanted that the
// case does not give.
struct PathCase {
  // Becomes part of the test's name, so it can hold only letters, digits and underscores.
  const char* name;
  // One for each boot sequence; each picks an entry of StartModeTable.
  std::vector<i32> start_modes;
  // One for each menu except the start-up menu, which answers 0 and uses none up.
  std::vector<i32> menu_results;
  // The result code after each match, with missions and versus matches drawing from the same list.
  std::vector<u8> match_results;
  // The full path in order. A stub notes its landmark before it looks for an answer, so the last
  // entry is the call that found none.
  std::vector<std::string> landmarks;
  // What the loop head leaves (its resets are stubbed), and what each match decides.
  i8 mission_outcome = 0;
  // The index into the profile's mission marks; -1 stands for no entry.
  i32 mission_entry = 0;
  // Goes into the first profile's unk004, and decides whether a lost game or an ending plays its
  // movie first or is paid.
  i16 endings = 0;
  // In the counting tests 1 credits player 0 with the win and 2 is a draw.
  u8 battle_outcome = 0xFF;
  i8 connection_failed = 0;
  // A value of -1 makes the mission set-up fail.
  i32 setup_answer = 0;
  i32 handshake_answer = 0;
};

class GameMainTest : public GameTest, public testing::WithParamInterface<PathCase> {
 protected:
  GameMainTest() {
    // The set-up of the work memory is stubbed like the rest, so these pointers need blocks of
    // their own before GameMain runs.
    WorkBuffer = New<u8>(0x80);
    WorkPool = New<u8>(0x80).As<WorkPoolRecord>();
    WorkPool->gs_image = NewBytes(0x80);
    const u32 starts[] = {kStartCase0, kStartCase1, kStartCase2,
                          kStartCase3, kStartCase4, kStartCase5};
    // The table holds code addresses inside GameMain, indexed by start mode. They are planted here
    // because the jump reads them from memory.
    for (i32 i = 0; i < 6; ++i) StartModeTable[i] = starts[i];
    // By game mode, from mode 1.
    const u32 ends[] = {kVersusEnd1, kVersusEnd0, kVersusEnd3, kVersusEnd4, kVersusEnd2};
    // The index is the game mode less one: mode 4 finds kVersusEnd4 at index 3, and mode 2 finds
    // kVersusEnd0 at index 1.
    for (i32 i = 0; i < 5; ++i) VersusEndTable[i] = ends[i];
    StubAllBut(GameMain);
    Stub(CopyWords);
    Stub(ClearWords);
  }

  void Note(const std::string& landmark) { landmarks.push_back(landmark); }

  // Runs the case and gives the landmarks that it passed.
  std::vector<std::string> Walk(const PathCase& path) {
    MissionEntry = path.mission_entry;
    // The stubs below hold these and the path by reference, so they may run only while Walk does.
    // A further Walk puts new stubs in their place.
    size_t boots = 0, menus = 0, matches = 0;
    Stub(BootSequence, [&](i32 skip, i32) {
      Note("boot " + std::to_string(skip));
      // The check comes before any state is written or an answer is read, so the index stays
      // within the list.
      if (boots == path.start_modes.size()) throw Ended();
      // The resets of the loop head run after the boot sequence in the game; they are stubbed
      // here, so the state of the case is set at its start.
      GameModeFlags->mission_outcome = path.mission_outcome;
      GameModeFlags->connection_failed = path.connection_failed;
      PlayerProfiles[0]->unk004 = path.endings;
      return path.start_modes[boots++];
    });
    Stub(VersusLinkHandshake, [&](i32) {
      Note("link");
      return path.handshake_answer;
    });
    // MenuModeExitLoop takes no argument, so the mode is kept here for its stub to know which menu
    // is being left.
    i32 menu_mode = 0;
    Stub(MenuModeLoop, [&](i32 mode, Ptr<u8>) {
      Note("menu " + std::to_string(mode));
      menu_mode = mode;
      // Throwing here, before the menu runs, is what keeps the exit loop's stub from reading past
      // the end of the results.
      if (mode != kStartUpMenu && menus == path.menu_results.size()) throw Ended();
      return 1;
    });
    // The start-up menu answers without moving the index, so the first menu result belongs to the
    // first menu after the boot sequence.
    Stub(MenuModeExitLoop,
         [&] { return menu_mode == kStartUpMenu ? 0 : path.menu_results[menus++]; });
    const auto match = [&](const char* name) {
      // The name is captured by value because it is a parameter of the outer lambda and is gone
      // when the returned one is called; the counters outlive both and can go by reference.
      return [&, name](i32 replay) {
        // The mode is read at the moment of the call, so the landmark shows what GameMain had
        // chosen by then.
        Note(std::string(name) + " " + std::to_string(replay) + " mode " +
             std::to_string(static_cast<i32>(GameModeFlags->mode.Load())));
        if (matches == path.match_results.size()) throw Ended();
        GameModeFlags->battle_outcome = path.battle_outcome;
        GameModeFlags->result_code = path.match_results[matches++];
      };
    };
    Stub(MissionLoop, match("mission"));
    // VersusLoop returns a value and MissionLoop does not, so the shared stub is wrapped.
    Stub(VersusLoop, [mission_like = match("versus")](i32 replay) {
      mission_like(replay);
      return 0;
    });
    // Gives the same answer every time and leaves no landmark, so a repeated set-up shows only
    // through the match that follows it.
    Stub(MissionSetup, [&](i32) { return path.setup_answer; });
    Stub(ComputeMissionPayout, [&](Ptr<void>) { Note("mission payout"); });
    Stub(ComputeVersusPayout, [&](Ptr<void>) { Note("versus payout"); });
    Stub(TitleScreen, [&] { Note("title screen"); });
    Stub(VersusResultsScreen, [&] {
      Note("versus results");
      return 0;
    });
    Stub(MovieScreenA, [&] {
      Note("movie A");
      return 0;
    });
    Stub(MovieScreenB, [&](i32 skip) {
      Note("movie B " + std::to_string(skip));
      return 0;
    });
    Stub(NoticeBoxOpen, [&](i32 text) { Note("notice " + std::to_string(text)); });
    // Counts over the whole walk and hands back a rising frame number.
    Stub(FlipFramePaced, [&] { return ++flips; });
    Stub(PrintFormat, [&](Ptr<char>, VarArgs) {
      ++prints;
      return 0;
    });
    // A normal return or another exception fails the test, so a path cannot end early unnoticed.
    EXPECT_THROW(GameMain(0, nullptr), Ended);
    return landmarks;
  }

  static constexpr i32 kStartUpMenu = 8;
  // Nothing empties this between walks, so after several walks in one test it holds all their
  // paths in a row.
  std::vector<std::string> landmarks;
  i32 flips = 0;
  i32 prints = 0;
};

TEST_P(GameMainTest, TakesItsPath) {
  const PathCase& path = GetParam();
  // Both order and length must match, so an extra landmark fails as surely as a missing one.
  EXPECT_THAT(Walk(path), ElementsAreArray(path.landmarks));
}

// The cases together show how the numbers lead on. Start modes 0, 1 and 4 open menus 4, 5 and 7,
// while 3 tries the link first. Menu result 0 starts a mission, 1 the duel of mode 2, 4 and 9
// versus matches of modes 3 and 4, 12 a replay, and 3 goes back to the boot sequence. After a
// match, result 1 plays again, 0 repeats the set-up and 8 returns to the boot sequence.
const PathCase kPaths[] = {
    {.name = "AnAccomplishedMissionIsPaidAndShowsItsTitleScreen",
     .start_modes = {0},
     .menu_results = {0},
     .match_results = {2},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 0", "mission payout",
                   "title screen", "menu 0"},
     .mission_outcome = 3,
     .mission_entry = 5},
    {.name = "AFailedMissionGoesBackToTheMenus",
     .start_modes = {0},
     .menu_results = {0},
     .match_results = {2},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 0", "menu 0"},
     .mission_entry = 5},
    {.name = "AMissionFromTheListReturnsToMenuTwo",
     .start_modes = {1},
     .menu_results = {2},
     .match_results = {2},
     .landmarks = {"menu 8", "boot 0", "menu 5", "mission 0 mode 0", "menu 2"},
     .mission_outcome = 3,
     .mission_entry = 5},
    {.name = "AnUnsetResultRepeatsTheMatchSetUp",
     .start_modes = {0},
     .menu_results = {0},
     .match_results = {0, 8},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 0", "mission 0 mode 0", "boot 1"}},
    {.name = "PlayingAgainInASplitVersusStartsTheMatchAgainAndItsEndLoadsMenuFive",
     .start_modes = {0},
     .menu_results = {4},
     .match_results = {1, 3},
     .landmarks = {"menu 8", "boot 0", "menu 4", "versus 0 mode 3", "versus 0 mode 3", "menu 5"},
     .battle_outcome = 0},
    {.name = "TheSplitWithResultsPaysBothPlayers",
     .start_modes = {0},
     .menu_results = {9},
     .match_results = {2},
     .landmarks = {"menu 8", "boot 0", "menu 4", "versus 0 mode 4", "versus payout",
                   "versus results", "menu 10"},
     .mission_entry = 1},
    {.name = "TheComputerDuelIsAMissionOfModeTwo",
     .start_modes = {0},
     .menu_results = {1},
     .match_results = {1, 3},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 2", "mission 0 mode 2", "menu 1"}},
    {.name = "AReplayStartsWithoutTheSetUp",
     .start_modes = {0},
     .menu_results = {12},
     .match_results = {8},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 1 mode 0", "boot 1"}},
    {.name = "BackToStartRunsTheBootSequenceWithoutItsSplashes",
     .start_modes = {0, 0},
     .menu_results = {3},
     .landmarks = {"menu 8", "boot 0", "menu 4", "boot 1", "menu 4"}},
    {.name = "MenuResultsFiveAndThirteenRunTheMenusAgain",
     .start_modes = {4},
     .menu_results = {5, 13},
     .landmarks = {"menu 8", "boot 0", "menu 7", "menu 0", "menu 11"}},
    {.name = "AFailedLinkHandshakeGoesBackToTheBootSequence",
     .start_modes = {3},
     .landmarks = {"menu 8", "boot 0", "link", "boot 1"},
     .handshake_answer = 1},
    {.name = "ALinkedMatchPlaysInModeOneWhateverTheMenuChose",
     .start_modes = {3},
     .menu_results = {4},
     .match_results = {3},
     .landmarks = {"menu 8", "boot 0", "link", "menu 6", "mission 0 mode 1", "menu 6"}},
    {.name = "ALostLinkShowsTheNoticeAndGoesBackToTheBootSequence",
     .start_modes = {3},
     .menu_results = {0},
     .match_results = {3},
     .landmarks = {"menu 8", "boot 0", "link", "menu 6", "mission 0 mode 1", "notice 2", "boot 1"},
     .connection_failed = 1},
    {.name = "AMissionThatCannotBeSetUpGoesBackToTheBootSequence",
     .start_modes = {0},
     .menu_results = {0},
     .landmarks = {"menu 8", "boot 0", "menu 4", "boot 1"},
     .setup_answer = -1},
    {.name = "LosingBeforeTheFirstEndingPlaysTheFirstMovie",
     .start_modes = {0},
     .menu_results = {0},
     .match_results = {4},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 0", "movie A", "boot 0"}},
    {.name = "LosingLaterIsPaid",
     .start_modes = {0},
     .menu_results = {0},
     .match_results = {4},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 0", "mission payout",
                   "title screen", "menu 0"},
     .mission_entry = 2,
     .endings = 1},
    {.name = "TheFirstEndingRunsMenuNineAndTheSecondMovie",
     .start_modes = {0},
     .menu_results = {0, 0},
     .match_results = {7},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 0", "menu 9", "movie B 0",
                   "boot 0"}},
    {.name = "ALaterEndingIsPaid",
     .start_modes = {0},
     .menu_results = {0},
     .match_results = {7},
     .landmarks = {"menu 8", "boot 0", "menu 4", "mission 0 mode 0", "movie B 2", "mission payout",
                   "title screen", "menu 0"},
     .endings = 2},
};

// Makes one test of each case, so a failure names the path that went wrong.
INSTANTIATE_TEST_SUITE_P(Paths, GameMainTest, testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What the paths count

class GameMainCountsTest : public GameMainTest {};

TEST_F(GameMainCountsTest, ASplitVersusCountsEachMatchAndCreditsItsWinner) {
  // Result 1 plays again and 3 ends the series, which makes two matches with the same winner.
  PathCase path = {
      .start_modes = {0}, .menu_results = {4}, .match_results = {1, 3}, .battle_outcome = 1};
  Walk(path);
  // Two matches started, and player 0 won both.
  EXPECT_EQ(PlayerProfiles[0]->versus_wins, 2);
  EXPECT_EQ(PlayerProfiles[1]->versus_wins, 0);
  EXPECT_EQ(PlayerProfiles[0]->versus_matches, 2);
  EXPECT_EQ(PlayerProfiles[1]->versus_matches, 2);
}

TEST_F(GameMainCountsTest, ADrawnLinkedMatchIsTakenBackAndTheNoticeRunsItsFrames) {
  // Start mode 3 is the linked game. Two matches are played and both are draws, yet each profile
  // ends with a count of 1.
  PathCase path = {.start_modes = {3},
                   .menu_results = {0},
                   .match_results = {1, 3},
                   .battle_outcome = 2,
                   .connection_failed = 1};
  Walk(path);
  EXPECT_EQ(PlayerProfiles[0]->versus_matches, 1);
  EXPECT_EQ(PlayerProfiles[1]->versus_matches, 1);
  // This is the count for the whole walk, not only from the notice on.
  EXPECT_EQ(flips, 251);
}

TEST_F(GameMainCountsTest, MissionsAreCountedAndMarked) {
  // Outcome 3 is an accomplished mission, and entry 5 is the mark that it must set.
  PathCase path = {.start_modes = {0},
                   .menu_results = {0},
                   .match_results = {2},
                   .mission_outcome = 3,
                   .mission_entry = 5};
  Walk(path);
  EXPECT_EQ(PlayerProfiles[0]->missions_started, 1);
  EXPECT_EQ(PlayerProfiles[0]->missions_accomplished, 1);
  EXPECT_EQ(PlayerProfiles[0]->mission_marks[5], kMissionAccomplished);
  // No stub writes the volume, so this value comes from GameMain itself.
  EXPECT_EQ(PlayerProfiles[0]->options->volume, 0x7F);
}

// With no entry (-1) a mission's end and the game's completion mark nothing, not the profile's last
// flag byte before the marks.
TEST_F(GameMainCountsTest, AMatchWithoutAMissionEntryMarksNothing) {
  // The four ways to reach a mark: a mission accomplished, a mission failed, a lost game and a
  // completed game.
  for (const auto& [outcome, result] : {std::pair<i8, u8>(3, 2), std::pair<i8, u8>(0, 2),
                                        std::pair<i8, u8>(0, 4), std::pair<i8, u8>(0, 7)}) {
    // With one ending behind it, a lost game goes on to its payout and does not turn off to the
    // first movie.
    PathCase path = {.start_modes = {0},
                     .menu_results = {0},
                     .match_results = {result},
                     .mission_outcome = outcome,
                     .mission_entry = -1,
                     .endings = 1};
    Walk(path);
    // The result is widened to int so that the message shows a number and not a character.
    EXPECT_EQ(PlayerProfiles[0]->flag_bits[15], 0) << int{result};
  }
}

// An entry beyond the marks' bytes, on either side, leaves the profile's other fields alone; the
// entries from 100 have their bytes behind the hundred.
TEST_F(GameMainCountsTest, AnEntryOutsideTheMarkBytesMarksNothingAndOneFrom100MarksItsByte) {
  for (const auto& [outcome, result] : {std::pair<i8, u8>(3, 2), std::pair<i8, u8>(0, 2),
                                        std::pair<i8, u8>(0, 4), std::pair<i8, u8>(0, 7)}) {
    // Two entries lie below the marks and two above them, some near and some far.
    for (const i32 entry : {-5, -100, 158, 200}) {
      // The byte that an unchecked write would hit, reached by plain address arithmetic.
      const Ptr<u8> byte = PlayerProfiles[0]->mission_marks + entry;
      // Read afresh before each walk, because the byte may belong to another field and need not be
      // zero.
      const u8 before = *byte;
      PathCase path = {.start_modes = {0},
                       .menu_results = {0},
                       .match_results = {result},
                       .mission_outcome = outcome,
                       .mission_entry = entry,
                       .endings = 1};
      Walk(path);
      EXPECT_EQ(*byte, before) << int{result} << " " << entry;
    }
  }
  // The counterpart of the loop above: an entry past the first hundred that must still be marked,
  // here as failed because the outcome is 0.
  PathCase path = {.start_modes = {0},
                   .menu_results = {0},
                   .match_results = {2},
                   .mission_outcome = 0,
                   .mission_entry = 103};
  Walk(path);
  EXPECT_EQ((PlayerProfiles[0]->mission_marks + 103)[0], kMissionFailed);
}

TEST_F(GameMainCountsTest, AMissionThatCannotBeSetUpPrintsTwentyTimes) {
  // The failed set-up leads back to the boot sequence, which has no second answer and so ends the
  // walk.
  PathCase path = {.start_modes = {0}, .menu_results = {0}, .setup_answer = -1};
  Walk(path);
  EXPECT_EQ(prints, 20);
}

TEST_F(GameMainCountsTest, AStartModeTableWordOutsideTheFunctionIsATailCall) {
  // Replaces the entry that the fixture planted with the address of another routine, so the jump
  // for start mode 1 leaves GameMain.
  StartModeTable[1] = Exit.pc;
  // Throws the same exception as the exhausted answers, which Walk expects.
  Stub(Exit, [](i32) { throw Ended(); });
  PathCase path = {.start_modes = {1}};
  Walk(path);
  // No menu follows the boot sequence, where start mode 1 would otherwise open menu 5.
  EXPECT_EQ(landmarks.back(), "boot 0");
}

}  // namespace
}  // namespace lifted
