// Screen Q's list page: its blocks, the opening schedule, confirm with its refusals, the moves
// with their scrolls and wraps, cancel, and the hand-overs, driven by scripted presses.
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Event bits of the first pad's word. Tests also press two at once to see which one the page
// takes: up wins over down, and cross wins over circle.
inline constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;
// Entries 1 to 12 of the open step table, one for each row place on screen. Entry k shows item
// ScreenQListFirstVisible + k - 1, so the item behind a step depends on the scroll.
inline constexpr u32 kRowSteps[12] = {0x25ECC0, 0x25ED6C, 0x25EE1C, 0x25EECC, 0x25EF7C, 0x25F02C,
                                      0x25F0DC, 0x25F18C, 0x25F23C, 0x25F2EC, 0x25F3D8, 0x25F488};

// Runs the page's entry, logic, post task and item count for real and stubs the other routines.
// The call records gather from construction on, so a test that counts calls must allow for those
// made while the page opened.
class ListPage : public GameTest {
 public:
  // The lookup stubs return distinct record numbers, so that an expected text address tells which
  // lookup it came from: 100 for key 20, 10 for other keys, 50 in table 3302. The free task is 2
  // and the free late call is 1, which is why the tests look at screen_tasks[2] and late[1].
  ListPage() {
    ScreenQListWorkPtr = work.As<u8>();
    StubAllBut(MenuScreenQListEntry, MenuScreenQListLogic, MenuScreenQListPost, CountGroupItems);
    Stub(FindFreeScreenTask, [] { return 2; });
    Stub(FindTable3300Record, [](i64 key) { return key == 20 ? 100 : 10; });
    Stub(FindTable3302Record, [](i64) { return 50; });
    Stub(FindFreeLateCall, [] { return 1; });
    sounds = &Stub(PlaySoundEffect);
    windows = &Stub(CreateMenuWindow);
    labels = &Stub(CreateMenuLabel);
    // The call record keeps only the pointer to the arguments, so the stub reads the text and the
    // choice's place at the moment of the call, before a later dialog can change them.
    dialogs = &Stub(OpenChoiceDialog, [this](Ptr<ChoiceDialogArgs> args) {
      const Ptr<ChoiceDialogLayout> layout = args.As<ChoiceDialogLayout>();
      dialog_texts.push_back(layout->text.Load().address);
      dialog_choice_x.push_back(layout->first_choice_x);
    });
    shifts = &Stub(ShiftMenuWindow);
    // Sixteen groups of 64 one-byte flags in each table: entry i of group g stands at 64 * g + i.
    ItemFlagTable0 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable1 = NewBytes(16 * 64).As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).As<u8>();
    ScreenQOpenStepTable[0] = 0x25ECB0;
    for (i32 k = 0; k < 12; ++k) ScreenQOpenStepTable[1 + k] = kRowSteps[k];
    ScreenQOpenStepTable[13] = 0x25F544;
    ScreenQListLastVisible = 11;
  }

  // The callers set the scroll and MenuCursorTable before this, as the entry reads the selected
  // row from there.
  void Enter(i32 mode) { MenuScreenQListEntry(mode); }

  // The list page's logic and post task alone, the events as the first pad's word.
  void Frame(u64 events = 0) {
    // Written anew on each call, so a press lasts one frame unless the test passes it again.
    MenuInputBlock[0]->all = events;
    MenuScreenQListLogic(2);
    MenuScreenQListPost(2);
  }

  // Enters and runs the opening until the list takes input.
  void Open(i32 mode) {
    Enter(mode);
    // Frames 0 to 45. Frame 45 is the one that sets MenuInputPhase to 2, so one frame fewer would
    // leave the next press ignored.
    for (i32 i = 0; i < 46; ++i) Frame();
  }

  // Frames until a move's animation has ended.
  void Settle() {
    // The limit of ten frames keeps a move that never ends from hanging the test. If the phase is
    // 2 already, no frame runs.
    for (i32 i = 0; i < 10 && MenuInputPhase != 2; ++i) Frame();
  }

  Ptr<ScreenQListWork> work = New<ScreenQListWork>();
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<Ptr<MenuWindowParams>>* windows = nullptr;
  const Calls<Ptr<MenuLabelParams>>* labels = nullptr;
  const Calls<Ptr<ChoiceDialogArgs>>* dialogs = nullptr;
  const Calls<i32, i32, F32>* shifts = nullptr;
  std::vector<u32> dialog_texts;
  std::vector<F32> dialog_choice_x;
};

TEST_F(ListPage, TheEntryFillsTheRowsTwentyEightApartAndTheBlendsKeepTheirHighBits) {
  work->sprites[0]->blend = 0x1234560090ABCDEFull;  // Its FIX byte is written 0.
  MenuCursorTable[0] = 4;
  Enter(1);
  EXPECT_EQ(work->mode, 1);
  EXPECT_EQ(work->selected, 4);
  EXPECT_EQ(MenuSlotTables->screen_tasks[2].Load().pc, 0x25EC20u);
  // Rows start at 56 and stand 28 apart: 56 + 28 * 13 = 420, with the bottom 24 lower and the
  // label 5 below the top.
  EXPECT_EQ(work->rows[13]->top, GuestFloat(420));
  EXPECT_EQ(work->rows[13]->bottom, GuestFloat(444));
  EXPECT_EQ(work->rows[13]->slot_request, 29);
  EXPECT_EQ(work->rows[13]->item_word, 13);
  EXPECT_EQ(work->labels[13]->y, GuestFloat(425));
  // Text records are 44 bytes long, and 113 is the stubbed lookup's 100 plus item 13. The corner
  // label's 13 below is the other lookup's 10 plus 3.
  EXPECT_EQ(work->labels[13]->text.Load().address, 0x46F154u + 44 * 113);
  EXPECT_EQ(work->labels[13]->slot_request, 143);
  EXPECT_EQ(work->corner_labels[1]->text.Load().address, 0x46F154u + 44 * 13);
  // Of the planted value only the low byte differs, 0xEF having become 0x44. A write of the whole
  // word would lose the bits above it.
  EXPECT_EQ(work->sprites[0]->blend, 0x1234560090ABCD44ull);
  EXPECT_EQ(work->cursors[1]->cursor_kind, 1);
  EXPECT_EQ(work->list->count, 12);
  EXPECT_EQ(work->list->group, 1);
}

TEST_F(ListPage, TheOpeningStepsPlaceTheRowsForTheScrollAndTheListOpensAtFrame45) {
  ScreenQListFirstVisible = 2;
  ScreenQListLastVisible = 13;
  const auto& follows = Stub(SetWindowsHighlightFollow);
  Enter(0);
  std::vector<i32> phases;
  for (i32 f = 0; f <= 45; ++f) {
    Frame();
    phases.push_back(MenuInputPhase);
  }
  // The header, twelve rows and the bottom bar. The two items scrolled out of view get no window.
  ASSERT_EQ(windows->size(), 14u);
  EXPECT_EQ(std::get<0>((*windows)[1]), work->rows + 2);  // Row step 1 shows item 2.
  EXPECT_EQ(work->rows[2]->top, GuestFloat(56));          // Moved up by two rows.
  EXPECT_EQ(work->labels[2]->y, GuestFloat(61));
  EXPECT_EQ(std::get<0>((*windows)[13]), &work->bottom_window);
  // Window slots are 16 plus the item, so the shown items 2 to 13 hold slots 18 to 29.
  EXPECT_THAT(follows, ElementsAre(FieldsAre(18, 29)));
  EXPECT_EQ(phases[20], 1);
  EXPECT_EQ(phases[21], 0);
  EXPECT_EQ(phases[45], 2);
}

TEST_F(ListPage, AStepWordOutsideThePageGoesOnThereAndEndsTheFrame) {
  constexpr u32 kElsewhere = 0x100400;
  // Entry 5 comes due on frame 20, the frame that also sets the input phase to 1. That lets one
  // frame show both that the foreign step ran and that the page's own work after it was skipped.
  ScreenQOpenStepTable[5] = kElsewhere;
  const auto& elsewhere = Stub(Fn<void(i32)>(kElsewhere));
  Enter(0);
  for (i32 f = 0; f < 20; ++f) Frame();
  ASSERT_EQ(work->frames, 20u);
  // Cleared so that a write of 1 by frame 20 would show.
  MenuInputPhase = 0;
  const size_t made = windows->size();
  Frame();
  EXPECT_EQ(elsewhere.size(), 1u);
  // Neither frame 20's input state nor the frame count of the page's tail.
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(work->frames, 20u);
  EXPECT_EQ(windows->size(), made);
}

TEST_F(ListPage, AConfirmedGroupWithItemsLeavesForTheItemPageTwentyFramesLater) {
  Open(0);
  MenuScreenStates->unk18[1] = 0;
  // One flag is enough for the group to count as filled. The row number is not always the group:
  // row 11 reads group 12, while row 3 in the next test reads group 3.
  ItemFlagTable0.Load()[64 * 12 + 5] = 1;  // Row 11 is group 12.
  MenuCursorTable[0] = 11;
  MenuCursorTable[1] = 9;
  Frame(kCross);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1002, 127)));
  EXPECT_EQ(MenuLeaveRequest, 1);
  // The confirming frame and these 18 make 19 frames without a hand-over; the twentieth queues the
  // item page and frees the task.
  for (i32 i = 0; i < 18; ++i) Frame();
  EXPECT_FALSE(MenuSlotTables->late[1].Load());
  Frame();
  EXPECT_EQ(MenuSlotTables->late[1].Load().pc, 0x260448u);
  EXPECT_EQ(MenuCallArguments->late[1]->first, 11);
  EXPECT_EQ(MenuCallArguments->late[1]->second, 0);
  EXPECT_EQ(MenuScreenStates->unk18[3], 9);
  EXPECT_EQ(MenuUnk4685C4, 2);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[2].Load());
}

TEST_F(ListPage, AnEmptyGroupOrASingleItemInModeOneOpensADialogInstead) {
  Open(1);
  MenuCursorTable[0] = 3;
  work->selected = 3;
  // The flag is in table 0 alone, which adds nothing in mode 1, so the press meets an empty group.
  ItemFlagTable0.Load()[64 * 3] = 1;  // Table 2 does not count in mode 1.
  Frame(kCross);
  ASSERT_EQ(dialogs->size(), 1u);
  // Record 54 is the stubbed 50 plus 4, and the refusal below uses 50 plus 5. Records are 76 bytes
  // long with the text 4 bytes in.
  EXPECT_EQ(dialog_texts.back(), 0x474950u + 76 * 54 + 4);
  EXPECT_EQ(dialog_choice_x.back(), GuestFloat(220));
  EXPECT_EQ(MenuLeaveRequest, 0);
  // One item, and the first profile's word is negative: refused with the message.
  ItemFlagTable2.Load()[64 * 3 + 63] = 0xFF;
  PlayerProfiles[0].As<i32>()[0] = -1;
  Frame(kCross);
  ASSERT_EQ(dialogs->size(), 2u);
  EXPECT_EQ(dialog_texts.back(), 0x474950u + 76 * 55 + 4);
  EXPECT_EQ(dialog_choice_x.back(), GuestFloat(0));
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1017, 127), FieldsAre(1017, 127)));
  // With the dialog up nothing is taken.
  MenuDialogOpen = 1;
  Frame(kCross);
  Frame(kCircle);
  EXPECT_EQ(dialogs->size(), 2u);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

TEST_F(ListPage, MovesScrollAndWrapAndLockInputForSevenFrames) {
  Open(0);
  // Down from 11 passes the last row: the rows slide up by one.
  work->selected = 11;
  // Slot 1 holds the cursor's place among the twelve shown rows, and slot 11 is the bottom one. It
  // decides whether a move scrolls the list.
  MenuCursorTable[1] = 11;
  const auto& destroyed = Stub(DestroyWindows);
  const auto& closed = Stub(CloseMenuLabel);
  Frame(kDown | kUp);  // Up alone is taken: 11 to 10.
  EXPECT_EQ(work->selected, 10);
  Settle();
  i32 frames = 0;
  Frame(kDown);
  ++frames;
  Frame(kDown);  // Locked: ignored.
  ++frames;
  while (MenuInputPhase != 2 && frames < 20) {
    Frame();
    ++frames;
  }
  // Counted from the press itself. The selection below is 11 and not 12, so the second press was
  // dropped rather than kept for later.
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(work->selected, 11);
  Frame(kDown);
  EXPECT_EQ(work->selected, 12);
  EXPECT_EQ(ScreenQListFirstVisible, 1);
  EXPECT_EQ(ScreenQListLastVisible, 12);
  // Item 12 takes the bottom place, 56 + 28 * 11 = 364, and its label stands 6 below that. Item 0
  // gives up window slot 16 and label slot 130.
  EXPECT_EQ(work->rows[12]->top, GuestFloat(364));
  EXPECT_EQ(work->labels[12]->y, GuestFloat(370));
  EXPECT_THAT(destroyed, ElementsAre(FieldsAre(16, 16)));
  EXPECT_THAT(closed, ElementsAre(FieldsAre(130)));
  Settle();
  // Items 1 to 11 moved 28 up, two pixels a step.
  i32 moved = 0;
  for (const auto& [id, direction, amount] : *shifts) {
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(amount, GuestFloat(2));
    if (id == 17) ++moved;
  }
  // Fourteen steps of 2 make the 28 of one row. The total below also shows that the two moves
  // without a scroll shifted nothing.
  EXPECT_EQ(moved, 14);
  EXPECT_EQ(shifts->size(), 14u * 11);
  // Up from 0 wraps to 13: the rows slide two rows up.
  work->selected = 0;
  ScreenQListFirstVisible = 0;
  ScreenQListLastVisible = 11;
  Frame(kUp);
  EXPECT_EQ(work->selected, 13);
  EXPECT_EQ(MenuCursorTable[1], 11);
  EXPECT_EQ(ScreenQListFirstVisible, 2);
  // After a wrap the incoming rows start at their places for the old scroll: 56 + 28 * 12 = 392.
  // Each step is then 4 instead of 2, as the rows have two rows to go.
  EXPECT_EQ(work->rows[12]->top, GuestFloat(392));
  EXPECT_EQ(std::get<2>(shifts->back()), GuestFloat(4));
  Settle();
  // Down from 13 wraps to 0.
  Frame(kDown);
  EXPECT_EQ(work->selected, 0);
  EXPECT_EQ(MenuCursorTable[1], 0);
  EXPECT_EQ(ScreenQListFirstVisible, 0);
  // Again the place for the old scroll of 2: 56 + 28 - 56 = 28, above the first shown row.
  EXPECT_EQ(work->rows[1]->top, GuestFloat(28));
  EXPECT_EQ(work->labels[1]->y, GuestFloat(33));
}

TEST_F(ListPage, CancelGoesBackToTheChoicePageWithItsChoice) {
  Open(1);
  MenuScreenStates->unk18[1] = 1;
  Frame(kCircle | kCross);  // Both: the confirm alone, which the empty group refuses.
  EXPECT_EQ(MenuLeaveRequest, 0);
  Frame(kCircle);
  EXPECT_EQ(MenuLeaveRequest, 5);
  EXPECT_EQ(work->closing, 1);
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuFrameReport, 1);
  const std::size_t made = windows->size();
  for (i32 i = 0; i < 19; ++i) Frame();
  // No window may be made while the page is closing, even though its frames still run.
  EXPECT_EQ(windows->size(), made);
  EXPECT_EQ(MenuSlotTables->late[1].Load().pc, 0x25DA40u);
  EXPECT_EQ(MenuCallArguments->late[1]->first, 1);
  EXPECT_EQ(MenuCallArguments->late[1]->second, 1);
}

TEST_F(ListPage, AGroupCountsItsEntriesInEitherOfTheFirstTwoTablesOnce) {
  for (i32 i = 0; i < 64; ++i) ItemFlagTable0.Load()[64 * 2 + i] = 1;  // Not counted.
  ItemFlagTable1.Load()[64 * 2 + 0] = 1;
  ItemFlagTable2.Load()[64 * 2 + 0] = 1;
  ItemFlagTable2.Load()[64 * 2 + 9] = 0x80;
  // Entry 0 is set in both tables and counts once; entry 9 is set in one. Its 0x80 counts like any
  // other value that is not zero.
  EXPECT_EQ(CountGroupItems(2), 2);
  EXPECT_EQ(CountGroupItems(3), 0);
  // The game reads outside the tables for such a group.
  EXPECT_EQ(CountGroupItems(16), 0);
  EXPECT_EQ(CountGroupItems(-1), 0);
}

}  // namespace
}  // namespace lifted
