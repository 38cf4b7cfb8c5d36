// The versus match's part of the made-up disc: the HUD that each versus mode starts with, where
// the main function goes when a versus match has ended, the stages of the two-player battle
// screen, and the files of the players' machine as a match of two players loads them.
#include "support/boot_disc/versus.h"

#include "support/boot_disc/contents.h"
#include "support/boot_disc/mission.h"

namespace test::boot_disc {
namespace {

// The HUD of each versus mode, by game mode less 1: the places of the common set-up's last step.
// The made-up game chooses them from what each place does. The two ways of the player's own HUD
// (the elements of the shown player's profile, the enemy's AP and the timer) serve the modes of
// two people: the one that starts the timer from the menus' time setting the linked match (mode
// 1), the split match (3) and the network match (5), whose menus offer that setting; the one
// without a timer the split match with results (4), which is played out to its payout. The fixed
// HUD, which reads no profile and always shows the arena bar, the status and the timer, is the
// duel against the computer's (2). The mission (mode 0) never reads the table: it takes the
// default HUD of the first player's profile directly, so the default place and the empty one are
// left to no mode here.
constexpr u32 kHudModeCaseTable = 0x4CA000;
constexpr u32 kTimedByPlayer = 0x166584, kFixed = 0x1665B4, kUntimedByPlayer = 0x1665C4;
constexpr u32 kHudCases[] = {kTimedByPlayer, kFixed, kTimedByPlayer, kUntimedByPlayer,
                             kTimedByPlayer};

// The main function's end of a versus match, by game mode less 1. The cases lie in its code in
// another order than the modes': the linked match's end (its notice, and the count of the local
// player's match) serves mode 1, the network match's (profile 2's count) mode 5, and that of two
// players on one console (both profiles' counts) mode 3. Of the two ends that count nothing for a
// win, the one that takes back both players' matches serves mode 4, whose set-up counts them, and
// the other the duel against the computer, whose set-up counts none.
constexpr u32 kVersusEndTable = 0x4C8EE0;
constexpr u32 kLinkedEnd = 0x100BE8, kDuelEnd = 0x100BDC, kSplitEnd = 0x100CEC,
              kSplitWithResultsEnd = 0x100D74, kNetworkEnd = 0x100C68;
constexpr u32 kVersusEnds[] = {kLinkedEnd, kDuelEnd, kSplitEnd, kSplitWithResultsEnd, kNetworkEnd};

// The arena's file: the mission's ground, with the second player's start point and without the
// computer's machine, so that the two players have it to themselves.
constexpr i32 kArenaFile = 4101;
// The stages that the two-player battle screen offers, one for each of its fifteen pictures from
// the first stage on: the made-up game plays each in the arena.
constexpr i32 kFirstScreenStage = 150, kScreenStages = 15;

std::vector<u8> ArenaFile() {
  std::vector<u8> file = MissionFile();
  PutStartPoint(file, 1, kSecondStartPoint, kSecondStartHeading);
  LeaveOutTheComputers(file);
  return file;
}

}  // namespace

void AddVersus(Contents& disc) {
  disc.data.PutWords(kHudModeCaseTable, kHudCases);
  disc.data.PutWords(kVersusEndTable, kVersusEnds);
  AddMissionEntry(disc.data, kVersusArena, kArenaFile);
  for (i32 stage = kFirstScreenStage; stage < kFirstScreenStage + kScreenStages; ++stage)
    AddMissionEntry(disc.data, stage, kArenaFile);
  disc.files.Put(kArenaFile, ArenaFile());
  AddTwoPlayerFittedMachine(disc.files);
}

}  // namespace test::boot_disc
