// Screen Q's choice page: its entry and blocks, the widgets on their frames, the toggle, and the
// hand-overs to the list page and back to screen F, driven by scripted presses.
#include <string>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives screen Q's choice page one frame at a time with the routines around it stubbed, and
// checks on which frame things happen. Enter fills the work record and registers the page; Frame
// then runs the logic and after it the post task, which takes the page out of the task tables once
// the page has closed. MenuInputPhase is the gate: it reaches 2 when the list is made, and a press
// before that is ignored.
inline constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;

class ChoicePage : public GameTest {
 public:
  ChoicePage() {
    ScreenQChoiceWorkPtr = work.As<u8>();
    // These three run for real. The answers 3, 40 and 7 given below come back in the checks as the
    // task slot, the first text record and the deferred slot.
    StubAllBut(MenuScreenQChoiceEntry, MenuScreenQChoiceLogic, MenuScreenQChoicePost);
    Stub(FindFreeScreenTask, [] { return 3; });
    Stub(FindTable3300Record, [](i64) { return 40; });
    Stub(FindFreeDeferredCall, [] { return 7; });
    sounds = &Stub(PlaySoundEffect);
    windows = &Stub(CreateMenuWindow);
    labels = &Stub(CreateMenuLabel);
    lists = &Stub(CreateMenuList);
  }

  void Enter(i32 choice, i32 quick_open) { MenuScreenQChoiceEntry(choice, quick_open); }

  // The choice page's logic and post task alone, the events as the first pad's word.
  void Frame(u64 events = 0) {
    MenuInputBlock[0]->all = events;
    // The logic runs first, so that the post task sees the state of the same frame.
    MenuScreenQChoiceLogic(3);
    MenuScreenQChoicePost(3);
  }

  // Runs frames until the list exists.
  void OpenList() {
    // The list comes on frame 45 counted from 0, the 46th call, so 50 leaves a little room; with
    // the gate already open no frame runs.
    for (i32 i = 0; i < 50 && MenuInputPhase != 2; ++i) Frame();
  }

  Ptr<ScreenQChoiceWork> work = New<ScreenQChoiceWork>();
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<Ptr<MenuWindowParams>>* windows = nullptr;
  const Calls<Ptr<MenuLabelParams>>* labels = nullptr;
  const Calls<Ptr<MenuListParams>>* lists = nullptr;
};

TEST_F(ChoicePage, TheEntryRegistersThePageAndFillsTheBlocksOfItsWidgets) {
  const auto& repeats = Stub(PadSetRepeat);
  // A leftover cursor of 5 shows that the entry resets it to 0 while the choice itself stays at
  // the 1 passed in.
  MenuCursorTable[0] = 5;
  Enter(1, 0);
  EXPECT_EQ(MenuSlotTables->screen_tasks[3].Load().pc, 0x25DF90u);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[3].Load().pc, 0x25E3C0u);
  EXPECT_EQ(work->task, 3);
  EXPECT_EQ(work->visited, 0);
  EXPECT_EQ(MenuScreenStates->unk01[4], 1);
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_EQ(MenuCursorTable[0], 0);
  EXPECT_EQ(ScreenQListLastVisible, 11);
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u)));
  const Ptr<MenuWindowParams> row = work->rows + 1;
  EXPECT_EQ(row->top, GuestFloat(88));
  EXPECT_EQ(row->bottom, GuestFloat(112));
  EXPECT_EQ(row->item_word, 1);
  EXPECT_EQ(row->highlight_group, 16);
  EXPECT_EQ(row->slot_request, 17);
  EXPECT_EQ(row->cursor_entry, 0);
  EXPECT_EQ(work->side_panel->slot_request, 215);
  EXPECT_EQ(work->list->count, 2);
  EXPECT_EQ(work->list->slot_request, 20);
  // The stubbed search answers 40, and row 1 takes the next record: 44 * 41 + 4 = 1808 bytes past
  // 0x46F150, at 0x46F860.
  EXPECT_EQ(work->row_labels[1]->text.Load().address, 0x46F150u + 44 * 41 + 4);
  EXPECT_EQ(work->side_labels[1]->font, 0);
  EXPECT_EQ(work->side_labels[1]->slot_request, 218);
  // A second visit makes no side panel.
  Enter(0, 0);
  EXPECT_EQ(work->visited, 1);
}

// With every screen task taken the game stored in front of both tables.
TEST_F(ChoicePage, WithNoFreeScreenTaskThePageIsNotOpened) {
  Stub(FindFreeScreenTask, [] { return -1; });
  // The 9 must survive, which shows that the entry leaves the record's task alone when no slot is
  // found.
  work->task = 9;
  Enter(0, 0);
  for (i32 i = 0; i < 10; ++i) EXPECT_FALSE(MenuSlotTables->screen_tasks[i].Load());
  EXPECT_EQ(work->task, 9);
}

TEST_F(ChoicePage, TheWidgetsOpenOnTheirFramesAndTheListLast) {
  Enter(0, 0);
  std::vector<u32> frames;
  for (u32 f = 0; f < 50; ++f) {
    // Comparing the total before and after lists a frame once, however many widgets it makes.
    const std::size_t before = windows->size() + labels->size() + lists->size();
    Frame();
    if (windows->size() + labels->size() + lists->size() != before) frames.push_back(f);
  }
  EXPECT_THAT(frames, ElementsAre(5u, 11u, 17u, 23u, 45u));
  EXPECT_THAT(*windows, ElementsAre(FieldsAre(&work->header), FieldsAre(work->rows + 0),
                                    FieldsAre(work->rows + 1), FieldsAre(&work->bottom_bar),
                                    FieldsAre(&work->side_panel)));
  EXPECT_EQ(labels->size(), 4u);
  EXPECT_EQ(MenuInputPhase, 2);
  // The quick-open flag makes the list at frame 15; a second visit makes no side panel.
  Stub(CreateMenuWindow);
  const auto& lists2 = Stub(CreateMenuList);
  // Closes the gate again, as the first visit left it at 2.
  MenuInputPhase = 0;
  Enter(0, 1);
  for (u32 f = 0; f < 16; ++f) Frame();
  EXPECT_EQ(lists2.size(), 1u);
}

TEST_F(ChoicePage, UpAndDownToggleTheChoiceAndConfirmOpensTheListPageTwentyFramesLater) {
  Enter(0, 0);
  OpenList();
  Frame(kUp);
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_EQ(MenuCursorTable[0], 1);
  Frame(kDown | kCircle);  // Cancel is pressed: no toggle.
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_EQ(MenuLeaveRequest, 5);
  // Start again and confirm.
  MenuLeaveRequest = 0;
  // Clears the leave that the cancel began and reopens the gate, so that the next press is taken.
  work->hand_over = 0;
  MenuInputPhase = 2;
  Frame(kCross | kCircle);  // Only the confirm.
  EXPECT_EQ(MenuLeaveRequest, 1);
  // The press is frame 1 and these are frames 2 to 19, so the call is still not queued; the next
  // frame is the 20th and queues it.
  for (i32 i = 0; i < 18; ++i) Frame();
  EXPECT_FALSE(MenuSlotTables->deferred[7].Load());
  Frame();
  EXPECT_EQ(MenuSlotTables->deferred[7].Load().pc, 0x25E430u);
  EXPECT_EQ(MenuCallArguments->deferred[7], 1);
  EXPECT_EQ(MenuScreenStates->unk18[1], 1);
  EXPECT_EQ(work->closed, 1);
  EXPECT_FALSE(MenuSlotTables->screen_tasks[3].Load());
  EXPECT_FALSE(MenuSlotTables->screen_post_tasks[3].Load());
}

TEST_F(ChoicePage, CancelShowsTheSidePanelAndReturnsToScreenF) {
  const auto& shown = Stub(SetWindowVisible);
  const auto& closes = Stub(CloseProfileValueReadout);
  const auto& layouts = Stub(LayoutWorkAreaSlot0);
  Enter(0, 0);
  MenuInputPhase = 0;
  Frame(kCircle);  // No input is taken yet.
  EXPECT_EQ(MenuLeaveRequest, 0);
  OpenList();
  Frame(kCircle);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1003, 127)));
  EXPECT_EQ(work->cancelled, 1);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuScreenStates->unk01[4], 0);
  EXPECT_EQ(closes.size(), 1u);
  // Slot 215 is the one the entry gave the side panel.
  EXPECT_THAT(shown.back(), FieldsAre(215, 1));
  const u32 frames = work->frames;
  for (i32 i = 0; i < 19; ++i) Frame();
  EXPECT_EQ(MenuSlotTables->deferred[7].Load().pc, 0x21AF80u);
  EXPECT_EQ(MenuUnk4685CC, 2);
  EXPECT_EQ(layouts.size(), 1u);
  EXPECT_EQ(MenuModelViewClosing, 1);
  EXPECT_EQ(work->frames, frames + 18);  // The last frame returns before counting.
}

TEST_F(ChoicePage, TheFrameCounterStopsAt100000AndThePostWaitsForTheClose) {
  const auto& clears = Stub(PadClearRepeat);
  Enter(0, 0);
  work->frames = 100000;
  // Setting cancelled alone is not enough for the post task: with closed still 0 it must clear no
  // repeats and leave the table entry in place.
  work->cancelled = 1;
  MenuScreenQChoiceLogic(3);
  EXPECT_EQ(work->frames, 100000u);
  MenuScreenQChoicePost(3);
  EXPECT_THAT(clears, IsEmpty());
  EXPECT_TRUE(MenuSlotTables->screen_tasks[3].Load());
}

}  // namespace
}  // namespace lifted
