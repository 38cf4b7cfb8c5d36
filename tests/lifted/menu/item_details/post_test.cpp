// Screen P's close: the images and texts it left, the task tables and the way back to screen O.
#include <string>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs the close of screen P on a work record filled by hand and checks what it passes on. Each
// test plants image and text pointers, calls MenuScreenPPost, and reads the logs of the stubbed
// upload, commit and screen-start routines. The close acts only when finished is set; it then
// clears the work pointer and its task entries, so a second run must plant the record again.
class ScreenPPost : public GameTest {
 public:
  ScreenPPost() {
    ScreenPWorkPointer = work;
    work->task_index = 4;
    // Entry 4 of both tables is filled, matching task_index, so finding it empty later proves the
    // close cleared it.
    MenuSlotTables->screen_tasks[4] = MenuSlotRoutine(0x259000);
    MenuSlotTables->screen_post_tasks[4] = MenuSlotRoutine(MenuScreenPPost.pc);
    MenuWorkAreaTable[3] = Ptr<u8>(0x01000000);
    // Each texture number names its bank and entry: 0x10B is entry 11 of bank 0, and 0x30B is that
    // entry's palette.
    for (i32 e = 0; e < 24; ++e) {
      MenuTextureBankTable->bank0_textures[e] = 0x100 + e;
      MenuTextureBankTable->bank1_textures[e] = 0x200 + e;
      MenuTextureBankTable->bank0_palettes[e] = 0x300 + e;
    }
    uploads = &Stub(UploadMenuTexture);
    placed = &Stub(UploadMenuTextureB);
    commits = &Stub(CommitTextRecord);
    Stub(PadClearRepeat);
    begun = &Stub(BeginScreenTask, [](i32) { return 0; });
  }

  Ptr<ScreenPWork> work = New<ScreenPWork>();
  const Calls<Ptr<void>, u32, u32, i32, i32>* uploads;
  const Calls<Ptr<void>, u32, u32, i32, i32>* placed;
  const Calls<i32, Ptr<u8>>* commits;
  const Calls<i32>* begun;
};

TEST_F(ScreenPPost, NothingHappensUntilTheScreenAsksToClose) {
  // An image is waiting, yet with finished still 0 no stub may be called.
  work->image_slot_ptrs[0] = Ptr<void>(0x700000);
  MenuScreenPPost(4);
  EXPECT_TRUE(StubCallNames().empty());
  EXPECT_EQ(ScreenPWorkPointer.Load(), work);
}

TEST_F(ScreenPPost, TheImagesGoWhereTheirKindSaysAndTheScreenLeavesForScreenO) {
  work->finished = 1;
  work->list_index = 3;
  for (i32 i = 0; i < 8; ++i) work->image_slot_ptrs[i] = Ptr<void>(0x700000 + 0x100 * i);
  work->text_slot_ptrs[1] = Ptr<u8>(0x710000);  // without text 0 nothing is committed
  ExitSelector = 1;
  MenuScreenPPost(4);
  ASSERT_EQ(uploads->size(), 4u);
  EXPECT_THAT((*uploads)[3], FieldsAre(Ptr<void>(0x700300), 0u, 0u, 0, 0));
  ASSERT_EQ(placed->size(), 4u);  // the second four are of kind 4: texture slot 11
  EXPECT_THAT((*placed)[0], FieldsAre(Ptr<void>(0x700400), 0u, 1u, 0x10B, 0x30B));
  EXPECT_TRUE(commits->empty());
  EXPECT_EQ(work->text_slot_ptrs[1].Load().address, 0x710000u);
  for (i32 i = 0; i < 8; ++i) EXPECT_FALSE(work->image_slot_ptrs[i].Load()) << i;
  // 0x82000 past the start of work area 3, which was planted at 0x01000000.
  EXPECT_EQ(MenuScreenOWorkPointer.Load().address, 0x01082000u);
  EXPECT_FALSE(ScreenPWorkPointer.Load());
  EXPECT_FALSE(MenuSlotTables->screen_tasks[4].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[4].Load());
  EXPECT_THAT(*begun, ElementsAre(FieldsAre(1)));
}

TEST_F(ScreenPPost, OverTheLinkTheSecondPadsImagesUseTheOtherBlocks) {
  work->finished = 1;
  work->list_index = 2;
  work->image_slot_ptrs[3] = Ptr<void>(0x700300);
  work->image_slot_ptrs[4] = Ptr<void>(0x700400);
  work->text_slot_ptrs[0] = Ptr<u8>(0x710000);
  work->text_slot_ptrs[1] = Ptr<u8>(0x720000);
  MenuSecondPadMode = 2;
  ExitSelector = 3;
  MenuScreenPPost(4);
  // Empty slots are skipped, so two uploads remain. Image 3 goes by path 1 and image 4 by path 0,
  // both with 0x600 and 0x40.
  EXPECT_THAT(*uploads, ElementsAre(FieldsAre(Ptr<void>(0x700300), 0u, 1u, 0x600, 0x40),
                                    FieldsAre(Ptr<void>(0x700400), 0u, 0u, 0x600, 0x40)));
  EXPECT_THAT(*commits,
              ElementsAre(FieldsAre(2, Ptr<u8>(0x710000)), FieldsAre(3, Ptr<u8>(0x720000))));
  work->finished = 1;
  ScreenPWorkPointer = work;
  work->list_index = 8;
  work->image_slot_ptrs[0] = Ptr<void>(0x700000);
  MenuScreenPPost(4);
  // List 8 takes bank 1, entry 15, with palette 0; back() picks the newest call because the log
  // spans both closes.
  EXPECT_THAT(placed->back(), FieldsAre(Ptr<void>(0x700000), 0u, 1u, 0x200 + 15, 0));
}

}  // namespace
}  // namespace lifted
