// The mission on the made-up disc, entered the way the main function's mission case enters it:
// the start-up's systems brought up, the state that the menus leave (the match record, the
// mission number, the first player's profile and machine assembly), the match set up, then the
// mission's set-up and its frame loop, with the software GS.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/path.h"
#include "base/types.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/machine/stats/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/pilot/steps/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/records/profile.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/textures/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "platform/process.h"
#include "runtime/core/elf_loader.h"
#include "runtime/core/function_table.h"
#include "runtime/core/run_statistics.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/iso9660.h"
#include "support/boot_disc/boot_disc.h"
#include "support/boot_disc/mission.h"
#include "support/runtime/runtime_test.h"

namespace lifted {

// The run ends at its last frame with this.
inline constexpr char kFrameLimitStop[] = "a loop that did not finish within the budget";
// The armour of each of the four main parts.
inline constexpr u16 kArmour = test::boot_disc::kPartArmour;

class MissionRun : public RuntimeTest {
 protected:
  // The run's stop, with the guest calls that were in progress when it came.
  std::string Play(const std::function<void()>& main) {
    std::string stop = RunUntilStopped(main);
    for (const u32 pc : ps2host::GetRunStatistics().saved_call_stack) {
      stop += "\n  in " + ps2host::DescribeGuestPc(pc);
    }
    return stop;
  }

  MissionRun() { ps2host::GetDiscImage().OpenMemory(BootDisc()); }

  // The disc of MakeBootDisc, which the build writes once with make_boot_disc beside the test
  // executable, in disc/, rather than each test's process making it again.
  static std::vector<u8> BootDisc() {
    constexpr u64 kMostBytes = u64{1} << 30;
    std::string error;
    std::optional<std::vector<u8>> iso = ps2host::ReadWholeFile(DiscPath(), kMostBytes, error);
    if (!iso) {
      ADD_FAILURE() << error;
      return {};
    }
    return *std::move(iso);
  }

  static std::string DiscPath() {
    const std::filesystem::path executable = ps2host::ToPath(platform::ExecutablePath());
    return ps2host::FromPath(executable.parent_path() / "disc" / "boot.iso");
  }

  // The boot executable as the disc holds it: the bytes of MakeBootExecutable.
  static std::vector<u8> BootExecutable() {
    std::vector<u8> bytes;
    EXPECT_TRUE(ps2host::ReadDiscFile(ps2host::GetDiscImage(), test::kBootExecutableName, bytes));
    return bytes;
  }

  // What the start-up does before its first menu.
  static void StartUp() {
    ps2host::LoadElfIntoGuest(test::kBootExecutableName, BootExecutable());
    RunStaticConstructorsOnce();
    InitHardwareAndIop();
    InitGameSystems();
    InitPads();
    ResetGameStateAreas();
    ResetPlayerProfiles();
    // The main function's start mode loads the HUD's textures before the first menu.
    LoadHudTexturesA(0, HudTexturesA);
  }

  // The garage's parts as the menus' commit leaves them in the assembly: each slot's record from
  // the disc's class files.
  static void FitParts(i32 player = 0) {
    const Ptr<AssemblyRecord> assembly = &Assemblies[player];
    for (u32 slot = 0; slot < AssemblyRecord::kSlotCount; ++slot) {
      const std::vector<u8> record = test::boot_disc::PartRecord(slot);
      const Ptr<u8> block = assembly.As<u8>(static_cast<i32>(AssemblyRecord::kSlotOffsets[slot]));
      for (size_t i = 0; i < record.size(); ++i) block[static_cast<i32>(i)] = record[i];
    }
  }

  // What the menus leave when the player has chosen the made-up mission.
  static void ChooseTheMission() {
    FitParts();
    GameModeFlags->mode = GameMode::kMission;
    GameModeFlags->two_players = 0;
    GameModeFlags->local_player = 0;
    Assemblies[0]->unk22 = test::boot_disc::kMadeUpMission;
    InitDisplayAndProjection();
    SendVif1ChainA();
    GsTexFlushSync();
    GsWaitVerticalBlank(0);
    Match->mission = Assemblies[0]->unk22;
  }

  // What the main function's match set-up and start do for every match after the mode's own
  // counts: the match's flags cleared, the ledger, the tick counter and the message box reset.
  static void ResetTheMatch() {
    GameModeFlags->battle_outcome = 0xFF;
    GameModeFlags->unk438 = 0;
    MissionNumber = Match->mission;
    GameModeFlags->replay = 0;
    GameModeFlags->unk418 = 0;
    GameModeFlags->reward_enabled[1] = 0;
    GameModeFlags->reward_enabled[0] = 0;
    ResetLedgerRecords();
    MissionNumber = Match->mission;
    ResetTickCounter();
    MessageBoxReset();
  }

  // The main function's match set-up and start for a mission chosen from the menus.
  static i32 SetUpTheMatch() {
    Match->kind = 1;
    GameModeFlags->chosen_by_menu_result_2 = 0;
    GameModeFlags->loading_screen_design = 1;
    PlayerProfiles[0]->missions_started += 1;
    ResetTheMatch();
    const i32 set_up = MissionSetup(0);
    if (set_up == -1) return set_up;
    for (i32 machine = PadPlayerCount; machine < MachineCount; ++machine)
      InitAiPilot(machine - 1, 0, PlayerRecords[machine]);
    return set_up;
  }

  // From the start-up through the mission's set-up, up to its frame loop.
  static void EnterTheMission() {
    StartUp();
    ChooseTheMission();
    ASSERT_NE(SetUpTheMatch(), -1);
  }

  // From the start-up through the mission's set-up into its frame loop, until the run's last
  // frame stops it.
  std::string PlayToTheLastFrame() {
    return Play([&] {
      EnterTheMission();
      MissionLoop(0);
      ADD_FAILURE() << "the mission ended in frame " << Frame();
    });
  }
};

}  // namespace lifted
