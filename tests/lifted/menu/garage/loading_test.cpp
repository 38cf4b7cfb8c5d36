// The garage's three preparing states: the slot fill, the part file of slot 0, and the set-up of
// the selection once the file is in. The disc load goes through the real loader and drive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "support/disc/game_archive.h"
#include "support/game/game_test.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

// Copies one of the four slot tables, so that it can be compared as a whole.
std::vector<i32> Table(i32 t) {
  std::vector<i32> words;
  for (i32 i = 0; i < kPartSlots; ++i) words.push_back(PartSlotTables[t][i]);
  return words;
}

// Gives the four tables equal contents, so a later difference between them comes from the code
// under test.
void PlantTables(const std::vector<i32>& parts) {
  for (i32 t = 0; t < 4; ++t) {
    for (i32 i = 0; i < kPartSlots; ++i) PartSlotTables[t][i] = parts[i];
  }
}

// Sets up the slot fill without a disc: an empty ownership table, room for 30 parts in the first
// 15 categories, and the other text set chosen, so that the builder's last argument can be
// checked.
class GarageSlotFillTest : public GameTest {
 protected:
  GarageSlotFillTest() {
    GarageWorkPointer = New<GarageWork>();
    SharedScreenRecordPointer = &PlayerData[0];
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    for (i32 c = 0; c < 15; ++c) CategoryEntryCounts[c] = 30;
    GarageTextRecordFile = NewBytes(16);
    GarageWorkPointer.Load()->alt_text_set = 1;
  }
  // Ownership takes one byte a part in rows of 64, so part 7 of category 2 is byte 135.
  void Own(i32 category, i32 part) { ItemFlagTable1.Load()[64 * category + part] = 1; }
};

TEST_F(GarageSlotFillTest, FillsOneEmptySlotAFrameWithTheFirstOwnedPartAndTheNoticeBit) {
  PlantTables({0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0});
  Own(2, 7);
  Own(5, 3);
  // The builder takes two frames for its disc load, then counts the slot as done.
  std::vector<i32> calls;
  // The odd calls answer -1 for a load still running, and the even ones move MenuScreenStep on and
  // answer 1. The task must therefore come back to the same slot with the same part until the
  // builder is done.
  Stub(LoadMenuTextRecordsGarage, [&](i32 slot, i32 part, Ptr<u8> file, u32 alt) {
    EXPECT_EQ(file.address, GarageTextRecordFile.Load().address);
    EXPECT_EQ(alt, 1u);
    calls.push_back(slot * 100 + part);
    if (calls.size() % 2 == 1) return -1;
    MenuScreenStep = static_cast<i8>(MenuScreenStep + 1);
    return 1;
  });

  std::vector<i32> counters;
  // The limit of 8 frames keeps the test from hanging if the state does not change; the run
  // expected below takes six.
  for (i32 frame = 0; frame < 8 && GarageWorkPointer.Load()->state == 0; ++frame) {
    GarageScreenTask(0);
    counters.push_back(MenuScreenStep);
  }
  EXPECT_THAT(calls, ElementsAre(207, 207, 503, 503));
  // Filled slots are passed within a frame. The first frame goes over 0 and 1 and waits at 2, the
  // second completes it, and the third goes over 3 and 4 to wait at 5. With the counter at 8 the
  // last frame moves to state 1.
  EXPECT_THAT(counters, ElementsAre(2, 3, 5, 6, 8, 8));
  for (i32 t = 0; t < 4; ++t) {
    EXPECT_THAT(Table(t), ElementsAre(0, 0, 7, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0)) << t;
  }
  EXPECT_EQ(GarageWorkPointer.Load()->state, 1);
  EXPECT_EQ(GarageWorkPointer.Load()->notice_flags, kNoticeSlotFilled);
  EXPECT_EQ(GarageNoticeByte, 1);
  // Slot 1 had its part from the start and is flagged 1, while the slots filled just now have 0.
  EXPECT_THAT(std::vector<i32>({SlotFilledFlags[1], SlotFilledFlags[2], SlotFilledFlags[5]}),
              ElementsAre(1, 0, 0));
}

// Unlike a filled slot, an empty one uses up its frame even when nothing can be put in: the
// counter stands at 1 although slot 1 needs no work.
TEST_F(GarageSlotFillTest, AnEmptySlotWithoutAnOwnedPartStaysEmptyAndEndsItsFrame) {
  PlantTables({-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  StubPending();
  GarageScreenTask(0);
  EXPECT_EQ(MenuScreenStep, 1);
  EXPECT_EQ(PartSlotTables[0][0], -1);
  EXPECT_EQ(GarageWorkPointer.Load()->notice_flags, 0);
}

TEST_F(GarageSlotFillTest, RecordThreesTypeKeepsSlotFourEmptyAndTheSetUpEmptiesItEverywhere) {
  PlantTables({0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  PlayerData[0]->fitted_slot3_type = 4;
  // A part is owned for slot 4, so if the slot stays empty it is because of the type in slot 3.
  Own(4, 1);
  StubPending();
  // The 9 is a mark that the fill must leave alone. The counter reaches 8 in this one frame, so a
  // slot kept empty by the type does not end the frame as an ordinary empty one does.
  SlotFilledFlags[4] = 9;
  GarageScreenTask(0);
  EXPECT_EQ(MenuScreenStep, 8);
  EXPECT_EQ(SlotFilledFlags[4], 9);
  EXPECT_EQ(PartSlotTables[0][4], -1);
}

TEST_F(GarageSlotFillTest, APartInSlotThreeRaisesTheSlotFourNoticeAndClosesSlotTwelve) {
  struct Case {
    i32 part, slot4, slot12;
    i32 slot12_after;
    u8 flags;
  };
  // Bit 0x1 tells of the fill itself, 0x2 of a part from 24 to 26 meeting an occupied slot 4, and
  // 0x4 of slot 12 being emptied. Part 25 clashes with 22 but not with 16, while 26 does clash
  // with 16.
  for (const Case c :
       {Case{24, 0, 22, 22, 0x3}, Case{25, -1, 22, -1, 0x5}, Case{26, 0, 16, -1, 0x7},
        Case{25, 0, 16, 16, 0x3}, Case{23, 0, 22, 22, 0x1}}) {
    PlantTables({0, 0, 0, -1, c.slot4, 0, 0, 0, 0, 0, 0, 0, c.slot12, 0});
    // Starting the counter at 3 takes the frame straight to the slot under test. The flags and the
    // state are set back because the cases share one record.
    MenuScreenStep = 3;
    GarageWorkPointer.Load()->notice_flags = 0;
    GarageWorkPointer.Load()->state = 0;
    ItemFlagTable1.Load()[64 * 3 + c.part] = 1;
    Stub(LoadMenuTextRecordsGarage, [](i32, i32, Ptr<u8>, u32) {
      MenuScreenStep = static_cast<i8>(MenuScreenStep + 1);
      return 1;
    });
    // The ownership bytes of earlier cases are still set, so the search is replaced to return
    // exactly this case's part.
    Stub(FindFlaggedItemA, [&](i32, i32) { return c.part; });
    GarageScreenTask(0);
    EXPECT_EQ(PartSlotTables[0][3], c.part);
    EXPECT_EQ(PartSlotTables[1][3], c.part);
    EXPECT_EQ(PartSlotTables[0][12], c.slot12_after) << c.part;
    EXPECT_EQ(PartSlotTables[1][12], c.slot12) << "only the working table loses slot 12";
    EXPECT_EQ(GarageWorkPointer.Load()->notice_flags, c.flags) << c.part;
  }
}

// ---- States 1 and 2 over a made-up disc.

constexpr u32 kSector = test::kArchiveSector;

using test::PutWord;

using GarageLoadingOnDisc = RuntimeTest;

// Goes through states 1 and 2 with a real archive read, then checks what the set-up has derived
// from the tables and the fitted records.
TEST_F(GarageLoadingOnDisc, LoadsSlotZerosPartFileInTheBackgroundThenSetsUpClassAndCursor) {
  test::GameArchive archive;
  archive.Add(1205, std::vector<u8>(kSector, 0x5A));  // base 1200 + part 5
  // The file used when slot 0 is empty is on the disc too, with other contents, so loading the
  // wrong one would show in the bytes.
  archive.Add(3790, std::vector<u8>(kSector, 0x11));
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));
  // The stub leaves 41 as the part index. Finding it later as the committed index and the saved
  // list position shows that both are taken after this step.
  const auto& steps = Stub(StepGaragePart, [](i32, i32) {
    GaragePartIndex = 41;
    return 1;
  });
  StubPending();

  std::vector<i32> states;
  std::vector<u8> file;
  Run([&] {
    // The order matters: the drive must be running before the archive can be found, and its table
    // of contents must be read before a file number can be looked up.
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    GarageWorkPointer = New<GarageWork>();
    GarageWorkPointer.Load()->state = 1;
    SharedScreenRecordPointer = &PlayerData[0];
    GaragePreviewFiles->pack = NewBytes(0x1000).As<u8>();
    FileNumberBases[0] = 1200;
    PlantTables({5, 1, 6, 12, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0});
    // The bytes count up and wrap at 256, so a record copied from a wrong offset shows, unless it
    // is off by a multiple of 256.
    for (u32 i = 0; i < 0x910; ++i) PlayerData[0]->fitted_part_records[i] = static_cast<u8>(i);
    // Set after the pattern, because the field lies inside it: it is byte 0x88 of slot 3's record,
    // which the expected copy below allows for.
    PlayerData[0]->fitted_slot3_type = 3;  // slot 4 goes empty
    // The pack of machine classes: entry k's offset at 16 + 16k + 4.
    const Ptr<u8> pack = NewBytes(16 + 16 * 72).As<u8>();
    // Class 40's offset word is at byte 16 + 640 + 4 = 660. The screen record must end up with the
    // pack's address plus the 0x400 stored there.
    pack.As<u32>(16 + 16 * 40 + 4)[0] = 0x400;
    MenuPack3000 = pack.As<DataPack>();
    // Starting from 7 shows that the set-up puts the cursor back to 0.
    GarageCursorSlot = 7;
    // One pass stands for one frame: wait for the blank, let the loader advance, then run the
    // task. Without the poll the load would not finish, and the limit of 400 would end the loop.
    for (i32 frame = 0; frame < 400 && GarageWorkPointer.Load()->state != 3; ++frame) {
      GsWaitVerticalBlank(0);
      PollDiscLoad();
      GarageScreenTask(0);
      states.push_back(GarageWorkPointer.Load()->state);
    }
    file = HostBytes(GaragePreviewFiles->pack, 16);
    EXPECT_EQ(SharedScreenRecordPointer.Load()->unkA378, pack.address + 0x400);
  });
  ASSERT_EQ(states.back(), 3);
  // The first call already moves to state 2, so the task starts the load and returns without
  // waiting for it.
  EXPECT_EQ(states.front(), 2);
  EXPECT_EQ(file, std::vector<u8>(16, 0x5A));
  EXPECT_EQ(GaragePreviewFiles->next_buffer, 1);
  // Slots 1, 2 and 3 of the committed table: 24 + 16 + 0.
  EXPECT_EQ(PlayerData[0]->row_class, 40);
  for (i32 t = 0; t < 4; ++t) EXPECT_EQ(PartSlotTables[t][4], -1) << t;
  EXPECT_EQ(GarageCursorSlot, 0);
  EXPECT_THAT(steps, ElementsAre(FieldsAre(0, 0)));
  EXPECT_EQ(GarageCommittedIndex, 41);
  const Ptr<GarageWork> work = GarageWorkPointer;
  EXPECT_EQ(work->saved_slot_part, 5);
  EXPECT_EQ(work->saved_slot10_part, 4);
  EXPECT_EQ(work->saved_slot11_part, 4);
  EXPECT_EQ(work->saved_list_position, 41);
  // Each record in all three sets: slot 3's record, 0xD0 bytes from block offset 0x210.
  std::vector<u8> record3(0xD0);
  for (u32 i = 0; i < 0xD0; ++i) record3[i] = static_cast<u8>(0x210 + i);
  record3[0x88] = 3;
  EXPECT_EQ(HostBytes(GaragePartRecords + 0x210, 0xD0), record3);
  // The records in the upper area come in pairs of 0xD0 bytes, so the second copy lies directly in
  // front of the one UpperPartRecord names.
  EXPECT_EQ(HostBytes(Ptr<void>(UpperPartRecord(3)), 0xD0), record3);
  EXPECT_EQ(HostBytes(Ptr<void>(UpperPartRecord(3) - 0xD0), 0xD0), record3);
  // The block of 0x910 bytes written twice fills 0x1220, and the four bytes after it must still be
  // zero.
  EXPECT_EQ(HostBytes(Ptr<void>(kPartRecordPairs + 0x1220), 4), std::vector<u8>(4, 0));
}

TEST_F(GarageLoadingOnDisc, AnEmptySlotZeroLoadsTheFileOfNoPart) {
  test::GameArchive archive;
  archive.Add(3790, std::vector<u8>(kSector, 0x11));
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));
  StubPending();
  std::vector<u8> file;
  Run([&] {
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    GarageWorkPointer = New<GarageWork>();
    GarageWorkPointer.Load()->state = 1;
    GaragePreviewFiles->pack = NewBytes(0x1000).As<u8>();
    PlantTables({-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    GarageScreenTask(0);
    // The task runs just once to start the load; after that polling alone has to bring it to its
    // end.
    for (i32 frame = 0; frame < 400 && DiscLoader->finished_entry == 0; ++frame) {
      GsWaitVerticalBlank(0);
      PollDiscLoad();
    }
    file = HostBytes(GaragePreviewFiles->pack, 16);
  });
  // The loader reports the file number plus one, 3790 + 1, which leaves 0 free to mean that
  // nothing has finished.
  EXPECT_EQ(DiscLoader->finished_entry, 3791);
  EXPECT_EQ(file, std::vector<u8>(16, 0x11));
}

}  // namespace
}  // namespace lifted
