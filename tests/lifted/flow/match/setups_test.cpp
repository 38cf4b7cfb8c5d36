/*
 * Checks how a battle is set up, from the counts of machines and players down to the data of one
 * computer's machine. The fixture stubs the routines around MissionSetup, VersusSetup and
 * LoadMissionData and plants the memory they read, so results show in globals and in the recorded
 * arguments of the stubs. The setups take the computer count from the large load buffer and the
 * file numbers from the mission header, so both must be planted before the call. The last tests
 * call LoadMissionData directly, with a stub that writes a marked machine file into the buffer it
 * is given.
 */
#include <string>
#include <vector>

#include "lifted/camera/views/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/memory/work_areas.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::_;
using testing::Contains;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

class SetupTest : public GameTest {
 protected:
  SetupTest() {
    // CopyWords stays real beside the setups because the tests of LoadMissionData compare bytes
    // that were moved out of the machine's file.
    StubAllBut(MissionSetup, VersusSetup, LoadMissionData, CopyWords);
    LargeLoadBuffer = New<u8>(0x100);
    // Only 0x40 bytes stand behind LoadBuffer, while a setup asks ClearWords for 0x40000 words
    // there, so ClearWords has to stay a stub in these tests.
    LoadBuffer = NewBytes(0x40);
    WorkPool = New<u8>(0x80).As<WorkPoolRecord>();
    mission = New<u8>(0x74510 + 0x40 * 4).As<MissionHeader>();
    WorkPool.Load()->mission = mission;
    WorkPool.Load()->region_start = Ptr<u8>(0x00200000);
    // Computer c gets file 40 + c, so a file number seen in a call shows which header entry it was
    // read from.
    for (i32 c = 0; c < 4; ++c) mission->computer_machines[c]->file = static_cast<u8>(40 + c);
    // The layout that would give the region again on a retry is stubbed.
    Stub(LoadMissionResources, [this](i32, Ptr<u8>) {
      // Gives null for the first failed_loads calls and the region after them. With failed_loads
      // at 1, call 1 fails and call 2 succeeds.
      return ++loads <= failed_loads ? Ptr<u8>() : Ptr<u8>(0x00200000);
    });
  }

  void SetComputers(u16 count) { LargeLoadBuffer.Load().As<u16>(0x1C)[0] = count; }

  Ptr<MissionHeader> mission;
  i32 loads = 0, failed_loads = 0;
};

// One row for MissionSetup: the mode, the local player and the computer count go in, the rest is
// expected. In the duel row a count of 2 gives 4 machines, namely one player, the opponent and two
// more, hence three assignment tables and three files.
struct ModeCase {
  const char* name;
  GameMode mode;
  i32 local;
  u16 computers;
  i32 machines, players, viewed;
  std::vector<i32> assignment_resets;  // machines
  std::vector<i32> computer_files;     // passed to LoadMissionData, in order
  i32 high_byte_image;                 // -1: not restored
  bool messages;                       // the voice messages of a mission
  bool display_reset;
};

class MissionModeTest : public SetupTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(MissionModeTest, CountsTheMachinesAndBuildsEach) {
  const ModeCase& mode = GetParam();
  GameModeFlags->mode = mode.mode;
  GameModeFlags->local_player = mode.local;
  SetComputers(mode.computers);
  // Each reference is to the stub's live list of calls, so it fills up when MissionSetup runs
  // further down. LoadMissionData is a stub too in this test, which leaves only its arguments to
  // check.
  const auto& resets = Stub(ResetAssignmentTable);
  const auto& players = Stub(LoadPlayerMachine);
  const auto& computers = Stub(LoadMissionData);
  const auto& images = Stub(RestoreGsHighByteImage);
  const auto& messages = Stub(LoadMessageSoundBank);
  const auto& displays = Stub(GsInitDisplayMode);
  const auto& kicks = Stub(KickVif1Chain);
  // The stubbed LoadMissionData builds no chains, so each slot gets its own address beforehand.
  // The address that is kicked then names the slot: 0x00300100 is slot 1, the first computer's
  // behind one player.
  for (i32 i = 0; i < 4; ++i) TextureRestoreChains[i] = Ptr<u8>(0x00300000 + 0x100 * i);

  EXPECT_EQ(MissionSetup(0), 0);
  EXPECT_EQ(MachineCount, mode.machines);
  EXPECT_EQ(PadPlayerCount, mode.players);
  EXPECT_EQ(CurrentPlayer, mode.viewed);
  EXPECT_EQ(GameModeFlags->view, mode.viewed);
  std::vector<i32> reset_machines;
  // The tables lie 0x320 bytes apart from 0x31A990 on, so 0x31AFD0 gives machine 2.
  for (const auto& [table] : resets) reset_machines.push_back((table.address - 0x31A990) / 0x320);
  EXPECT_EQ(reset_machines, mode.assignment_resets);
  EXPECT_EQ(static_cast<i32>(players.size()), mode.players);
  std::vector<i32> files;
  i32 expected_computer = 0;
  for (const auto& [machine, computer, file] : computers) {
    // Computers take the machine slots behind the players, in ascending order: with one player,
    // computer 0 is machine 1 and computer 2 is machine 3.
    EXPECT_EQ(machine, mode.players + expected_computer);
    EXPECT_EQ(computer, expected_computer++);
    files.push_back(file);
  }
  EXPECT_EQ(files, mode.computer_files);
  // One camera for each machine, and the replay's to close the list.
  for (i32 i = 0; i < mode.machines; ++i) {
    EXPECT_EQ(Ptr<u32>(0x2FCD00)[i], 0x2FC800u + 0x100 * i);
  }
  // The closing entry has the same address whatever the count: one machine gives 0x2FC800 and then
  // 0x2FCC00.
  EXPECT_EQ(Ptr<u32>(0x2FCD00)[mode.machines], 0x2FCC00u);
  if (mode.high_byte_image < 0) {
    EXPECT_THAT(images, IsEmpty());
  } else {
    EXPECT_THAT(images, ElementsAre(FieldsAre(mode.high_byte_image)));
  }
  EXPECT_EQ(messages.size(), mode.messages ? 1u : 0u);
  EXPECT_EQ(displays.size(), mode.display_reset ? 1u : 0u);
  // The GS memory that the first computer's machine saved goes back when there is one.
  if (mode.machines == mode.players) {
    EXPECT_THAT(kicks, IsEmpty());
  } else {
    EXPECT_THAT(kicks, ElementsAre(FieldsAre(Ptr<void>(0x00300000 + 0x100 * mode.players))));
  }
  EXPECT_EQ(GameModeFlags->hud_hidden, mode.mode == GameMode::kMission ? 1 : 0);
  EXPECT_EQ(GameModeFlags->input_locked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionModeTest,
    testing::Values(
        ModeCase{"AMissionAlone", GameMode::kMission, 0, 0, 1, 1, 0, {}, {}, -1, true, false},
        ModeCase{"ADuelWithTwoMore",
                 GameMode::kComputerDuel,
                 0,
                 2,
                 4,
                 1,
                 0,
                 {1, 2, 3},
                 {40, 41, 42},
                 0,
                 false,
                 false},
        ModeCase{"TheLinkSeenFromTheSecondPlayer",
                 GameMode::kLinkVersus,
                 1,
                 0,
                 2,
                 2,
                 1,
                 {},
                 {},
                 1,
                 false,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, AFailedLoadStartsTheSetUpOverWithTheSameCounts) {
  GameModeFlags->mode = GameMode::kComputerDuel;
  SetComputers(1);
  // The null makes the setup begin again from LoadDiscFilePart, hence two calls of it. Counts
  // carried over from the failed try would push MachineCount past 3.
  failed_loads = 1;
  const auto& heads = Stub(LoadDiscFilePart);
  EXPECT_EQ(MissionSetup(0), 0);
  EXPECT_EQ(heads.size(), 2u);
  EXPECT_EQ(MachineCount, 3);

  // Zeroing the count arms the failure again, so VersusSetup also fails once and the calls grow
  // from 2 to 4. Its 3 machines are two players and one computer.
  loads = 0;
  VersusSetup(0);
  EXPECT_EQ(heads.size(), 4u);
  EXPECT_EQ(MachineCount, 3);
}

TEST_F(SetupTest, AMissionRecordsItsInputAndAReplayReadsItBack) {
  GameModeFlags->mode = GameMode::kMission;
  SetComputers(2);
  InputLogSavedLength = 1234;
  const auto& clears = Stub(ClearWords);
  MissionSetup(1);
  // A replay takes up the saved length and steps downward. It must not clear the log, since that
  // is the input it reads back.
  EXPECT_EQ(InputLogLength, 1234);
  EXPECT_EQ(InputLogStep, -6);
  EXPECT_THAT(clears, Not(Contains(FieldsAre(_, 0x40000u))));

  MissionSetup(0);
  // A recording starts at length 0 with the same step size upward, in a cleared buffer that the
  // work pool's input_log points at.
  EXPECT_EQ(InputLogLength, 0);
  EXPECT_EQ(InputLogStep, 6);
  EXPECT_EQ(WorkPool.Load()->input_log, LoadBuffer.Load().As<u16>());
  EXPECT_THAT(clears, Contains(FieldsAre(LoadBuffer.Load(), 0x40000u)));
}

TEST_F(SetupTest, TheMissionsMessagesFollowThePlayersMachineAndProfile) {
  GameModeFlags->mode = GameMode::kMission;
  const Ptr<u8> entry = New<u8>(0x100);
  // 0x13 has bit 4 set and 3 in its low bits, which with sound variant 2 gives 6 * 2 + 1 + 2 * 3 =
  // 19.
  entry[0x8C] = 0x13;
  PlayerRecords[0]->spec->mission_entry = entry;
  PlayerProfiles[0]->options->sound_variant = 2;
  // This cursor is rounded up before the bank is loaded, from 0x01234567 to 0x01234580; the
  // aligned one further down is used as it stands.
  ModelChainCursor = Ptr<u8>(0x01234567);
  const auto& banks = Stub(LoadMessageSoundBank);
  MissionSetup(0);
  // Six for each profile set, one for bit 4, two for each of the low bits' value.
  EXPECT_THAT(banks, ElementsAre(FieldsAre(Ptr<void>(0x01234580), 12 + 1 + 6)));

  ModelChainCursor = Ptr<u8>(0x01234500);
  MissionSetup(0);
  EXPECT_EQ(std::get<0>(banks[1]), Ptr<void>(0x01234500));
}

TEST_F(SetupTest, AFailedSceneEndsTheSetUpBeforeTheObjectLists) {
  GameModeFlags->mode = GameMode::kMission;
  // The scene's -1 has to come back as the result of the setup, with no further stub called after
  // it.
  Stub(SetUpMissionScene, [](i32) { return -1; });
  EXPECT_EQ(MissionSetup(0), -1);
  EXPECT_THAT(StubCallNames(), Not(Contains("CollectObjectLists")));
  EXPECT_EQ(StubCallNames().back(), "SetUpMissionScene");
}

TEST_F(SetupTest, TheBattleTimerCountsFrom7200) {
  const auto& clears = Stub(ClearWords);
  // 7200 and 7199 sit on either side of the limit: a setting below it turns into -1, a setting
  // from it upward is kept unchanged.
  for (const auto& [setting, timer] : std::vector<std::pair<i32, i32>>{
           {7200, 7200}, {7199, -1}, {0, -1}, {-5, -1}, {36000, 36000}}) {
    Assemblies[0]->battle_timer = setting;
    VersusSetup(0);
    EXPECT_EQ(BattleTimer, timer) << setting;
  }
  EXPECT_EQ(MachineCount, 2);
  EXPECT_EQ(PadPlayerCount, 2);
  EXPECT_THAT(clears, Contains(FieldsAre(LoadBuffer.Load(), 0x40000u)));

  // A replay keeps its log.
  const size_t before = clears.size();
  InputLogSavedLength = 88;
  VersusSetup(1);
  EXPECT_EQ(InputLogLength, 88);
  // The list still holds the clears of the five recorded setups, so only the calls from index
  // before onward are searched.
  EXPECT_THAT(std::vector(clears.begin() + before, clears.end()),
              Not(Contains(FieldsAre(LoadBuffer.Load(), 0x40000u))));
}

// ---- A computer's machine

class MachineDataTest : public SetupTest {
 protected:
  MachineDataTest() {
    // With one pad player, computer 0 belongs in machine slot 1, as the calls below pass it.
    PadPlayerCount = 1;
    ModelChainCursor = Ptr<u8>(0x01000010);
    // Imitates a chain of 448 bytes: the start goes into the slot and the end is returned, so the
    // tests can follow the cursor from one chain to the next.
    Stub(BuildTextureUploadChain, [](Ptr<u8> at, Ptr<Ptr<u8>> slot, Ptr<u8>) {
      *slot = at;
      return at + 448;
    });
    // The machine's file: part ids 0x100 + k, one with its top bit set, then marked blocks.
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void> to, u32, i32) {
      files.push_back(entry);
      const Ptr<u8> file = to.As<u8>();
      for (i32 k = 0; k < 14; ++k) file.As<u16>(2 * k)[0] = static_cast<u16>(0x100 + k);
      // The ids are 16 bits wide, so byte 4 is the id of index 2.
      file.As<u16>(4)[0] = 0x8123;
      file[0x60] = 9;
      file.As<u32>(0x64)[0] = 0xF00D;
      // The markers sit on the first and last byte of each block, so a shifted or short copy
      // shows. The blocks are 0x2000 bytes from 0x80 and 0x1200 bytes from 0x2080.
      file[0x80] = 0xA1;
      file[0x207F] = 0xA2;
      file[0x2080] = 0xB1;
      file[0x327F] = 0xB2;
      file.As<u64>(0x3280)[0] = 0x1111222233334444;
      file.As<u64>(0x3288)[0] = 0x5555666677778888;
      return 0;
    });
  }

  std::vector<i32> files;
};

TEST_F(MachineDataTest, TheFirstComputerSavesTheGsMemoryThatAllChainsSendBack) {
  const auto& readbacks = Stub(BuildImageReadbackPacket);
  const auto& runs = Stub(RunImageReadback);
  LoadMissionData(1, 0, 40);
  EXPECT_THAT(readbacks, ElementsAre(FieldsAre(_, 0x2040, 1, gs::Psm::kCt32, 0, 0, 64, 1024),
                                     FieldsAre(_, 0x2440, 1, gs::Psm::kCt32, 0, 0, 64, 512),
                                     FieldsAre(_, 0x3D80, 1, gs::Psm::kCt32, 0, 0, 64, 64)));
  // The buffers follow each other by the size of the pictures at 4 bytes a pixel: 64 * 1024 takes
  // 0x40000, 64 * 512 takes 0x20000 and 64 * 64 takes 0x4000. That ends at 0x01064080, where the
  // first chain begins.
  EXPECT_THAT(runs,
              ElementsAre(FieldsAre(_, Ptr<void>(0x01000080)), FieldsAre(_, Ptr<void>(0x01040080)),
                          FieldsAre(_, Ptr<void>(0x01060080))));
  EXPECT_EQ(SavedGsMemory, Ptr<u8>(0x01000080));
  EXPECT_EQ(TextureRestoreChains[1], Ptr<u8>(0x01064080));
  EXPECT_EQ(ModelChainCursor, Ptr<u8>(0x01064080 + 448));

  // The next one builds its chain behind, from the same copy.
  LoadMissionData(2, 1, 41);
  EXPECT_EQ(readbacks.size(), 3u);
  EXPECT_EQ(TextureRestoreChains[2], Ptr<u8>(0x01064080 + 448));
  // The disc entry is the machine's file number plus 4500.
  EXPECT_THAT(files, ElementsAre(4540, 4541));
}

TEST_F(MachineDataTest, TheMachinesFileFillsItsAssemblyProfileAndPilot) {
  const auto& animations = Stub(SelectAnimationSet, [](i32, i32, i32) { return i16{0x77}; });
  const auto& builds = Stub(LoadPlayerMachineWithTextures);
  const auto& copies = Stub(VectorCopy);
  PlayerAreas[2] = Ptr<u8>(0x00280000);
  LoadMissionData(2, 1, 41);

  const Ptr<AssemblyRecord> assembly = Assemblies[2];
  std::vector<i32> ids;
  for (i32 k = 0; k < 14; ++k) ids.push_back(static_cast<u16>(assembly->part_ids[k].Load()));
  EXPECT_THAT(ids, ElementsAre(0x100, 0x101, 0x8123, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108,
                               0x109, 0x10A, 0x10B, 0x10C, 0x10D));
  // The ids of index 1 to 3 choose the animation set. The middle one arrives sign-extended, so
  // 0x8123 is expected as -32477.
  EXPECT_THAT(animations, ElementsAre(FieldsAre(0x101, static_cast<i16>(0x8123), 0x103)));
  EXPECT_EQ(assembly->animation_set, 0x77);
  EXPECT_EQ(assembly->option_flags, 0xF00Du);
  EXPECT_EQ(assembly.As<u8>(0x80)[0], 0xB1);
  EXPECT_EQ(assembly.As<u8>(0x127F)[0], 0xB2);
  EXPECT_EQ(assembly.As<u64>(0x1280)[0], 0x1111222233334444u);
  EXPECT_EQ(assembly.As<u64>(0x1288)[0], 0x5555666677778888u);
  EXPECT_EQ(PlayerProfiles[2]->unk006, 9);
  // The pilot's block is the computer's, not the machine's.
  EXPECT_EQ(Ptr<u8>(0x43F900 + 0x2000)[0], 0xA1);
  EXPECT_EQ(Ptr<u8>(0x43F900 + 0x2000)[0x1FFF], 0xA2);
  EXPECT_THAT(builds, ElementsAre(FieldsAre(Ptr<u8>(0x00280000), 2, 41)));
  // VectorCopy is a stub, so the addresses are what counts: the record of machine 2 is paired with
  // the header's entry for computer 1.
  EXPECT_THAT(copies, ElementsAre(FieldsAre(Ptr<void>(PlayerRecords[2]->position),
                                            Ptr<void>(mission->computer_machines[1]->position)),
                                  FieldsAre(Ptr<void>(PlayerRecords[2]->rotation),
                                            Ptr<void>(mission->computer_machines[1]->rotation))));
}

}  // namespace
}  // namespace lifted
