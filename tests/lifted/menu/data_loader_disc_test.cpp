// The menu's data loader over a made-up archive, through the real disc loader: each file is read
// in the background while the loop polls, and the tables come out of what was read.
#include <string>
#include <vector>

#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/files/routines.h"
#include "support/disc/game_archive.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

constexpr u32 kSector = test::kArchiveSector;

using test::PutWord;

using MenuDataOnDisc = RuntimeTest;

TEST_F(MenuDataOnDisc, TheLoaderReadsEachFileInTheBackgroundAndParsesWhatCame) {
  test::GameArchive archive;
  archive.Add(3201, "first line\nEND");
  archive.Add(3300, "; texts\r\nalpha beta\r\n@ gamma END");
  archive.Add(3303, "short END");
  archive.Add(3302, "message^line END");
  archive.Add(3301, "7 -8 @ 9 END");
  archive.Add(3200, "a line of 3200\nEND");
  std::vector<u8> table2000(0x3200 + 40 * 64, 0);
  for (u32 i = 0; i < 40; ++i) PutWord(table2000, 0x3200 + 64 * i + 40, 500 + i);
  archive.Add(2000, table2000);
  std::vector<u8> pack(3 * kSector);
  for (u32 i = 0; i < pack.size(); ++i) pack[i] = static_cast<u8>(i * 13);
  archive.Add(3100, pack);
  archive.Add(3105, std::vector<u8>(kSector, 5));
  archive.Add(3106, std::vector<u8>(kSector, 6));
  archive.Add(3000, std::vector<u8>(kSector, 3));
  archive.Add(3202, "name^of^item END");
  InsertDisc(test::IsoBuilder()
                 .AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\MAIN.ELF;1\n")
                 .Add("DATA/GAME.DAT", archive.bytes));

  // What other parts of the menu do: the field readers, the image uploads and the class builds.
  Stub(PrepareMenuPlayerRecords);
  StubPending();
  Stub(LoadMenuImages);
  Stub(LoadMenuTextRecords, [](i32) { return MenuTextClassIndex += 1; });
  Stub(PackEntryAddress,
       [](Ptr<DataPack> pack, i32 entry) { return pack.As<void>(0x100 * entry); });
  const auto& transfers = Stub(QueueImageTransfer);

  const Ptr<MenuTable2000Record> table = New<MenuTable2000Record>();
  u32 heap_start = 0;
  std::vector<i32> steps;
  Run([&] {
    ASSERT_EQ(InitDiscDrive(), 0);
    ASSERT_EQ(FindDataArchive(NewString("\\DATA\\GAME.DAT;1")), 1);
    ASSERT_EQ(ReadArchiveToc(DiscLoader->archive->sector, ArchiveToc), 0);
    LoadBuffer = NewBytes(0x10000);
    MenuHeapPointer = NewBytes(0x200000).As<u8>();
    heap_start = MenuHeapPointer.Load().address;
    MenuTable2000 = table;
    SharedScreenRecordPointer = PlayerData[0];
    MenuMode = 7;
    MenuLoadStep = 0;
    for (i32 frame = 0; frame < 2000 && MenuLoadStep < 28; ++frame) {
      GsWaitVerticalBlank(0);  // the loading screen's frame
      PollDiscLoad();
      if (steps.empty() || steps.back() != MenuLoadStep) steps.push_back(MenuLoadStep);
      LoadMenuData();
    }
  });
  EXPECT_EQ(MenuLoadStep, 28);
  EXPECT_EQ(steps.size(), 27u);  // 0 to 26 once each, the waits aside: mode 7 has no second player
  EXPECT_EQ(HostString(MenuLines3201[0]->lines[0]), "first line");
  EXPECT_EQ(HostString(MenuTexts3300[1]->text), "beta");
  EXPECT_EQ(MenuTexts3300[2]->record, 1);
  EXPECT_EQ(HostString(MenuTexts3303[0]->text), "short");
  EXPECT_EQ(HostString(MenuTexts3302[0]->text), "message line");
  EXPECT_EQ(MenuNumbers3301[1]->value, -8);
  EXPECT_EQ(MenuNumbers3301[2]->record, 1);
  EXPECT_EQ(HostString(MenuLines3200[0]->lines[0]), "a line of 3200");
  EXPECT_EQ(table->values[39], 539);
  EXPECT_EQ(HostString(MenuNames3202[0]->text), "name of item");
  // The pack of file 3100 stays at the heap's start, and the heap moved past both kept files.
  EXPECT_EQ(HostBytes(Ptr<void>(heap_start), 64), std::vector<u8>(pack.begin(), pack.begin() + 64));
  EXPECT_EQ(MenuHeapPointer.Load().address, heap_start + 0x177000 + 0x32000);
  ASSERT_EQ(transfers.size(), 1u);
  const u32 entry4 = heap_start + 0x400;
  const u32 word = pack[0x404] | pack[0x405] << 8 | pack[0x406] << 16 | u32{pack[0x407]} << 24;
  EXPECT_EQ(std::get<0>(transfers[0]).address, entry4 + 32 + word);
}

}  // namespace
}  // namespace lifted
