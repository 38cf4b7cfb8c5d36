// The game's main function: it brings the systems up, then strings the modes together in a loop
// that never ends. Each step below returns the step that follows it.
#include "lifted/effects/mini/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The menus keep the saved GS image here while they run.
constexpr u32 kSavedImageOffset = 0x40000;
// Offsets are in bytes from the start of the work buffer. The saved image is 0x20000 words of four
// bytes, so it fills 0x40000 up to 0xC0000 and ends below the menus' own area at 0x200000.
// Changing any of these three values means checking that the areas still don't overlap.
constexpr u32 kMenuWorkOffset = 0x200000;
constexpr u32 kSavedImageWords = 0x20000;

// The same full level on two scales: 0x3FFF has 14 bits set and goes to the sound driver, 0x7F has
// 7 bits set and goes into the profile's options.
constexpr i32 kFullVolume = 0x3FFF;
constexpr u8 kFullVolumeLevel = 0x7F;
constexpr i32 kSetVolumeCommand = 0x30;
// Stands in battle_outcome from the setup of a match until a result is stored. The counting
// functions treat it like a draw.
constexpr i32 kNotMeasured = 0xFF;
constexpr u8 kDraw = 2;
constexpr u32 kMachineRecordWords = 0xF28;
constexpr i32 kNoticeFrames = 251;
constexpr i32 kNoticeText = 2;
constexpr i32 kSetupFailedPrints = 20;

enum MenuMode : i32 {
  // Goes straight to RunMenus at start-up, as kAfterFirstEnding does after the first completion;
  // neither passes through MainState::menu_mode.
  kFirstMenu = 8,
  kAfterFirstEnding = 9,
};

// What MenuModeExitLoop answers.
enum MenuResult : i32 {
  kMissionChosen = 0,
  kComputerDuelChosen = 1,
  kMissionFromList = 2,
  kBackToStart = 3,
  kSplitVersusChosen = 4,
  kMenuAgain = 5,
  kMenuAgainToo = 6,
  kSplitWithResultsChosen = 9,
  kNetworkVersusChosen = 10,
  kSameModeAgain = 11,
  kReplayChosen = 12,
  // The number in the name is the menu mode that this result leads to, not the result's own value
  // of 13.
  kMenu11 = 13,
};

// What the match leaves in its result code.
enum MatchResult : u8 {
  // A code that is not listed, 0 included, makes AfterMatch go back to MatchSetup.
  kPlayAgain = 1,
  kMissionEnded = 2,
  kVersusEnded = 3,
  kMissionLost = 4,
  kGameCompleted = 7,
  kLeaveToStart = 8,
};

// kMatchSetup and kMatchStart are separate because a replay and a repeated match enter at
// kMatchStart, past the counting and the resets of the setup.
enum class Step { kLoopHead, kMenu, kMatchSetup, kMatchStart, kAfterMatch, kNotice, kJump };

// What the loop carries from one step to the next.
struct MainState {
  i32 boot_argument = 0;  // Not 0: the boot sequence skips its splash screens.
  // Kept between steps, so a step that returns kMenu without setting it reopens the menu mode used
  // last.
  i32 menu_mode = 0;
  i32 menu_result = 0;
  // Set by the boot sequence and kept until the next loop head. The value 3 overrides the menu's
  // choice of game mode.
  i32 start_mode = 0;
  u32 jump = 0;  // A table word that leads out of the function.
};

// ---- Shared steps

void WaitVerticalBlank(u32 return_address) { GsWaitVerticalBlank.From(return_address, 0); }

// Runs the menus in `mode` with the saved GS image kept aside, and gives their result.
i32 RunMenus(i32 mode, const u32 (&returns)[6]) {
  // The six entries of `returns` go to the six calls below in order. Two things are put aside
  // before the menus run: what SaveGsImage256 stores at the start of the work buffer, and the
  // image in the work pool. Both are put back after MenuModeExitLoop has given the result.
  const Ptr<u8> work = WorkBuffer;
  const Ptr<void> image = WorkPool->gs_image;
  SaveGsImage256.From(returns[0], work);
  CopyWords.From(returns[1], (work + kSavedImageOffset).As<u32>(), image.As<u32>(),
                 kSavedImageWords);
  MenuModeLoop.From(returns[2], mode, work + kMenuWorkOffset);
  const i32 result = MenuModeExitLoop.From(returns[3]);
  // Both pointers are read again here instead of reusing `work` and `image`, so the restore
  // follows the values they hold after the menus.
  RestoreGsImage256.From(returns[4], WorkBuffer);
  CopyWords.From(returns[5], WorkPool->gs_image.Load().As<u32>(),
                 (WorkBuffer.Load() + kSavedImageOffset).As<u32>(), kSavedImageWords);
  return result;
}

// Players 0 and 1 have the first two profiles; the network versus counts go to profile 2.
Ptr<PlayerProfileRecord> Profile(i32 player) { return PlayerProfiles[player]; }

// A versus match that was decided counts for the player whom the outcome names; one that was not
// is taken back from the count of matches.
void CountVersusMatch(i32 profile, i32 player) {
  // The match was already added when it started, so an undecided one is subtracted to leave the
  // total as it was. Player 0 wins on outcome 1 and player 1 on outcome 0: the outcome holds the
  // other side's number. A loss changes nothing here, and the match stays counted.
  const u8 outcome = GameModeFlags->battle_outcome;
  if (outcome == kDraw || outcome == kNotMeasured) {
    Profile(profile)->versus_matches -= 1;
  } else if (outcome == 1 - player) {
    Profile(profile)->versus_wins += 1;
  }
}

// The same for both players of a linked match, of whom the local player is the one credited.
void CountLinkedMatch() {
  // An undecided match is taken back from both profiles, but a win goes to the local one alone.
  // With local player 1, outcome 0 adds a win to profile 1, and outcome 1 changes nothing.
  const u8 outcome = GameModeFlags->battle_outcome;
  const i32 local = GameModeFlags->local_player;
  if (outcome == kDraw || outcome == kNotMeasured) {
    Profile(0)->versus_matches -= 1;
    Profile(1)->versus_matches -= 1;
  } else if (outcome == 1 - local) {
    Profile(local)->versus_wins += 1;
  }
}

// The local player number only decides which outcome is a win; the counts themselves are those of
// profile 2.
void CountNetworkMatch() {
  const u8 outcome = GameModeFlags->battle_outcome;
  const i32 local = GameModeFlags->local_player;
  if (outcome == kDraw || outcome == kNotMeasured) {
    Profile(2)->versus_matches -= 1;
  } else if (outcome == 1 - local) {
    Profile(2)->versus_wins += 1;
  }
}

// The menus leave -1 in the entry for none (the machine view sets it so on entering), and a match
// that the menus start without choosing an entry keeps what they left. The game marked the byte
// before the marks, in the profile's saved flags; an entry of -1 now marks nothing.
// Guards the profile's other fields: an entry that no mark byte has (a stray menu word from a
// loaded save becomes the entry) marks nothing either.
bool HasMarkByte(i32 entry) { return entry >= 0 && entry < PlayerProfileRecord::kMarkedEntries; }

// The bits are OR-ed in, so earlier marks stay: an entry that was failed and later accomplished
// carries both.
void MarkMission(u8 mark) {
  const i32 entry = MissionEntry;
  if (!HasMarkByte(entry)) return;
  Profile(0)->mission_marks[entry] |= mark;
}

// ---- Start-up

void StartUp() {
  // The static constructors run before any system is initialised, since the calls after it may use
  // objects that they build.
  RunStaticConstructorsOnce.From(0x100130);
  BattleFrameCounter = 0;
  InitHardwareAndIop.From(0x100138);
  InitGameSystems.From(0x100140);
  InitPads.From(0x100148);
  WaitVerticalBlank(0x100150);
  BlankDisplay.From(0x100158);
  // The result of these menus is dropped. They run once, because later returns to the start go to
  // the loop head and not to StartUp.
  RunMenus(kFirstMenu, {0x100160, 0x100178, 0x10018C, 0x100194, 0x10019C, 0x1001B4});
}

// ---- The loop head: the boot sequence, and the first menu of its start mode

// Loads the HUD's textures of the start mode and chooses its first menu. False for a table word
// that is no known case.
bool PrepareStartMode(MainState& state) {
  // The cast turns a negative start mode into a large number, so one comparison rejects both ends:
  // -1 becomes 0xFFFFFFFF. Such a mode keeps the menu mode 0 that RunLoopHead set beforehand.
  if (static_cast<u32>(state.start_mode) >= 6) {
    LoadHudTexturesA.From(0x100300, 0, HudTexturesA);
    return true;
  }
  // The case is picked by the word in the table, not by the start mode itself, so a table with
  // other contents changes which menu opens.
  const u32 word = StartModeTable[state.start_mode];
  switch (word) {
    case kStartCase0:
      state.menu_mode = 4;
      LoadHudTexturesA.From(0x1002EC, 0, HudTexturesA);
      return true;
    case kStartCase1:
      state.menu_mode = 5;
      LoadHudTexturesB.From(0x1002BC, 0, HudTexturesC);
      return true;
    case kStartCase2:
      state.menu_mode = 10;
      // This is the one start case that alters a profile. It relies on ResetPlayerProfiles having
      // run already, as RunLoopHead makes sure.
      Profile(0)->credits = 0;
      LoadHudTexturesB.From(0x1002BC, 0, HudTexturesC);
      return true;
    case kStartCase3:
      state.menu_mode = 6;
      LoadHudTexturesA.From(0x1002EC, 0, HudTexturesB);
      return true;
    case kStartCase4:
      state.menu_mode = 7;
      LoadHudTexturesA.From(0x1002EC, 0, HudTexturesA);
      return true;
    case kStartCase5:
      state.menu_mode = 11;
      LoadHudTexturesA.From(0x1002EC, 0, HudTexturesB);
      return true;
    default: state.jump = word; return false;
  }
}

// Each pass starts over: it runs the boot sequence, resets the game state and profiles, then
// prepares the start mode. The resets must come before PrepareStartMode, which writes to profile 0
// in one of its cases.
Step RunLoopHead(MainState& state) {
  BlankDisplay.From(0x1001BC);
  BlankDisplay.From(0x1001C4);
  SoundDriverCall.From(0x1001D4, 1, kSetVolumeCommand, {kFullVolume});
  Profile(0)->options->volume = kFullVolumeLevel;
  // The boot sequence draws over the saved GS image, so it waits in the work buffer.
  CopyWords.From(0x1001F4, WorkBuffer.Load().As<u32>(), WorkPool->gs_image.Load().As<u32>(),
                 kSavedImageWords);
  for (i32 i = 0; i < 4; ++i) Unk498ED0[i] = 1;
  // The default for start modes outside the table, for which PrepareStartMode chooses no menu.
  state.menu_mode = 0;
  LoadBootImageArchive.From(0x10022C);
  state.start_mode = BootSequence.From(0x100238, state.boot_argument, 0);
  // The reverse of the copy made before the boot sequence. It has to be done before the next
  // RunMenus, which saves this same image again.
  CopyWords.From(0x100250, WorkPool->gs_image.Load().As<u32>(), WorkBuffer.Load().As<u32>(),
                 kSavedImageWords);
  // Waits for the transfers to the GS to finish before the game state is reset.
  sceGsSyncPath.From(0x10025C, 0, 0);
  ResetGameStateAreas.From(0x100264);
  ResetPlayerProfiles.From(0x10026C);
  if (!PrepareStartMode(state)) return Step::kJump;

  // The handshake is tried in start mode 3 only, since the first test fails otherwise. An answer
  // other than 0 starts the loop head again, with the splash screens skipped.
  if (state.start_mode == 3 && VersusLinkHandshake.From(0x100314, 0) != 0) {
    state.boot_argument = 1;
    return Step::kLoopHead;
  }
  GameModeFlags->local_player = 0;
  return Step::kMenu;
}

// ---- The menu phase

void ChooseGameMode(const MainState& state) {
  // Start mode 3 is tested first because it wins over any menu result. A result without a branch
  // leaves the mode from before unchanged.
  const i32 result = state.menu_result;
  if (state.start_mode == 3) {
    GameModeFlags->mode = GameMode::kLinkVersus;
  } else if (result == kMissionChosen || result == kMissionFromList) {
    GameModeFlags->mode = GameMode::kMission;
  } else if (result == kSplitVersusChosen) {
    GameModeFlags->mode = GameMode::kSplitVersus;
  } else if (result == kSplitWithResultsChosen) {
    GameModeFlags->mode = GameMode::kSplitWithResults;
  } else if (result == kNetworkVersusChosen) {
    GameModeFlags->mode = GameMode::kNetworkVersus;
  } else if (result == kComputerDuelChosen) {
    GameModeFlags->mode = GameMode::kComputerDuel;
  }
  const u8 mode = static_cast<u8>(GameModeFlags->mode.Load());
  // The subtraction is cut to an unsigned byte, so only modes 3 and 4 pass: they give 0 and 1,
  // while mode 2 wraps to 255 and mode 5 gives 2.
  GameModeFlags->two_players = static_cast<u8>(mode - 3) < 2 ? 1 : 0;
}

// Results that reopen a menu, go back to the start or repeat a mode return from inside the switch.
// The rest fall out of it, and for those the game mode is chosen and the display set up anew.
Step MenuPhase(MainState& state) {
  FillScreen.From(0x100338, 0, 0, 0, 0x80);
  state.menu_result =
      RunMenus(state.menu_mode, {0x100344, 0x10035C, 0x100370, 0x100378, 0x100384, 0x10039C});
  // A match always starts from empty machine records.
  for (i32 machine = 0; machine < 4; ++machine) {
    LoopHead(0x1003A8);
    // This happens before the result is looked at, so the records are also cleared when the menus
    // merely run again. Each record is 0xF28 words, or 0x3CA0 bytes.
    ClearWords.From(0x1003B8, PlayerRecords[machine], kMachineRecordWords);
  }

  switch (state.menu_result) {
    case kMenuAgain:
    case kMenuAgainToo: state.menu_mode = 0; return Step::kMenu;
    case kBackToStart: state.boot_argument = 1; return Step::kLoopHead;
    case kMenu11: state.menu_mode = 11; return Step::kMenu;
    // ChooseGameMode is skipped here, so the game mode and Match->mission keep their earlier
    // values. With two_players at 0, MatchStart takes the mission branch.
    case kSameModeAgain:
      GameModeFlags->two_players = 0;
      GameModeFlags->replay = 0;
      SendVif1ChainsAtoD.From(0x100408);
      SendVif1ChainA.From(0x100410);
      GsTexFlushSync.From(0x100418);
      WaitVerticalBlank(0x100420);
      return Step::kMatchSetup;
    // A replay goes directly to MatchStart, because MatchSetup would clear the replay flag and
    // count the match. That is why Match->kind is set here.
    case kReplayChosen:
      GameModeFlags->replay = 1;
      GameModeFlags->two_players = 0;
      SendVif1ChainsAtoD.From(0x10044C);
      SendVif1ChainA.From(0x100454);
      GsTexFlushSync.From(0x10045C);
      WaitVerticalBlank(0x100464);
      Match->kind = 2;
      return Step::kMatchStart;
    default: break;
  }
  ChooseGameMode(state);
  InitDisplayAndProjection.From(0x100530);
  // Relies on ChooseGameMode having just worked out two_players for the new mode.
  if (GameModeFlags->two_players) {
    SendVif1ChainE.From(0x100548);
  } else {
    SendVif1ChainA.From(0x100558);
  }
  GsTexFlushSync.From(0x100560);
  WaitVerticalBlank(0x100568);
  Unk4D9208 = 0;
  Match->mission = Assemblies[0]->unk22;
  return Step::kMatchSetup;
}

// ---- The match

Step MatchSetup(const MainState& state) {
  Match->kind = 1;
  if (GameModeFlags->mode == GameMode::kNetworkVersus) Match->kind = 2;
  // Both flags are cleared first, then a mission sets exactly one of them. A mission from the list
  // does not count as started, and its flag later makes MissionEnded skip marks and payout.
  GameModeFlags->chosen_by_menu_result_2 = 0;
  GameModeFlags->loading_screen_design = 0;
  const GameMode mode = GameModeFlags->mode;
  if (mode == GameMode::kMission) {
    if (state.menu_result == kMissionFromList) {
      GameModeFlags->chosen_by_menu_result_2 = 1;
    } else {
      GameModeFlags->loading_screen_design = 1;
      Profile(0)->missions_started += 1;
    }
  } else if (mode == GameMode::kComputerDuel) {
    ResetAssignmentTable.From(0x1005F4, Profile(1)->options);
  } else {
    // A match counts when it starts; the result takes back one that was not decided.
    Profile(0)->versus_matches += 1;
    Profile(1)->versus_matches += 1;
    // In a network match profile 2 is counted on top of the other two, and it is the one that
    // CountNetworkMatch corrects.
    if (mode == GameMode::kNetworkVersus) Profile(2)->versus_matches += 1;
  }
  // Makes sure that a match which ends without storing an outcome is taken back as undecided,
  // rather than judged by the outcome of the one before.
  GameModeFlags->battle_outcome = kNotMeasured;
  GameModeFlags->unk438 = 0;
  MissionNumber = Match->mission;
  GameModeFlags->replay = 0;
  GameModeFlags->unk418 = 0;
  GameModeFlags->reward_enabled[1] = 0;
  GameModeFlags->reward_enabled[0] = 0;
  ResetLedgerRecords.From(0x10065C);
  return Step::kMatchStart;
}

Step MatchStart(MainState& state) {
  // Set again although MatchSetup did so, because replays and repeated matches arrive here without
  // passing through it.
  MissionNumber = Match->mission;
  ResetTickCounter.From(0x100670);
  MessageBoxReset.From(0x100678);
  if (GameModeFlags->two_players) {
    VersusSetup.From(0x10068C, GameModeFlags->replay);
    // Machines beyond those played by pad get a computer pilot before the loop starts. With two
    // pad players and four machines, machines 2 and 3 get pilots 0 and 1. If there are no further
    // machines, the loop does nothing.
    for (i32 machine = PadPlayerCount; machine < MachineCount; ++machine) {
      LoopHead(0x1006A8);
      InitAiPilot.From(0x1006C4, machine - 2, 0, PlayerRecords[machine]);
    }
    VersusLoop.From(0x1006E0, GameModeFlags->replay);
    return Step::kAfterMatch;
  }
  // On -1 no match is run and CleanUpMatch is not called; the game goes back to the loop head. The
  // message is printed only when the match is not linked.
  if (MissionSetup.From(0x1006F0, GameModeFlags->replay) == -1) {
    if (!GameModeFlags->IsLinked()) {
      for (i32 i = 0; i < kSetupFailedPrints; ++i) {
        LoopHead(0x100718);
        PrintFormat.From(0x100728, SetupFailedMessage, {});
      }
    }
    state.boot_argument = 1;
    return Step::kLoopHead;
  }
  // Pilot numbers here start from machine 1, not 2 as in the versus branch: with one pad player
  // and two machines, machine 1 gets pilot 0.
  for (i32 machine = PadPlayerCount; machine < MachineCount; ++machine) {
    LoopHead(0x100750);
    InitAiPilot.From(0x10076C, machine - 1, 0, PlayerRecords[machine]);
  }
  MissionLoop.From(0x100788, GameModeFlags->replay);
  return Step::kAfterMatch;
}

// ---- After a match

// Nothing of the match is left: no tasks, effects, HUD, message box, music or vibration.
void CleanUpMatch() {
  // The display is blanked and both DMA channels and the GS paths are drained first, so that no
  // transfer still under way reads data that the later calls release or clear.
  BlankDisplay.From(0x100790);
  ScreenTextDraw.From(0x100798);
  hw::Vif1Channel->WaitUntilIdle();
  hw::GifChannel->WaitUntilIdle();
  sceGsSyncPath.From(0x1007F0, 0, 0);
  const GameMode mode = GameModeFlags->mode;
  // Reads CurrentMission, so AfterMatch may clear that pointer only once this function is done.
  if ((mode == GameMode::kMission || mode == GameMode::kSplitWithResults) && CurrentMission)
    StopEntitySounds.From(0x10081C);
  WaitVerticalBlank(0x100824);
  PadSetVibration.From(0x100834, 0, 0, 0);
  PadSetVibration.From(0x100844, 1, 0, 0);
  PadPoll.From(0x10084C);
  WaitVerticalBlank(0x100854);
  // The music stream is stopped, and a vertical blank waited for, before the sound data is
  // released.
  StopBgmStream.From(0x10085C);
  WaitVerticalBlank(0x100864);
  ReleaseGameSoundData.From(0x10086C);
  ReleaseMissionSoundBanks.From(0x100874);
  MessageBoxReset.From(0x10087C);
  WaitVerticalBlank(0x100884);
  InitTasks.From(0x10088C);
  ClearEffectPool.From(0x100894);
  ClearAreaEffectTable.From(0x10089C);
  ClearScriptSlotTable.From(0x1008A4);
  ClearCollisionOutputList.From(0x1008AC);
  InitMiniEffects.From(0x1008B4);
  ClearEmitterPool.From(0x1008BC);
  HudReset.From(0x1008C4, 0, 0);
  WaitVerticalBlank(0x1008CC);
}

// The same match again, counted for the versus modes.
Step PlayAgain() {
  // This path bypasses MatchSetup, so for the versus modes it does the bookkeeping itself: it
  // settles the match just ended, then counts the next one. A draw takes a total of 5 to 4 and
  // back to 5; a decided match takes it to 6.
  GameModeFlags->result_code = 0;
  GameModeFlags->loading_screen_design = 0;
  const GameMode mode = GameModeFlags->mode;
  if (mode == GameMode::kComputerDuel) return Step::kMatchStart;
  if (mode == GameMode::kLinkVersus || mode == GameMode::kSplitVersus ||
      mode == GameMode::kNetworkVersus) {
    // A replay played again changes no counts, and the stored outcome is left alone.
    if (GameModeFlags->replay) return Step::kMatchStart;
    if (mode == GameMode::kLinkVersus) {
      CountLinkedMatch();
    } else if (mode == GameMode::kSplitVersus) {
      CountVersusMatch(0, 0);
      CountVersusMatch(1, 1);
    } else {
      CountNetworkMatch();
    }
    GameModeFlags->battle_outcome = kNotMeasured;
    if (mode == GameMode::kNetworkVersus) {
      Profile(2)->versus_matches += 1;
    } else {
      Profile(0)->versus_matches += 1;
      Profile(1)->versus_matches += 1;
    }
    return Step::kMatchStart;
  }
  // Reached by the modes not handled above, a mission among them: repeating the match costs player
  // 0 usage and repairs.
  DeductUsageCosts.From(0x100AAC, PlayerRecords[0]);
  DeductRepairCost.From(0x100AB4, PlayerRecords[0]);
  return Step::kMatchStart;
}

constexpr i8 kOutcomeAccomplished = 3;

Step MissionEnded(MainState& state) {
  const i32 entry = MissionEntry;
  GameModeFlags->result_code = 0;
  // A mission from the list goes back to menu mode 2 at once, with no count, mark or payout.
  if (GameModeFlags->chosen_by_menu_result_2 == 1) {
    state.menu_mode = 2;
    return Step::kMenu;
  }
  const GameMode mode = GameModeFlags->mode;
  // Both outcomes leave a mark in either mode, but only kMission adds to the accomplished total.
  if (GameModeFlags->mission_outcome == kOutcomeAccomplished) {
    if (mode == GameMode::kMission) Profile(0)->missions_accomplished += 1;
    MarkMission(kMissionAccomplished);
  } else {
    MarkMission(kMissionFailed);
  }
  // Entry 0 is marked like the others, but it skips the payout and the screen after it.
  if (entry == 0) {
    state.menu_mode = mode == GameMode::kSplitWithResults ? 10 : 0;
    return Step::kMenu;
  }
  if (mode == GameMode::kSplitWithResults) {
    ComputeVersusPayout.From(0x100B60, LoadBuffer);
    VersusResultsScreen.From(0x100B68);
    state.menu_mode = 10;
    return Step::kMenu;
  }
  state.menu_mode = 0;
  // A mission that was not accomplished ends here, after its mark, without a payout.
  if (GameModeFlags->mission_outcome != kOutcomeAccomplished) return Step::kMenu;
  ComputeMissionPayout.From(0x100E00, LoadBuffer);
  TitleScreen.From(0x100E08);
  return Step::kMenu;
}

// Result 3: the end of a versus match, by the mode's entry in the table.
Step VersusEnded(MainState& state) {
  // The table starts at mode 1. Mode 0 gives -1, which as an unsigned number is far above 4, and
  // mode 6 gives 5; both go to the menu with the menu mode unchanged.
  const i8 index = static_cast<i8>(static_cast<i8>(GameModeFlags->mode.Load()) - 1);
  GameModeFlags->result_code = 0;
  if (static_cast<u32>(static_cast<i32>(index)) >= 5) return Step::kMenu;
  const u32 word = VersusEndTable[index];
  switch (word) {
    case kVersusEnd0:
      state.menu_mode = 1;
      LoadHudTexturesA.From(0x100CE4, 0, HudTexturesB);
      return Step::kMenu;
    case kVersusEnd1:
      // A lost connection leaves before the counting. The notice then leads to the loop head,
      // where ResetPlayerProfiles is called before any menu opens.
      if (GameModeFlags->connection_failed) return Step::kNotice;
      CountLinkedMatch();
      state.menu_mode = 6;
      LoadHudTexturesA.From(0x100CE4, 0, HudTexturesB);
      return Step::kMenu;
    case kVersusEnd2:
      if (GameModeFlags->connection_failed) return Step::kNotice;
      // MatchSetup does not count a replay, so its result must not be counted either.
      if (GameModeFlags->replay == 0) CountNetworkMatch();
      state.menu_mode = 12;
      LoadHudTexturesA.From(0x100CE4, 0, HudTexturesB);
      return Step::kMenu;
    case kVersusEnd3:
      // One call for each player, since each profile is judged against its own player number. A
      // draw takes the match back from both.
      CountVersusMatch(0, 0);
      CountVersusMatch(1, 1);
      state.menu_mode = 5;
      LoadHudTexturesB.From(0x100D6C, 0, HudTexturesC);
      return Step::kMenu;
    case kVersusEnd4:
      // The match is taken back whatever its outcome, undoing what MatchSetup added: totals of 7
      // that became 8 are 7 again.
      Profile(0)->versus_matches -= 1;
      Profile(1)->versus_matches -= 1;
      state.menu_mode = 10;
      LoadHudTexturesB.From(0x100DA0, 0, HudTexturesC);
      return Step::kMenu;
    default: state.jump = word; return Step::kJump;
  }
}

Step MissionLost(MainState& state) {
  GameModeFlags->result_code = 0;
  // GameCompleted raises this value, so it is 0 until the game has been completed once. Until then
  // a lost mission ends in a movie and the full boot sequence; afterwards it is marked as failed
  // and play goes on in the menus.
  const i16 endings = Profile(0)->unk004;
  const i32 entry = MissionEntry;
  if (endings == 0) {
    state.boot_argument = 0;
    EmptyFunctionAt1064D8.From(0x100DCC);
    MovieScreenA.From(0x100DD4);
    return Step::kLoopHead;
  }
  MarkMission(kMissionFailed);
  state.menu_mode = 0;
  if (entry == 0) return Step::kMenu;
  // Unlike a failure in MissionEnded, this one does go through the payout, unless the entry is 0.
  // The buffer handed over is the large one.
  ComputeMissionPayout.From(0x100E00, LargeLoadBuffer);
  TitleScreen.From(0x100E08);
  return Step::kMenu;
}

Step GameCompleted(MainState& state) {
  const i32 entry = MissionEntry;
  GameModeFlags->result_code = 0;
  if (HasMarkByte(entry)) Profile(0)->mission_marks[entry] |= kMissionAccomplished;
  Profile(0)->missions_accomplished += 1;
  const i16 endings = Profile(0)->unk004;
  // No step reads this value: the next MenuPhase overwrites it first.
  state.menu_result = endings;
  // The stored value is raised before the menus run, so they find 1 there. The local copy stays 0,
  // which lets the movie call and the test after it still recognise the first completion.
  if (endings == 0) {
    Profile(0)->unk004 = static_cast<i16>(endings + 1);
    RunMenus(kAfterFirstEnding, {0x100E64, 0x100E7C, 0x100E90, 0x100E98, 0x100EA0, 0x100EB8});
  }
  EmptyFunctionAt1065A8.From(0x100EC0);
  // The movie gets the value from before this completion: 0 the first time, 1 the second, after
  // which the stored value becomes 2.
  MovieScreenB.From(0x100EC8, endings);
  if (endings == 0) {
    state.boot_argument = 0;
    return Step::kLoopHead;
  }
  state.menu_mode = 0;
  Profile(0)->unk004 += 1;
  ComputeMissionPayout.From(0x100EEC, LoadBuffer);
  TitleScreen.From(0x100EF4);
  return Step::kMenu;
}

Step AfterMatch(MainState& state) {
  // The clean-up comes before everything else, as it needs CurrentMission and the game mode of the
  // match that has ended.
  CleanUpMatch();
  const u8 result = GameModeFlags->result_code;
  CurrentMission = nullptr;
  switch (result) {
    case kPlayAgain: return PlayAgain();
    case kMissionEnded: return MissionEnded(state);
    case kVersusEnded: return VersusEnded(state);
    case kMissionLost: return MissionLost(state);
    case kGameCompleted: return GameCompleted(state);
    case kLeaveToStart:
      GameModeFlags->result_code = 0;
      state.boot_argument = 1;
      return Step::kLoopHead;
    // The match is set up again from the beginning, so it is also counted again as a new one.
    default: GameModeFlags->result_code = 0; return Step::kMatchSetup;
  }
}

// No alpha tests; the depth test on, passing always.
void SetNoticePixelTest(u32 return_address, i32 gs_context) {
  SetPixelTest.From(return_address, 0, gs::AlphaTest::kNever, 0xFF, gs::AlphaFail::kKeep, 0, 0, 1,
                    gs::DepthTest::kAlways, gs_context);
}

// The notice that the link was lost, for its frames.
Step ShowNotice(MainState& state) {
  NoticeBoxReset.From(0x100F14);
  NoticeBoxOpen.From(0x100F1C, kNoticeText);
  // The notice stays for a fixed number of frames and is not ended early by this loop.
  for (i32 frame = 0; frame < kNoticeFrames; ++frame) {
    LoopHead(0x100F28);
    FlipFramePaced.From(0x100F30);
    SetFullScreenGsState.From(0x100F38);
    sceGsSyncPath.From(0x100F44, 0, 0);
    // Both GS contexts are set, after SetFullScreenGsState and before the fill, so that old depth
    // values can't keep the black fill from covering the picture in either.
    SetNoticePixelTest(0x100F6C, 1);
    SetNoticePixelTest(0x100F94, 2);
    sceGsSyncPath.From(0x100FA0, 0, 0);
    FillScreen.From(0x100FB4, 0, 0, 0, 0x80);
    sceGsSyncPath.From(0x100FC0, 0, 0);
    // Comes after the fill, which would otherwise cover the box.
    NoticeBoxUpdate.From(0x100FC8);
    sceGsSyncPath.From(0x100FD4, 0, 0);
  }
  state.boot_argument = 1;
  BlankDisplay.From(0x100FE8);
  GameModeFlags->result_code = 0;
  return Step::kLoopHead;
}

}  // namespace

i32 GameMain::Body(i32 argc, Ptr<Ptr<char>> argv) {
  // All fields start at 0, so the first boot sequence shows its splash screens.
  MainState state;
  StartUp();
  Step step = Step::kLoopHead;
  for (;;) {
    // Each pass runs one step to its end and takes the next from its answer. A step must therefore
    // leave in `state` whatever the following one needs.
    LoopHead(0x1001B4);
    switch (step) {
      case Step::kLoopHead: step = RunLoopHead(state); break;
      case Step::kMenu: step = MenuPhase(state); break;
      case Step::kMatchSetup: step = MatchSetup(state); break;
      case Step::kMatchStart: step = MatchStart(state); break;
      case Step::kAfterMatch: step = AfterMatch(state); break;
      case Step::kNotice: step = ShowNotice(state); break;
      // The way out of the loop. The step that answers kJump has put the unknown table word into
      // state.jump just before.
      case Step::kJump:
        // A table word that leads elsewhere: what that routine returns is ours.
        return Self.JumpTo(state.jump, argc, argv);
    }
  }
}

}  // namespace lifted
