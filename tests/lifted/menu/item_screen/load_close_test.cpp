// The item screen's load step on made-up list files, and its close step.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_screen/records.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// A file with an image at 0x60 and a text record at the odd offset 0x83, so the record cannot be
// read as if it were aligned. The step finds both by their types in `kinds`, up to the -1, and
// takes the offset with the same index.
class ScreenNLoad : public GameTest {
 public:
  ScreenNLoad() {
    DialogBufferEntryA = file;
    // Base 300 plus selected item 6 makes 306, the entry the load step must ask for.
    FileNumberBases[14] = 300;
    SelectedItemIndex = 6;
    MenuTextureBankTable->bank0_textures[21] = 14400;
    MenuTextureBankTable->bank0_palettes[21] = 16320;
    file->kinds[0] = 0;
    file->kinds[1] = 1;
    file->kinds[2] = 3;
    file->kinds[3] = -1;
    file->offsets[1] = 0x60;
    file->offsets[2] = 0x83;
    for (i32 i = 0; i < 144; ++i) Text()[i] = 'a';
    // This blank cuts the name to "aaa"; the one at 0x29, where the second text starts, leaves
    // that text empty.
    Text()[3] = ' ';
    Text()[0x29] = ' ';
    Text()[0x80] = 5;
  }

  Ptr<char> Text() { return file.As<char>(0x83); }

  // Initialised before the constructor's body runs, although declared below it, so the body can
  // already write through it.
  Ptr<DialogBufferEntry> file = NewBytes(0x200).As<DialogBufferEntry>();
};

TEST_F(ScreenNLoad, TheFileIsAskedForOnceAndPreparedWhenTheLoaderHasFinished) {
  const auto& loads = Stub(LoadDiscFile, [](i32, Ptr<void>, u32, i32) {
    // Zero means the loader is busy, so the step keeps answering -1 until another value is set by
    // hand.
    DiscLoader->finished_entry = 0;
    return 0;
  });
  const auto& uploads = Stub(UploadMenuTextureB);
  EXPECT_EQ(ScreenNLoadStep(), -1);
  EXPECT_EQ(ScreenNLoadStep(), -1);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(306, Ptr<void>(file), 0u, 0)));
  EXPECT_EQ(MenuScreenStep, 0);
  // 306 + 1, though the step accepts other values than zero too, as the cases that set 1 show.
  DiscLoader->finished_entry = 307;
  EXPECT_EQ(ScreenNLoadStep(), 1);
  EXPECT_EQ(MenuScreenStep, 30);
  EXPECT_THAT(uploads, ElementsAre(FieldsAre(file.As<void>(0x60), 0u, 1u, 14400, 16320)));
  EXPECT_EQ(StagedTextRecord()->name[2], 'a');
  EXPECT_EQ(StagedTextRecord()->name[3], 0);
  EXPECT_EQ(StagedTextRecord()->second_text[0], 0);  // A field that starts with a blank is empty.
  EXPECT_EQ(StagedTextRecord()->stat128, 5);
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(ScreenNLoad, AnImageMarkedEmptyIsNotUploadedButTheTextsAreStaged) {
  const auto& uploads = Stub(UploadMenuTextureB);
  // As if the file had been asked for already: the step goes straight to checking the loader.
  ListFileLoadIssued = 1;
  DiscLoader->finished_entry = 1;
  *file.As<i32>(0x60) = 119;
  EXPECT_EQ(ScreenNLoadStep(), 1);
  EXPECT_TRUE(uploads.empty());
  EXPECT_EQ(StagedTextRecord()->stat128, 5);
}

// The second field's text runs to the record's end: the cut does not go on into what follows it.
TEST_F(ScreenNLoad, AFieldWithoutABlankIsLeftWholeAndNothingPastTheRecordChanges) {
  Stub(UploadMenuTextureB);
  ListFileLoadIssued = 1;
  DiscLoader->finished_entry = 1;
  Text()[0x29] = 'b';
  // The first byte behind the 144-byte record. A cut that ran on would put a zero over the blank
  // two bytes further.
  const Ptr<char> after = StagedTextRecord().As<char>(144);
  after[2] = ' ';
  EXPECT_EQ(ScreenNLoadStep(), 1);
  EXPECT_EQ(after[2], ' ');
  EXPECT_EQ(StagedTextRecord()->second_text[0], 'b');
  EXPECT_EQ(StagedTextRecord()->name[3], 0);
}

// A file whose list of types lacks the image and the texts: nothing is read from its header.
TEST_F(ScreenNLoad, AFileWithoutImageOrTextsKeepsTheStagedRecord) {
  const auto& uploads = Stub(UploadMenuTextureB);
  ListFileLoadIssued = 1;
  DiscLoader->finished_entry = 1;
  // The early -1 ends the list, so the text entry still standing at index 2 is not reached; if it
  // were, `stat128` would turn from 9 to 5.
  file->kinds[1] = -1;
  StagedTextRecord()->stat128 = 9;
  EXPECT_EQ(ScreenNLoadStep(), 1);
  EXPECT_TRUE(uploads.empty());
  EXPECT_EQ(StagedTextRecord()->stat128, 9);
  EXPECT_EQ(MenuScreenStep, 30);
}

TEST_F(GameTest, TheCloseStepWaitsForItsRequestThenKeepsTheTotalAndEndsTheScreen) {
  const auto& clears = Stub(PadClearRepeat);
  const auto& transitions = Stub(BeginScreenTask);
  const Ptr<ScreenNWorkRecord> work = New<ScreenNWorkRecord>();
  ScreenNWorkRecordPtr = work;
  SharedScreenRecordPointer = PlayerData;
  // The row picks where the total is kept: `ItemCostTotal` ends up in `halfwords[2]`.
  PlayerData[0]->class_file_row = 2;
  ItemCostTotal = 6;
  work->task_index = 3;
  MenuSlotTables->screen_tasks[3] = ScreenNFrame;
  MenuSlotTables->screen_post_tasks[3] = ScreenNCloseStep;

  ScreenNCloseStep(3);
  EXPECT_TRUE(clears.empty());
  EXPECT_EQ(ScreenNWorkRecordPtr.Load(), work);

  work->close_requested = 1;
  ScreenNCloseStep(3);
  EXPECT_EQ(PlayerData[0]->halfwords[2], 6);
  EXPECT_THAT(clears, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u),
                                  FieldsAre(1, 0, 0x10u), FieldsAre(1, 0, 0x40u)));
  EXPECT_EQ(ScreenNWorkRecordPtr.Load().address, 0u);
  // Both tasks leave the tables along with the work record, since a task still listed could be
  // called after the record's pointer is null.
  EXPECT_EQ(MenuSlotTables->screen_tasks[3].Load().pc, 0u);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[3].Load().pc, 0u);
  EXPECT_THAT(transitions, ElementsAre(FieldsAre(1)));
}

}  // namespace
}  // namespace lifted
