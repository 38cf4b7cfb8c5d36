// The sound's start, the loading and release of each phase's data, the menus' music, and the music
// and clips from the disc, with the driver's client stubbed.
#include "lifted/flow/boot/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The driver commands as (command, first word, second word).
class PhasesTest : public GameTest {
 protected:
  PhasesTest() {
    // Each driver command is kept with its first two words, and the return value comes from
    // `driver_answer`. That function is looked up at each call, so a test can replace it after the
    // fixture is built.
    Stub(SoundDriverCall, [this](i64, i32 command, VarArgs words) {
      // The first word is read into a local because the order in which a call's arguments are
      // evaluated is unspecified, and two reads inside one call could swap the words.
      const u32 first = words.Next<u32>();
      commands.emplace_back(command, first, words.Next<u32>());
      return driver_answer(command);
    });
  }

  Calls<i32, u32, u32> commands;
  std::function<i32(i32)> driver_answer = [](i32) { return 0; };
};

TEST_F(PhasesTest, TheFirstStartGivesFullVolumeAndALaterOneThePlayersOwn) {
  // The two named routines run for real and the rest are stubs, so the list of stub names below is
  // the order of the start-up steps.
  StubAllBut(StartSoundSystem, InitSoundStatePointers);
  StartSoundSystem();
  EXPECT_THAT(StubCallNames(),
              ElementsAre("SoundDriverInit", "SoundDriverCall", "ClearSoundSlots",
                          "SoundDriverCall", "ResumeSoundDriver", "InitStreamClient"));
  EXPECT_THAT(commands,
              ElementsAre(FieldsAre(0x100, 10, 0x800), FieldsAre(0x30, 0x3FFF, testing::_)));
  EXPECT_EQ(PlayerProfiles[0]->options->volume, 127);
  EXPECT_EQ(PlayerProfiles[1]->options->volume, 127);
  EXPECT_EQ(SoundStateBlock->current_track, -1);
  EXPECT_EQ(MusicStatePointer.Load(), &SoundStateBlock);
  EXPECT_EQ(SoundStatePointer.Load(), &SoundStateBlock);

  // The second start runs on the state that the first one left, with player 1 as the local player
  // and a volume of their own.
  commands.clear();
  GameModeFlags->local_player = 1;
  PlayerProfiles[1]->options->volume = 64;
  SoundRequestCount = 5;
  StartSoundSystem();
  // The level is the volume times 129, sent beside the volume itself: 64 gives 8256, and the full
  // 127 gives the 0x3FFF of the first start.
  EXPECT_THAT(commands[1], FieldsAre(0x30, 8256, 64));
  EXPECT_EQ(SoundRequestCount, 0);
}

TEST_F(PhasesTest, EachReleaseStopsItsTwoSlotsAndReleasesItsBanksBetweenVerticalBlanks) {
  // Bank 9 is the one whose release fails; the last part of the test uses it.
  const auto& banks = Stub(ReleaseSoundBank, [](i32 bank) { return bank == 9 ? -1 : 0; });
  const auto& requests = Stub(FreeReverbRecord);
  StubAllBut(ReleaseGameSoundData, ReleaseMenuSoundData, ReleaseMissionSoundBanks);
  SoundStatePointer = &SoundStateBlock;
  MusicStatePointer = &SoundStateBlock;
  // Each bank has a different handle, so the list of releases shows which field each one came
  // from.
  SoundStateBlock->game_bank = 1;
  SoundStateBlock->message_bank = 2;
  SoundStateBlock->mode_bank = 3;
  SoundStateBlock->mission_bank = 4;
  SoundStateBlock->game_effect_request = 2;
  SoundStateBlock->menu_effect_request = 3;

  // The steps that all three releases begin with: the effects are stopped, the commands flushed,
  // and two vertical blanks waited for before the sequences and banks are touched.
  const std::vector<std::string> stop = {"StopAllSoundSlots", "FlushVoiceCommands",
                                         "GsWaitVerticalBlank", "GsWaitVerticalBlank"};
  auto with_stop = [&](std::vector<std::string> rest) {
    rest.insert(rest.begin(), stop.begin(), stop.end());
    return rest;
  };
  const std::string V = "GsWaitVerticalBlank", D = "SoundDriverCall", F = "FlushVoiceCommands",
                    R = "ReleaseSoundBank";
  ReleaseGameSoundData();
  // After the two sequence stops comes another flush, then two vertical blanks before each bank's
  // release. The slots are cleared once the banks are gone.
  EXPECT_EQ(StubCallNames(), with_stop({"FreeReverbRecord", D, D, F, V, V, R, V, V, R,
                                        "ClearSoundSlots", V, V, V, V}));
  // This clears the list of names alone. `commands`, `banks` and `requests` go on growing over the
  // three releases and are checked together at the end.
  ForgetStubCalls();
  ReleaseMenuSoundData();
  EXPECT_EQ(StubCallNames(),
            with_stop({"FreeReverbRecord", D, D, F, V, V, R, "ClearSoundSlots", V, V}));
  ForgetStubCalls();
  // These fields are given other values first, so that the checks below can tell a reset from a
  // field that was never touched.
  SoundStateBlock->track_stream[2] = 1;
  SoundStateBlock->music_bank[0] = 6;
  SoundStateBlock->tick_count = 99;
  ReleaseMissionSoundBanks();
  EXPECT_EQ(StubCallNames(), with_stop({D, D, F, V, V, R, V, V, R, "ClearSoundSlots", V, V}));
  // The sequence slots stopped are 1 and 4 for the game, 0 and 5 for the menus, and 2 and 6 for
  // the mission.
  EXPECT_THAT(commands,
              ElementsAre(FieldsAre(0x1030, 1, testing::_), FieldsAre(0x1030, 4, testing::_),
                          FieldsAre(0x1030, 0, testing::_), FieldsAre(0x1030, 5, testing::_),
                          FieldsAre(0x1030, 2, testing::_), FieldsAre(0x1030, 6, testing::_)));
  // Handle 3 comes twice, because the menus' release leaves the mode's bank handle in its field
  // and the mission's release reads the same field.
  EXPECT_THAT(banks,
              ElementsAre(FieldsAre(1), FieldsAre(2), FieldsAre(3), FieldsAre(3), FieldsAre(4)));
  EXPECT_THAT(requests, ElementsAre(FieldsAre(2), FieldsAre(3)));
  // Sixteen bytes of 0xFF are four track streams of -1, meaning none, whereas the music bank goes
  // back to 0.
  EXPECT_THAT(HostBytes(&SoundStateBlock->track_stream[0], 16), testing::Each(0xFF));
  EXPECT_EQ(SoundStateBlock->music_bank[0], 0);
  EXPECT_EQ(SoundStateBlock->tick_count, 0);
  EXPECT_EQ(SoundStateBlock->current_track, -1);

  // A failed release of the mission's banks is flagged.
  const Ptr<u8> flag(0x2FD366);
  // The flag is still 0 after the releases that worked, so the 1 below comes from the failure.
  EXPECT_EQ(*flag, 0);
  SoundStateBlock->mission_bank = 9;
  ReleaseMissionSoundBanks();
  EXPECT_EQ(*flag, 1);
}

TEST_F(PhasesTest, TheLoadersPutEachBankFileOnTheNextBoundaryAndUploadItsBank) {
  const auto& loads = Stub(LoadDiscFile);
  // The upload answers with its slot plus ten, so a stored handle shows the driver slot used: 14
  // is slot 4.
  const auto& uploads = Stub(
      UploadSoundBank, [](i32 slot, Ptr<void>, i32, Ptr<void>, i32, i32) { return slot + 10; });
  Stub(SoundUploadPoll, [] { return 1; });
  Stub(GetSoundTransferStatus, [](i32) { return 1; });
  StubAllBut(LoadGameSoundData, LoadMenuSoundData, LoadMessageSoundBank);
  SoundStatePointer = &SoundStateBlock;
  MusicStatePointer = &SoundStateBlock;
  // Both addresses lead to a load at 0x1100. An address already on a 0x100 boundary still moves to
  // the next one, so 0x1000 does not stay where it is, and 0x10FF moves up by a single byte.
  for (const u32 work : {0x1000u, 0x10FFu}) {
    const Ptr<u32> file(0x1100);
    // The words are planted by hand because the stubbed load writes nothing into the buffer.
    file[2] = 0x40;   // the first entry's header offset,
    file[3] = 0x80;   // its body offset,
    file[10] = 0x30;  // their sizes
    file[11] = 0x200;
    LoadGameSoundData(Ptr<void>(work));
  }
  LoadMenuSoundData(Ptr<void>(0x1100));
  LoadMessageSoundBank(Ptr<void>(0x1100), 7);
  // File 2502 is loaded once, by the first of the two game loads. The menus' and the message files
  // both go from 0x1100 to 0x1200, by the same rounding.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(2502, Ptr<void>(0x44FC80), 0u, 1),
                                 FieldsAre(2500, Ptr<void>(0x1100), 0u, 1),
                                 FieldsAre(2500, Ptr<void>(0x1100), 0u, 1),
                                 FieldsAre(2501, Ptr<void>(0x1200), 0u, 1),
                                 FieldsAre(2907, Ptr<void>(0x1200), 0u, 0)));
  // The offsets count from the start of the file: 0x1100 + 0x40 is the header at 0x1140, and
  // 0x1100 + 0x80 is the body at 0x1180.
  EXPECT_THAT(uploads[0], FieldsAre(4, Ptr<void>(0x1140), 0x30, Ptr<void>(0x1180), 0x200, 0));
  EXPECT_EQ(SoundStateBlock->game_bank, 14);
  EXPECT_EQ(SoundStateBlock->mode_bank, 15);
  EXPECT_EQ(SoundStateBlock->message_bank, 11);
}

TEST_F(PhasesTest, AMissionsBanksComeFromItsDataAndItsArchive) {
  const auto& loads = Stub(LoadDiscFile);
  // Captured by reference, so the test changes the upload's result between calls.
  i32 handle = 3;
  const auto& uploads =
      Stub(UploadSoundBank, [&](i32, Ptr<void>, i32, Ptr<void>, i32, i32) { return handle; });
  const auto& releases = Stub(ReleaseSoundBank, [](i32) { return -1; });
  const auto& prints = Stub(PrintFormat);
  const auto& shown = Stub(WaitForPromptButton);
  Stub(SoundUploadPoll, [] { return 1; });
  StubAllBut(UploadMissionSoundBank, LoadSoundBank);
  SoundStatePointer = &SoundStateBlock;
  MusicStatePointer = &SoundStateBlock;
  const Ptr<WorkPoolRecord> pool = NewBytes(0x50).As<WorkPoolRecord>();
  const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
  const Ptr<u32> archive = New<u32>(16);
  WorkPool = pool;
  pool->mission = mission;
  pool->sound_archive = archive.As<u8>();
  MissionNumber = 12;

  UploadMissionSoundBank();  // no bank of its own, even misaligned
  // A header pointer alone does not make a bank: while the body's size is 0 nothing is uploaded.
  mission->sound_bank_header = Ptr<u8>(0x300004);
  UploadMissionSoundBank();
  EXPECT_THAT(uploads, IsEmpty());
  // Now there is a body, and the upload fails. The -1 is stored in the bank field all the same,
  // and the failure is flagged.
  mission->sound_bank_body_bytes = 0x100;
  handle = -1;
  UploadMissionSoundBank();
  EXPECT_EQ(prints.size(), 1u);
  EXPECT_EQ(SoundStateBlock->mode_bank, -1);
  const Ptr<u8> failed(0x2FD364);
  EXPECT_EQ(*failed, 1);

  handle = 5;
  archive[9] = 0x100;  // entry 0 has a bank; entry 1 none
  PlayerProfiles[0]->options->sound_variant = 1;
  // The request for -1 ends with bank number 1 loaded. Numbers count from one, so number 1 is
  // entry 0 of the archive and number 2 is entry 1.
  LoadSoundBank(-1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(4812, archive.As<void>(), 0u, 1)));
  EXPECT_EQ(SoundStateBlock->mission_bank, 5);
  EXPECT_EQ(SoundStateBlock->mission_bank_number, 1);
  // A bank that is already in place is neither released nor uploaded again.
  LoadSoundBank(1);  // the number loaded: nothing at all
  EXPECT_THAT(releases, IsEmpty());
  LoadSoundBank(2);  // a failed release is shown, and an entry without a bank uploads nothing
  EXPECT_THAT(releases, ElementsAre(FieldsAre(5)));
  EXPECT_EQ(shown.size(), 1u);
  // The two uploads are the failed one of the mission's own bank and the archive's number 1. The
  // recorded number stays 1, as nothing took its place.
  EXPECT_EQ(uploads.size(), 2u);
  EXPECT_EQ(SoundStateBlock->mission_bank_number, 1);
}

TEST_F(PhasesTest, TheMenusMusicLoadsItsBankAndSequenceAndIsReleasedWithItsFields) {
  // The upload, sequence and reverb stubs return 2, 1 and 3, so each value can be followed to the
  // call or the field that receives it.
  const auto& uploads =
      Stub(UploadSoundBank, [](i32, Ptr<void>, i32, Ptr<void>, i32, i32) { return 2; });
  const auto& sequences = Stub(UploadSoundSequence, [](i32, i32, Ptr<void>, i32) { return 1; });
  const auto& reverbs =
      Stub(AllocReverbRecord, [](i32, i32, i32, i32, i32, i32, i32, i32) { return 3; });
  Stub(SendReverbRecord, [](i32 index) { return index + 40; });
  Stub(SoundUploadPoll, [] { return 1; });
  Stub(GetSoundTransferStatus, [](i32) { return 1; });
  const auto& stops = Stub(StopSoundSequence);
  Stub(ReleaseSoundSequenceData, [](i32) { return -1; });
  StubAllBut(LoadMusicSequence, ReleaseMusicSequence);
  SoundStatePointer = &SoundStateBlock;
  MusicStatePointer = &SoundStateBlock;
  const Ptr<u32> file = New<u32>(16);
  // Words 2 to 4 are the offsets of the bank's header, its body and the sequence, and words 10 to
  // 12 are their sizes in the same order.
  file[2] = 0x40, file[3] = 0x100, file[4] = 0x200, file[10] = 0x30, file[11] = 0x80,
  file[12] = 0x90;
  // The return value is the answer of SendReverbRecord: record 3 plus the stub's 40.
  EXPECT_EQ(LoadMusicSequence(3, file), 43);
  const Ptr<u8> at = file.As<u8>();
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(0, (at + 0x40).As<void>(), 0x30,
                                             (at + 0x100).As<void>(), 0x80, 0)));
  // The sequence is tied to bank 2, the handle that the upload has just returned, so the bank has
  // to go up first.
  EXPECT_THAT(sequences, ElementsAre(FieldsAre(0, 2, (at + 0x200).As<void>(), 0x90)));
  EXPECT_THAT(reverbs, ElementsAre(FieldsAre(2, 0x3000, 0x3000, 40, 40, 0x3800, 0x3800, 0)));
  EXPECT_EQ(SoundStateBlock->track_stream[0], 1);
  EXPECT_EQ(SoundStateBlock->menu_effect_request, 3);
  // Loading selects no track, which is why the first release below has none to stop.
  EXPECT_EQ(SoundStateBlock->current_track, -1);
  EXPECT_EQ(*Ptr<i32>(0x4D9FA0), 3);

  // With no track started none is stopped; a failed release is flagged and the fields go anyway.
  ReleaseMusicSequence();
  EXPECT_THAT(stops, IsEmpty());
  EXPECT_EQ(*Ptr<u8>(0x2FD367), 1);
  EXPECT_THAT(HostBytes(&SoundStateBlock->track_stream[0], 16), testing::Each(0xFF));
  EXPECT_EQ(SoundStateBlock->music_bank[0], 0);
  // The release above reset both fields, so a current track and its stream are set again to reach
  // the branch that stops it.
  SoundStateBlock->current_track = 0;
  SoundStateBlock->track_stream[0] = 1;
  ReleaseMusicSequence();
  EXPECT_THAT(stops, ElementsAre(FieldsAre(1)));
}

TEST_F(PhasesTest, TheMixerIsSetBeforeTheClientStartsAfresh) {
  std::vector<std::pair<u32, u32>> settings;
  // Checks that each setting goes out as a waiting call of command 0x8010, and keeps its code and
  // value in the order sent.
  Stub(SoundRemoteCall, [&](i32 wait, u32 command, VarArgs rest) {
    EXPECT_EQ(wait, 1);
    EXPECT_EQ(command, 0x8010u);
    // Read on its own line so that the code is taken before the value, whatever the order of
    // evaluation in the call below.
    const u32 code = rest.Next<u32>();
    settings.emplace_back(code, rest.Next<u32>());
    return 0;
  });
  StubAllBut(SetupSoundMixer);
  SetupSoundMixer();
  EXPECT_EQ(settings, (std::vector<std::pair<u32, u32>>{{0x800, 0xFCC},
                                                        {0x801, 0xFCF},
                                                        {0xF80, 0},
                                                        {0x1080, 0},
                                                        {0xF81, 0},
                                                        {0x1081, 0},
                                                        {0x980, 0x3FFF},
                                                        {0xA80, 0x3FFF},
                                                        {0x981, 0x3FFF},
                                                        {0xA81, 0x3FFF}}));
  const std::vector<std::string> names = StubCallNames();
  // The last two calls are enough here: the driver is shut down and started again after the
  // settings have gone out.
  EXPECT_THAT(std::vector(names.end() - 2, names.end()),
              ElementsAre("SoundDriverShutdown", "StartSoundSystem"));
}

TEST_F(PhasesTest, AStreamedTrackStartsOnTheFirstPollAfterTheDriverHasLoadedIt) {
  const auto& opens = Stub(OpenDiscStream);
  bool loading = true;
  // The test answers the loading query, 0x30B0, with 1 once `loading` is cleared, and each other
  // command with 0.
  driver_answer = [&](i32 command) { return command == 0x30B0 && !loading ? 1 : 0; };
  StubAllBut(StartBgmStream, BgmPoll, StopBgmStream);
  // The track table has entries of 32 bytes, and the first word of an entry is what OpenDiscStream
  // receives.
  const Ptr<u32> track5(0x1C4D610 + 32 * 5), track7(0x1C4D610 + 32 * 7);
  *track5 = 5000;
  *track7 = 7000;
  GameModeFlags->local_player = 0;
  PlayerProfiles[0]->options->music_volume = 100;

  EXPECT_EQ(StartBgmStream(5, 0), 1);
  EXPECT_EQ(StartBgmStream(7, 1), 1);  // the pending start keeps its track and loop
  // Both calls open their stream, yet the track byte still says 5: a second start does not replace
  // one that is pending.
  EXPECT_THAT(opens, ElementsAre(FieldsAre(1, 5000, 0x10000), FieldsAre(1, 7000, 0x10000)));
  EXPECT_EQ(*Ptr<i8>(0x1C4DA62), 5);
  commands.clear();
  BgmPoll();  // still loading
  // The volume changes between the start and the poll that plays. The level sent, 14538, belongs
  // to 64 and not to 100, so it is worked out when the track begins.
  PlayerProfiles[0]->options->music_volume = 64;
  loading = false;
  BgmPoll();
  BgmPoll();  // nothing pending
  EXPECT_THAT(commands, ElementsAre(FieldsAre(0x30B0, testing::_, testing::_),
                                    FieldsAre(0x30B0, testing::_, testing::_),
                                    FieldsAre(0x3020, 1, 1), FieldsAre(0x3070, 1, 14538)));
  // The pending mark is cleared once playback has started, and so the third poll sends nothing.
  EXPECT_EQ(*Ptr<i8>(0x1C4DA60), 0);

  commands.clear();
  StartBgmStream(5, 1);
  // A stop before the track has loaded also cancels the pending start. The poll that follows does
  // not even ask the driver, as no 0x30B0 is recorded.
  StopBgmStream();
  EXPECT_EQ(*Ptr<i8>(0x1C4DA60), 0);
  BgmPoll();
  EXPECT_THAT(commands, ElementsAre(FieldsAre(0x3070, 1, 14538), FieldsAre(0x3050, 1, testing::_),
                                    FieldsAre(0x3030, 1, testing::_)));
}

TEST_F(PhasesTest, TheMusicLevelFollowsTheSquareRootOfTheVolume) {
  StubAllBut(StartBgmStream);
  // The level is 20480 times the square root of volume / 127, as a whole number. For 64 the root
  // is about 0.7099, which gives 14538; 0 gives silence and 127 the full 20480.
  for (const auto& [volume, level] :
       {std::pair{0, 0}, {1, 1817}, {32, 10280}, {64, 14538}, {100, 18173}, {127, 20480}}) {
    PlayerProfiles[0]->options->music_volume = u8(volume);
    commands.clear();
    StartBgmStream(0, 0);
    EXPECT_THAT(commands, ElementsAre(FieldsAre(0x3070, 1, u32(level)))) << volume;
  }
}

TEST_F(PhasesTest, AClipStartsOnceTheServerIsFreeAndPlaysWhenItIsChecked) {
  // The statuses are handed out one at a time and the last one stays for good. The start closes a
  // clip at each 0x3000, waits through 0x4002 and goes on at 0x8000.
  std::vector<i32> statuses = {0x3000, 0x4002, 0x3000, 0x8000};
  Stub(BgmStreamGetStatus, [&] {
    const i32 status = statuses.front();
    if (statuses.size() > 1) statuses.erase(statuses.begin());
    return status;
  });
  const auto& closes = Stub(BgmStreamStop);
  const auto& loads = Stub(BgmStreamLoadSector);
  const auto& plays = Stub(BgmStreamPlay);
  StubAllBut(StartStreamClip, CheckStreamFinished);
  const Ptr<i32> table = New<i32>(64);
  // Each group has 16 words in the table, so group 2, index 5 is word 2 * 16 + 5 = 37, at byte
  // 0x94.
  table[0x94 / 4] = 24;  // group 2, index 5
  *Ptr<Ptr<i32>>(0x4D91FC) = table;
  *Ptr<u32>(0x1C4DA30) = 1000;
  PlayerProfiles[0]->options->sound_variant = 1;
  EXPECT_EQ(StartStreamClip(2, 5), 1);
  EXPECT_EQ(closes.size(), 2u);  // one for each reading of a loaded clip
  // The sector is the clip file's own sector plus the table's offset: 1000 + 24 = 1024.
  EXPECT_THAT(loads, ElementsAre(FieldsAre(1024, 80, 5)));
  // The three bytes are the mark that a clip is waiting, then its group and its index.
  EXPECT_THAT(HostBytes(Ptr<void>(0x1C4DA50), 3), ElementsAre(1, 2, 5));

  // Only a loaded clip is played, and then forgotten.
  EXPECT_EQ(CheckStreamFinished(), 0x8000);
  EXPECT_EQ(*Ptr<i8>(0x1C4DA50), 1);
  statuses = {0x3000};
  CheckStreamFinished();
  EXPECT_THAT(plays, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(*Ptr<i8>(0x1C4DA50), 0);
  // With no clip waiting the answer is 0, even though the stub would still report 0x3000.
  EXPECT_EQ(CheckStreamFinished(), 0);

  // With the first variant the clip file's sector is 0 unless something fills it.
  PlayerProfiles[0]->options->sound_variant = 0;
  *Ptr<Ptr<i32>>(0x4D91F8) = table;
  // Status 0x1000 lets a clip start as well, just as 0x8000 did above.
  statuses = {0x1000};
  StartStreamClip(2, 5);
  EXPECT_THAT(loads.back(), FieldsAre(24, 80, 5));
}

}  // namespace
}  // namespace lifted
