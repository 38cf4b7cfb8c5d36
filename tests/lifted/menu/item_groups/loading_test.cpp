// The item page's loading steps on made-up containers, and its close task.
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs the loading steps and the close task on a real work block, with MemoryCopy left real so
// that the buffers can be checked. Disc loads and uploads are only recorded: a test puts the
// file's bytes in place beforehand and reports the end of a load by setting
// DiscLoader->finished_entry.
class Loading : public GameTest {
 public:
  Loading() {
    ScreenQItemWorkPtr = work;
    StubAllBut(StartItemFileLoad, ApplyItemFile, GroupDataLoadStep, ScreenQCloseTask,
               FindByteInList, MemoryCopy, MemoryFill);
    loads = &Stub(LoadDiscFile);
    uploads = &Stub(UploadMenuTexture);
    banked = &Stub(UploadMenuTextureB);
    SharedScreenRecordPointer = New<PlayerDataRecord>();
    SharedScreenRecordPointer.Load()->class_file_row = 1;
    CurrentClassFileRow = New<i32>(16);
  }

  // A container whose entries have the given kinds, each of `bytes` bytes holding its index.
  Ptr<ItemContainer> Container(std::vector<u8> kinds, i32 bytes = 16) {
    // A header of 0x100 bytes, then places of 0x40 bytes for the entries.
    const Ptr<u8> file = NewBytes(0x100 + 10 * 0x40).As<u8>();
    // The header has ten kind bytes from byte 6 on but only eight sizes and offsets. Kinds not
    // given are filled with 0xFF, which is neither an image (1) nor a text (3).
    for (i32 k = 0; k < 10; ++k) file[6 + k] = k < static_cast<i32>(kinds.size()) ? kinds[k] : 0xFF;
    const Ptr<ItemContainer> container = file.As<ItemContainer>();
    for (i32 k = 0; k < 8; ++k) {
      container->sizes[k] = bytes;
      container->offsets[k] = 0x100 + 0x40 * k;
      // The index as first byte shows which entry a copied buffer came from.
      file[0x100 + 0x40 * k] = static_cast<u8>(k);
    }
    return container;
  }

  // The words form rows of 15, one for each class_file_row. The row is fixed at 1 to match the
  // constructor; a test that changes class_file_row would have to change it here too. A value of
  // -1 means that the group has nothing to load.
  void SetPresence(i32 group, i32 value) {
    SharedScreenRecordPointer.Load().As<u8>().As<i32>(0x8000)[15 * 1 + group] = value;
  }

  Ptr<ScreenQItemWork> work = NewBytes(0xD3540).As<ScreenQItemWork>();
  const Calls<i32, Ptr<void>, u32, i32>* loads = nullptr;
  const Calls<Ptr<void>, u32, u32, i32, i32>* uploads = nullptr;
  const Calls<Ptr<void>, u32, u32, i32, i32>* banked = nullptr;
};

TEST_F(Loading, TheItemFileOfTheCursorsItemIsLoadedAndItsImagesAndTextApplied) {
  work->category = 5;
  SelectedItemIndex = 3;
  FileNumberBases[5] = 2000;
  // Entries 0, 2, 4, 5 and 6 are images and entry 3 is the text. The fifth image, entry 6, has no
  // place left and must not be uploaded.
  const Ptr<ItemContainer> file = Container({1, 0, 1, 3, 1, 1, 1});
  DialogBufferEntryA = file.As<DialogBufferEntry>();
  EXPECT_EQ(StartItemFileLoad(), 1);
  EXPECT_EQ(MenuScreenStep, 1);
  // File 2003 is the group's base of 2000 plus the selected item 3, read straight into the buffer
  // of DialogBufferEntryA.
  EXPECT_THAT(*loads, ElementsAre(FieldsAre(2003, file.As<void>(), 0u, 0)));
  // Made-up values, so that the uploads below can only match if they took their places from entry
  // 12 of the bank table.
  MenuTextureBankTable->bank0_textures[12] = 0x111;
  MenuTextureBankTable->bank0_palettes[12] = 0x222;
  const auto& staged = Stub(StageTextRecord);
  ApplyItemFile();
  ASSERT_EQ(banked->size(), 4u);  // The first four images of group 5 take the bank's places.
  const i32 images[] = {0, 2, 4, 5};
  for (i32 n = 0; n < 4; ++n) {
    EXPECT_THAT((*banked)[n], FieldsAre(Ptr<void>(file.address + 0x100 + 0x40 * images[n]), 0u, 1u,
                                        0x111, 0x222));
  }
  // The text is entry 3, at 0x100 + 0x40 * 3 = 0x1C0, and it is staged under the group's number.
  EXPECT_THAT(staged, ElementsAre(FieldsAre(5, file.As<u8>() + 0x1C0)));
  EXPECT_EQ(DialogBufferEntryB.Load().address, file.address);
  // Group 2 uploads directly, and a file without a text entry stages none.
  work->category = 2;
  DialogBufferEntryA = Container({1, 0xFF}).As<DialogBufferEntry>();
  ApplyItemFile();
  EXPECT_EQ(uploads->size(), 1u);
  EXPECT_EQ(staged.size(), 1u);
}

// Past the eighth entry there is no size or place: the game read the header's words there.
TEST_F(Loading, AnEntryPastTheEighthIsNotUsed) {
  work->category = 1;
  // Eight empty entries push the image and the text to entries 8 and 9, which have kinds but
  // neither size nor offset.
  DialogBufferEntryA = Container({0, 0, 0, 0, 0, 0, 0, 0, 1, 3}).As<DialogBufferEntry>();
  const auto& staged = Stub(StageTextRecord);
  ApplyItemFile();
  EXPECT_THAT(*uploads, IsEmpty());
  EXPECT_THAT(staged, IsEmpty());
}

TEST_F(Loading, GroupTenLoadsItselfAndGroupElevenIntoTheTwoHalves) {
  work->category = 10;
  work->load_group = 10;
  SetPresence(10, 0);
  SetPresence(11, 0);
  CurrentClassFileRow.Load()[10] = 2;
  CurrentClassFileRow.Load()[11] = -1;
  FileNumberBases[10] = 500;
  const Ptr<ItemContainer> file = Container({1, 1, 3});
  MenuScreenStep = 2;
  DiscLoader->finished_entry = 0;
  GroupDataLoadStep(file.As<u8>());
  // Base 500 plus the group's item 2. The presence word of 0 set above lets the load go ahead.
  EXPECT_THAT(*loads, ElementsAre(FieldsAre(502, file.As<void>(), 0u, 0)));
  EXPECT_EQ(GroupLoadPending, 1);
  GroupDataLoadStep(file.As<u8>());  // Still loading: nothing new.
  EXPECT_EQ(loads->size(), 1u);
  // finished_entry was 0 until now, which kept the call above waiting. File 502 is reported as
  // done with 503.
  DiscLoader->finished_entry = 503;
  GroupDataLoadStep(file.As<u8>());
  // The image places are split in halves: 0 to 3 for group 10 and 4 to 7 for group 11. The file
  // has two images, so place 2 stays null, and the text buffer begins with 2, the index of the
  // text entry.
  EXPECT_EQ(work->group_images[0].Load(), work->image_buffers[0][0]);
  EXPECT_EQ(work->image_buffers[0][1][0], 1);
  EXPECT_EQ(work->group_images[2].Load().address, 0u);
  EXPECT_EQ(work->group_texts[0].Load(), work->text_buffers[0]);
  EXPECT_EQ(work->text_buffers[0][0], 2);
  EXPECT_EQ(GroupLoadPending, 0);
  EXPECT_EQ(MenuScreenStep, 2);  // Group 11 follows.
  GroupDataLoadStep(file.As<u8>());
  // With -1 as its item the group still loads a file, 3790, instead of a number worked out from
  // its base.
  EXPECT_EQ(std::get<0>(loads->back()), 3790);  // Group 11 names no item.
  GroupDataLoadStep(file.As<u8>());
  EXPECT_EQ(work->group_images[4].Load(), work->image_buffers[1][0]);
  EXPECT_EQ(MenuScreenStep, 30);
}

TEST_F(Loading, AGroupWithNothingForTheSlotEndsThePhaseWithoutALoad) {
  work->category = 3;
  work->load_group = 3;
  SetPresence(3, -1);
  GroupDataLoadStep(Container({1}).As<u8>());
  EXPECT_THAT(*loads, IsEmpty());
  // The load counts as finished although no file was asked for; otherwise the page would wait for
  // ever.
  EXPECT_EQ(work->load_step, 1);
  EXPECT_EQ(MenuScreenStep, 30);
}

// The copies are sized by the file: the game wrote past its buffers for a larger entry.
TEST_F(Loading, AnEntryLargerThanItsBufferIsCutToIt) {
  work->category = 3;
  work->load_group = 3;
  SetPresence(3, 0);
  // Replaces the real copy, so that only the sizes asked for are looked at and no bytes move.
  const auto& copies = Stub(MemoryCopy);
  const Ptr<ItemContainer> file = Container({1, 3});
  file->sizes[0] = 0x20000;
  // As an unsigned size, -1 is larger than any buffer and is cut to 0x8000. A signed comparison
  // would take it for a small size and let it through.
  file->sizes[1] = -1;
  DiscLoader->finished_entry = 1;
  GroupDataLoadStep(file.As<u8>());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(std::get<2>(copies[0]), 0x18000u);
  EXPECT_EQ(std::get<2>(copies[1]), 0x8000u);
}

TEST_F(Loading, TheCloseTaskPutsBackWhatTheGroupStepsKeptAndRemovesThePage) {
  const auto& images = Stub(SendMenuImageToGs);
  const auto& commits = Stub(CommitTextRecord);
  const auto& clears = Stub(PadClearRepeat);
  work->task = 6;
  MenuSlotTables->screen_tasks[6] = MenuSlotRoutine(0x262038);
  work->category = 2;
  // With closing still 0 the task must do nothing; the real close follows once the flag is set.
  ScreenQCloseTask(6);
  EXPECT_THAT(images, IsEmpty());
  work->closing = 1;
  for (i32 i = 0; i < 8; ++i) work->group_images[i] = Ptr<u8>(0x1A00000 + 0x100 * i);
  // Only the second text place is filled, so the one commit expected below is group 3's. The empty
  // first place commits nothing.
  work->group_texts[1] = Ptr<u8>(0x1B00000);
  SetPresence(2, 0);
  ScreenQCloseTask(6);
  EXPECT_THAT(
      images,
      ElementsAre(FieldsAre(Ptr<void>(SharedScreenRecordPointer.Load().address + 0x8DF0 + 0x300))));
  ASSERT_EQ(uploads->size(), 8u);  // Groups 2 and 3.
  // The third word of an upload differs by place: 1 for the fourth image of group 2, but 0 for the
  // fourth of group 3.
  EXPECT_EQ(std::get<2>((*uploads)[2]), 0u);
  EXPECT_EQ(std::get<2>((*uploads)[3]), 1u);
  EXPECT_EQ(std::get<2>((*uploads)[7]), 0u);
  EXPECT_THAT(commits, ElementsAre(FieldsAre(3, Ptr<u8>(0x1B00000))));
  for (i32 i = 0; i < 8; ++i) EXPECT_EQ(work->group_images[i].Load().address, 0u);
  EXPECT_EQ(work->group_texts[1].Load().address, 0u);
  // Takes back the key repeat of up (0x10) and down (0x40) on the first pad.
  EXPECT_THAT(clears, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u)));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[6].Load());
  // Group 4 takes the bank's places; group 5's images are only dropped; group 14 keeps its slots.
  work->category = 4;
  work->group_images[0] = Ptr<u8>(0x1A00000);
  // Place 4 belongs to the second half. The upload count stays at 8, so this image went nowhere.
  work->group_images[4] = Ptr<u8>(0x1A00100);
  ScreenQCloseTask(6);
  EXPECT_EQ(banked->size(), 1u);
  EXPECT_EQ(uploads->size(), 8u);
  work->category = 14;
  work->group_images[0] = Ptr<u8>(0x1A00000);
  ScreenQCloseTask(6);
  EXPECT_EQ(work->group_images[0].Load().address, 0x1A00000u);
}

}  // namespace
}  // namespace lifted
