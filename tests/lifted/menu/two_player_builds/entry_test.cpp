// Screen I's entry and its post task.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ScreenIEntry : public GameTest {
 public:
  ScreenIEntry() {
    MenuScreenIWorkPointer = work;
    // The labels are expected to take their texts from index 40 on, the place of this record.
    MenuTexts3300[40]->record = 26;
    PlantFloats(ScreenINumberLayout, {380.0, 250.0, 430.0, 560.0});
    StubPending();
    Stub(PadSetRepeat);
  }
  Ptr<MenuScreenIWork> work = NewBytes(0x840).As<MenuScreenIWork>();
};

TEST_F(ScreenIEntry, RegistersTheScreenAndFillsItsBlocks) {
  const auto& repeats = Stub(PadSetRepeat);
  // Tasks 0 to 2 are taken, so the screen has to land in task 3.
  for (i32 i = 0; i < 3; ++i) MenuSlotTables->screen_tasks[i] = MenuSlotRoutine(0x100000);
  work->close_request = 1;
  work->frame_counter = 9;
  PreviewLoadState->category = 5;
  MenuScreenStep = 3;
  MenuCursorTable[0] = 2;
  // The tallies hold the +1 results of sides 0 and 1, then their -1 results. 40000 does not fit a
  // signed halfword, so it shows that the count is read as unsigned.
  SideResultTallies[0] = 40000;
  SideResultTallies[1] = 2;
  SideResultTallies[2] = 3;
  SideResultTallies[3] = 4;

  EXPECT_EQ(MenuScreenIEntry(0), 1);

  EXPECT_EQ(MenuSlotTables->screen_tasks[3].Load().pc, MenuScreenITask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[3].Load().pc, MenuScreenIPostTask.pc);
  EXPECT_EQ(work->task_index, 3);
  EXPECT_EQ(work->frame_counter, 0);
  EXPECT_EQ(work->close_request, 0);
  EXPECT_EQ(PreviewLoadState->category, 0);
  EXPECT_EQ(MenuScreenStep, 0);
  EXPECT_EQ(MenuCursorTable[0], 0);
  const float tops[] = {72, 108, 144, 180};
  // Rows are 36 apart and 24 high, and row r has window 1 + r but label r: row 2 starts at 72 + 72
  // = 144 and ends at 168.
  for (i32 r = 0; r < 4; ++r) {
    EXPECT_EQ(HostFloat(work->windows[1 + r]->top), tops[r]);
    EXPECT_EQ(HostFloat(work->windows[1 + r]->bottom), tops[r] + 24);
    EXPECT_EQ(work->windows[1 + r]->highlight_group, 65 - 5 * r);
    EXPECT_EQ(work->windows[1 + r]->slot_request, 16 + r);
    EXPECT_EQ(work->labels[r]->text.Load().address, (&MenuTexts3300[40 + r]->text).address);
  }
  EXPECT_EQ(HostFloat(work->windows[9]->top_row_offset), 1.0f);
  EXPECT_EQ(HostFloat(work->windows[9]->bottom_row_offset), -1.0f);
  EXPECT_EQ(work->windows[10]->slot_request, 25);
  // The label and text indices do not run in step: label 8 takes text 46, not 48.
  EXPECT_EQ(work->labels[8]->text.Load().address, (&MenuTexts3300[46]->text).address);
  EXPECT_EQ(work->labels[9]->text.Load().address, (&MenuTexts3300[47]->text).address);
  // The box points into the profile itself, so the text is not a copy.
  EXPECT_EQ(work->text_boxes[1]->text.Load().address, (&PlayerProfiles[1]->unk010).address);
  EXPECT_EQ(work->text_boxes[1]->glyph_size, 24);
  // The numbers go side by side where the tallies go result by result, so they read tallies 0, 2,
  // 1 and 3.
  const u32 values[] = {40000, 3, 2, 4};  // +1 and -1 of side 0, then of side 1.
  for (i32 n = 0; n < 4; ++n) EXPECT_EQ(work->numbers[n]->value, values[n]) << n;
  EXPECT_EQ(HostFloat(work->numbers[3]->anchor), 560.0f);
  EXPECT_EQ(HostFloat(work->numbers[1]->y), 380.0f);
  EXPECT_EQ(work->list->slot_request, 410);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u),
                          FieldsAre(1, 0, 0x10u, 20u, 10u), FieldsAre(1, 0, 0x40u, 20u, 10u),
                          FieldsAre(0, 0, 0x20u, 20u, 10u), FieldsAre(0, 0, 0x80u, 20u, 10u),
                          FieldsAre(1, 0, 0x20u, 20u, 10u), FieldsAre(1, 0, 0x80u, 20u, 10u)));
}

// The first visit lays out the corner windows and starts the music; the visits count up to 2.
TEST_F(ScreenIEntry, TheVisitsDecideTheCornerWindowsAndTheMusic) {
  // A visit byte of 0 brings the corner windows and the music. The mark of -1 also needs the
  // entered byte to be 0, which the last case tells apart. The byte goes from 0 to 1 and from 1 to
  // 2, and stays at 2.
  struct Case {
    u8 visits, entered;
    bool corners, music, marked;
    u8 visits_after;
  };
  for (const Case c : {Case{0, 0, true, true, true, 1}, Case{1, 1, false, false, false, 2},
                       Case{2, 1, false, false, false, 2}, Case{0, 1, true, true, false, 1}}) {
    SCOPED_TRACE(testing::Message() << int(c.visits) << " " << int(c.entered));
    // Frees the task that the case before took, so that each case opens the screen afresh.
    for (i32 i = 0; i < kScreenTasks; ++i) RemoveScreenTasks(i);
    const auto& music = Stub(PlayBgmTrack);
    MenuScreenStates->unk09[4] = c.visits;
    MenuScreenStates->screen_i_entered = c.entered;
    ScreenIUnk4D99E8 = 7;
    // A value the layout does not use: 99 stays if the corner windows are skipped and becomes 5 if
    // they are laid out.
    work->corner_windows[1]->slot_request = 99;
    MenuScreenIEntry(0);
    // The work block keeps the count from before this visit was added.
    EXPECT_EQ(work->visit_count, c.visits);
    EXPECT_EQ(work->corner_windows[1]->slot_request, c.corners ? 5 : 99);
    EXPECT_EQ(music.size(), c.music ? 1u : 0u);
    EXPECT_EQ(ScreenIUnk4D99E8, c.marked ? -1 : 7);
    EXPECT_EQ(MenuScreenStates->unk09[4], c.visits_after);
    EXPECT_EQ(MenuScreenStates->screen_i_entered, 1);
  }
}

TEST_F(ScreenIEntry, WithEveryScreenTaskTakenTheScreenDoesNotOpen) {
  for (i32 i = 0; i < kScreenTasks; ++i)
    MenuSlotTables->screen_tasks[i] = MenuSlotRoutine(0x100000);
  // The word in front of the post tasks, which a failed search used as index -1 would overwrite.
  const Ptr<u32> before = Ptr<u32>((&MenuSlotTables->screen_post_tasks).address) - 1;
  *before = 0x1234;
  work->task_index = 6;
  MenuScreenIEntry(0);
  EXPECT_EQ(*before, 0x1234u);
  EXPECT_EQ(work->task_index, 6);
}

TEST_F(ScreenIEntry, ThePostTaskEndsTheScreenOnceItAsks) {
  const auto& cleared = Stub(PadClearRepeat);
  work->task_index = 1;
  MenuSlotTables->screen_tasks[1] = MenuSlotRoutine(MenuScreenITask.pc);
  MenuSlotTables->screen_post_tasks[1] = MenuSlotRoutine(MenuScreenIPostTask.pc);
  // Without a close request the call must leave the repeats alone.
  MenuScreenIPostTask(1);
  EXPECT_TRUE(cleared.empty());
  work->close_request = 1;
  MenuScreenIPostTask(1);
  // The same eight pairs of pad and mask that the entry set, here one pad after the other.
  EXPECT_THAT(cleared,
              ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u), FieldsAre(0, 0, 0x20u),
                          FieldsAre(0, 0, 0x80u), FieldsAre(1, 0, 0x10u), FieldsAre(1, 0, 0x40u),
                          FieldsAre(1, 0, 0x20u), FieldsAre(1, 0, 0x80u)));
  EXPECT_FALSE(MenuSlotTables->screen_tasks[1].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[1].Load());
}

}  // namespace
}  // namespace lifted
