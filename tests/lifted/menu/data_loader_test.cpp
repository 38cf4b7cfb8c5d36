// The menu's data loader, one step a call, over stubbed loads and builders.
#include <string>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// LoadMenuData is the one routine that runs for real. The stubs log where each file goes and move
// the counters the loader reads, so a test can drive its steps one call at a time.
class MenuDataLoader : public GameTest {
 protected:
  MenuDataLoader() {
    StubAllBut(LoadMenuData);
    // Clearing finished_entry leaves the load pending, so a step that needs the file has to wait
    // until the test sets the field again, as RunToTheEnd does between frames.
    Stub(LoadDiscFile, [this](i32 file, Ptr<void> to, u32 tag, i32 wait) {
      EXPECT_EQ(tag, 0u);
      EXPECT_EQ(wait, 0);
      loads.emplace_back(file, to.address);
      DiscLoader->finished_entry = 0;
      return 0;
    });
    // Both text stubs advance MenuTextClassIndex by one a call; that is the progress which ends
    // the repeated steps 24 and 26 after fourteen calls each.
    Stub(LoadMenuTextRecords, [](i32) { return MenuTextClassIndex += 1; });
    Stub(BuildNextMenuTextRecord, [] { MenuTextClassIndex += 1; });
    // Entry n lies 0x100 * n bytes into its pack, so entry 4 of a pack at 0x1000000 is at
    // 0x1000400. The image test plants its data by this rule.
    Stub(PackEntryAddress,
         [](Ptr<DataPack> pack, i32 entry) { return pack.As<void>(0x100 * entry); });
    // The result does not fit a byte: a row at 0x4825BC gives 0x1BC, while row_class is expected
    // to hold 0xBC, so just the low byte is kept.
    Stub(ComputeRecordClass,
         [](Ptr<i32> row) { return 0x100 + static_cast<i32>(row.address & 0xFF); });
    LoadBuffer = Ptr<void>(0x1900000);
    MenuHeapPointer = Ptr<u8>(0x1000000);
    SharedScreenRecordPointer = PlayerData[0];
    CurrentClassFileRow = PlayerData[0]->class_file_rows[1];
    PlayerData[0]->class_file_row = 1;
    PlayerData[1]->class_file_row = 2;
  }

  // Runs the loader until it has loaded, each load finishing at the next frame; the steps seen.
  std::vector<i32> RunToTheEnd() {
    std::vector<i32> steps;
    // The limit of 200 frames ends the loop if a step never advances; otherwise it ends at step
    // 28. The step is noted before the call, so a repeated step appears once for each call it
    // takes.
    for (i32 frame = 0; frame < 200 && MenuLoadStep < 28; ++frame) {
      steps.push_back(MenuLoadStep);
      LoadMenuData();
      DiscLoader->finished_entry = 1;  // the loader's poll, between two frames
    }
    return steps;
  }

  std::vector<std::pair<i32, u32>> loads;
};

TEST_F(MenuDataLoader, TheFilesGoToTheBufferOrTheHeapAndTheHeapKeepsTwoOfThem) {
  MenuMode = 5;
  MenuInitialised = 0;
  const std::vector<i32> steps = RunToTheEnd();
  // The two kept files take 0x177000 and 0x32000 bytes, which puts `after` at 0x11A9000. Files
  // 3106 and 3000 both load there, because the heap pointer does not move past either of them.
  const u32 buffer = 0x1900000, heap = 0x1000000, after = heap + 0x177000 + 0x32000;
  EXPECT_THAT(
      loads,
      ElementsAre(std::pair{3201, buffer}, std::pair{3300, buffer}, std::pair{3303, buffer},
                  std::pair{3302, buffer}, std::pair{3301, buffer}, std::pair{3200, buffer},
                  std::pair{2000, buffer}, std::pair{3100, heap}, std::pair{3105, heap + 0x177000},
                  std::pair{3106, after}, std::pair{3000, after}, std::pair{3202, buffer}));
  EXPECT_EQ(MenuHeapPointer.Load().address, after);
  // These two words keep the addresses of files 3100 and 3105 for later steps; the image test
  // plants the first one by hand.
  EXPECT_EQ(Ptr<u32>(0x4682F0)[0], heap);
  EXPECT_EQ(Ptr<u32>(0x468300)[0], heap + 0x177000);
  // Fourteen classes of each area, one a call, then the second area's row class.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 24), 14);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 26), 14);
  EXPECT_EQ(steps.back(), 27);
  EXPECT_EQ(MenuLoadStep, 28);
  // Rows are 60 bytes apart: row 1 of the first player ends in 0xBC and row 2 of the second in
  // 0xA8.
  EXPECT_EQ(PlayerData[0]->row_class, (0x482580 + 60) & 0xFF);  // of the current row
  EXPECT_EQ(PlayerData[1]->row_class, (0x48CA30 + 120) & 0xFF);
  for (const char* parser :
       {"LoadMenuTable3201", "LoadMenuTable3300", "LoadMenuTable3303", "LoadMenuTable3302",
        "LoadMenuTable3301", "LoadMenuTable3200", "LoadMenuTable2000", "PrepareMenuPlayerRecords",
        "LoadMenuTable3202", "FillRowImageBlocks", "LoadMenuImages", "QueueImageTransfer",
        "SendMenuImageToGsFlush", "SendMenuImageToGs"}) {
    EXPECT_EQ(std::ranges::count(StubCallNames(), std::string(parser)), 1) << parser;
  }
}

TEST_F(MenuDataLoader, AWorkingStepWaitsForTheLoadAndAStepOutsideTheTableDoesNothing) {
  MenuLoadStep = 15;
  DiscLoader->finished_entry = 0;
  EXPECT_EQ(LoadMenuData(), -1);
  EXPECT_EQ(MenuLoadStep, 15);
  EXPECT_EQ(MenuHeapPointer.Load().address, 0x1000000u);
  // Any nonzero entry counts as finished, not just 1. The step then returns the advanced heap
  // pointer, 0x1000000 + 0x177000.
  DiscLoader->finished_entry = 5;
  EXPECT_EQ(LoadMenuData(), 0x1177000);
  // The range check has to hold on both sides: a negative step must not index the table from
  // below.
  for (const i32 step : {29, -1, 1000}) {
    MenuLoadStep = step;
    ForgetStubCalls();
    EXPECT_EQ(LoadMenuData(), 0);
    EXPECT_THAT(StubCallNames(), ElementsAre());
    EXPECT_EQ(MenuLoadStep, step);
  }
}

TEST_F(MenuDataLoader, TheImagesOfTheHeapAndTheSecondAreaFollowTheMenuMode) {
  const auto& transfers = Stub(QueueImageTransfer);
  Ptr<i32>(0x1000000 + 0x400 + 4)[0] = 0x60;
  Ptr<u32>(0x4682F0)[0] = 0x1000000;  // the pack of file 3100
  struct Case {
    i32 mode, initialised;
    bool fills;
  };
  // Mode 4 fills the blocks even when the menu is initialised, mode 10 only when it is not, and
  // mode 7 not even then.
  for (const Case& c :
       {Case{4, 1, true}, Case{10, 0, true}, Case{10, 1, false}, Case{7, 0, false}}) {
    MenuMode = c.mode;
    MenuInitialised = static_cast<i8>(c.initialised);
    MenuLoadStep = 19;
    DiscLoader->finished_entry = 1;
    ForgetStubCalls();
    EXPECT_EQ(LoadMenuData(), 20);
    EXPECT_EQ(std::ranges::count(StubCallNames(), std::string("FillRowImageBlocks")),
              c.fills ? 1 : 0)
        << c.mode;
  }
  // The source is entry 4 at 0x1000400, plus a 32-byte offset, plus the 0x60 planted in the
  // entry's second word: 0x1000480.
  EXPECT_THAT(transfers.back(),
              FieldsAre(Ptr<void>(0x1000000 + 0x400 + 32 + 0x60), 0x3C85u, 1u, 0u, 0, 0, 8, 2));

  // A mode that has no second player ends the loading at step 26.
  MenuMode = 10;
  MenuLoadStep = 26;
  // The index is at 0, so the missing record calls come from the mode and not from classes already
  // built.
  MenuTextClassIndex = 0;
  EXPECT_EQ(LoadMenuData(), 1);
  EXPECT_EQ(MenuLoadStep, 28);
  EXPECT_THAT(StubCallNames(), testing::Not(testing::Contains("BuildNextMenuTextRecord")));
}

}  // namespace
}  // namespace lifted
