// The start of screen I's build menu.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Opens the build menu through F_002390E8, with the routines around it stubbed, and checks what
// one call leaves behind. The call needs a free screen task; it registers the menu's task and post
// task there, resets the work block and the load state, gives empty part slots an item from two
// flag tables, lays out windows, labels and list, and sets the pad repeats. The tests plant stale
// values beforehand, so that a missed reset shows.
class BuildMenuStart : public GameTest {
 public:
  BuildMenuStart() {
    ScreenIWorkPointer = work;
    SharedScreenRecordPointer = PlayerData[0];
    ItemFlagTable1 = NewBytes(1024).As<u8>();
    ItemFlagTable2 = NewBytes(1024).As<u8>();
    // Category 1 holds an item in all three builds, so no part is searched for unless a test
    // empties one.
    for (i32 k = 0; k < 3; ++k) PlayerData[0]->class_file_rows[k][1] = 9;
    StubAllBut(F_002390E8, FindFreeScreenTask);
  }
  const Ptr<ScreenIWork> work = New<ScreenIWork>();
};

TEST_F(BuildMenuStart, RegistersTheMenuResetsItsStateAndFillsItsBlocks) {
  const auto& repeats = Stub(PadSetRepeat);
  // The row labels take their texts from the index returned here, so 30 to 34.
  Stub(FindTable3300Record, [](i64) { return 30; });
  // Task 0 is taken, so the menu has to land in task 1.
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x100000);
  // The old byte has to reach the work block before it is overwritten with 1, and 6 tells the two
  // apart.
  MenuScreenStates->unk09[2] = 6;
  work->frame_counter = 9;
  work->handed_over = 1;
  PreviewLoadState->category = 4;
  MenuScreenStep = 14;
  LowCategoryBlockIndex = 3;
  F_002390E8(4);

  EXPECT_EQ(MenuSlotTables->screen_tasks[1].Load().pc, F_002396D0.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[1].Load().pc, F_0023A720.pc);
  EXPECT_EQ(work->task_index, 1);
  EXPECT_EQ(work->frame_counter, 0);
  EXPECT_EQ(work->handed_over, 0);
  EXPECT_EQ(work->model_shown, 1);
  EXPECT_EQ(work->saved_state_byte, 6);
  EXPECT_EQ(MenuScreenStates->unk09[2], 1);
  EXPECT_EQ(MenuScreenStates->unk09[3], 1);
  EXPECT_EQ(MenuUnk4685CC, 4);
  EXPECT_EQ(MenuCursorTable[0], 4);
  EXPECT_EQ(PreviewLoadState->category, 0);
  EXPECT_EQ(MenuScreenStep, 0);
  EXPECT_EQ(LowCategoryBlockIndex, 0);
  const float tops[] = {56, 88, 120, 152, 184};
  for (i32 r = 0; r < 5; ++r) {
    SCOPED_TRACE(r);
    // Window 0 is not a row, so row r has window and label 1 + r. Rows are 32 apart: row 2 starts
    // at 56 + 64 = 120, ends at 144 and has its label at 61 + 64 = 125.
    const Ptr<MenuWindowParams> row = work->windows + (1 + r);
    EXPECT_EQ(HostFloat(row->top), tops[r]);
    EXPECT_EQ(HostFloat(row->bottom), tops[r] + 24);
    EXPECT_EQ(HostFloat(row->opening_frames), 7.0f);
    EXPECT_EQ(row->highlight_group, 35 - 5 * r);
    EXPECT_EQ(row->slot_request, 16 + r);
    EXPECT_EQ(row->item_word, r);
    EXPECT_EQ(row->extra, 0);
    const Ptr<MenuLabelParams> label = work->labels + (1 + r);
    EXPECT_EQ(HostFloat(label->y), 61.0f + 32.0f * float(r));
    EXPECT_EQ(label->slot_request, 50 + r);
    EXPECT_EQ(label->text.Load().address, (&MenuTexts3300[30 + r]->text).address);
  }
  EXPECT_EQ(HostFloat(work->windows[0]->right), 318.0f);
  EXPECT_EQ(work->windows[0]->extra, 0xFF);
  EXPECT_EQ(work->windows[6]->slot_request, 21);
  EXPECT_EQ(HostFloat(work->windows[6]->top), 408.0f);
  EXPECT_EQ(work->list->count, 5);
  EXPECT_EQ(HostFloat(work->list->top), 52.0f);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(1, 0, 0x10u, 20u, 10u), FieldsAre(1, 0, 0x40u, 20u, 10u)));
}

TEST_F(BuildMenuStart, AnEmptyPartSlotTakesAFlaggedItemMovingOneFromTheSecondTableIfNeeded) {
  const Ptr<PlayerDataRecord> builds = PlayerData[0];
  // An item found by the first search leaves both tables as they are. One found only by the second
  // is moved over: its byte goes from 0 to 1 in the first table and from 5 to 4 in the second.
  // With neither, the part stays -1.
  struct Case {
    i32 first, second;  // what each search finds
    i32 part;
    u8 first_flag, second_flag;
  };
  for (const Case c : {Case{6, 2, 6, 0, 5}, Case{-1, 2, 2, 1, 4}, Case{-1, -1, -1, 0, 5}}) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
    for (i32 i = 0; i < 1024; ++i) ItemFlagTable1.Load()[i] = 0, ItemFlagTable2.Load()[i] = 5;
    builds->class_file_rows[1][1] = -1;
    builds->class_file_rows[1][14] = 7;
    builds->halfwords[1] = 7;
    // Captures by value, so the stub does not depend on a loop variable that ends with its turn.
    Stub(FindFlaggedItemA, [=](i32, i32) { return c.first; });
    Stub(FindFlaggedItemB, [=](i32, i32) { return c.second; });
    for (i32 t = 0; t < 10; ++t) RemoveScreenTasks(t);
    F_002390E8(0);
    EXPECT_EQ(builds->class_file_rows[1][1], c.part);
    EXPECT_EQ(builds->class_file_rows[1][14], 0);
    EXPECT_EQ(builds->halfwords[1], 0);
    EXPECT_EQ(builds->class_file_rows[0][1], 9);  // Not empty: left alone.
    EXPECT_EQ(builds->class_file_rows[0][14], 0);
    // The group starts at byte 64, so part 6 is byte 70. Where nothing was found, byte 66 is
    // watched to show that no count moved.
    const i32 at = 64 + (c.part < 0 ? 2 : c.part);
    EXPECT_EQ(ItemFlagTable1.Load()[at], c.first_flag);
    EXPECT_EQ(ItemFlagTable2.Load()[at], c.second_flag);
    EXPECT_EQ(ItemFlagTable1.Load()[63], 0);  // The byte in front of the group.
    EXPECT_EQ(ItemFlagTable2.Load()[63], 5);
  }
}

TEST_F(BuildMenuStart, WithEveryScreenTaskTakenTheMenuDoesNotOpen) {
  const auto& repeats = Stub(PadSetRepeat);
  for (i32 t = 0; t < 10; ++t) MenuSlotTables->screen_tasks[t] = MenuSlotRoutine(0x100000);
  // The word that index -1 of the post tasks would hit. It changes if a failed search is used as
  // an index.
  const Ptr<u32> before = Ptr<u32>((&MenuSlotTables->screen_post_tasks).address) - 1;
  *before = 0x1234;
  work->task_index = 7;
  F_002390E8(0);
  EXPECT_EQ(*before, 0x1234u);
  EXPECT_EQ(work->task_index, 7);
  EXPECT_TRUE(repeats.empty());
}

}  // namespace
}  // namespace lifted
