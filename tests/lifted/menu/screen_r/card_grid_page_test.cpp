// The card grid page: cursor searches over the cells that may be chosen, confirm, the action
// table, the exit back to the port page, and the drawing of the cells' pictures.
#include <algorithm>
#include <vector>

#include "card_fades.h"
#include "lifted/menu/element_screens/records.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/screen_r/routines.h"
#include "lifted/menu/screen_s/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

inline constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
inline constexpr u64 kCross = 0x20000000, kCircle = 0x40000000;
inline constexpr u8 kPage = 4;

// The fixture keeps one page record in guest memory and replaces the routines around the card
// page, so each frame's result depends on the block's fields, the planted events and the values
// the stubs return.
class CardGridPage : public GameTest {
 public:
  CardGridPage() {
    SubmenuPagePointer = block;
    block->page = kPage;
    // Back is ignored while this count is 15 and accepted at 16, so starting at 20 leaves the
    // other tests free of that wait.
    block->ready_frames = 20;
    // The cursor counts cells from one, while shown_slots and card_rows count from zero, so cursor
    // 1 stands on card_rows[0].
    block->card_cursor = 1;
    for (i32 p = 0; p < 8; ++p) block->shown_slots[p]->used = 1;
    sounds = &Stub(PlaySoundEffect);
    confirms = &Stub(ChooseEntryDialog);
    leaves = &Stub(EndMemoryCardPolling);
    closes = &Stub(RequestWindowsClose, [](i32, i32, i32) {});
    checks = &Stub(RequestCardCheck);
    StubApproachFloat(*this);
    // The stub copies task_state into the block on every call, so a test steers the card task by
    // changing the member between frames.
    Stub(MemoryCardScreenStep, [this](i32) {
      block->card_task_state = task_state;
      return 0;
    });
    Stub(MemoryCardLoadFlow, [this] { return check; });
    Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow>) {});
    actions = &Stub(MemoryCardDialogStep, [](Ptr<ListWindow>) { return -1; });
    Stub(SubmenuUpdateWindow, [](Ptr<SubmenuWindow> w) { w->settled = 1; });
  }

  // Runs one logic frame and returns the page to show next: kPage while the page stays, another
  // number once it leaves. ready_frames goes up after the logic, so the logic sees the value the
  // test set.
  i32 Frame(u64 events = 0) {
    MenuInputBlock[0]->all = events;
    const i32 page = CardScreenLogic(block, 24);
    block->ready_frames = block->ready_frames + 1;
    return page;
  }

  i32 Move(i16 from, u64 events) {
    block->card_cursor = from;
    block->card_input_lock = 0;  // As the cells, all open, left it.
    Frame(events);
    // unkDD0 follows the cursor counted from zero, also when a search ends where it began.
    EXPECT_EQ(block->unkDD0, block->card_cursor - 1);
    return block->card_cursor;
  }

  // Member initialisers run before the constructor's body, so the block and the stubs' return
  // values exist when the body uses them.
  Ptr<SubmenuPageRecord> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuPageRecord>();
  i8 task_state = 1;
  i32 check = -1;
  // Stub returns a record that grows with each call; pointers are kept because the constructor's
  // body fills them in.
  const Calls<i32, i32>* sounds = nullptr;
  const std::vector<std::tuple<>>* confirms = nullptr;
  const std::vector<std::tuple<>>* leaves = nullptr;
  const Calls<i32, i32, i32>* closes = nullptr;
  const std::vector<std::tuple<>>* checks = nullptr;
  const Calls<Ptr<ListWindow>>* actions = nullptr;
};

TEST_F(CardGridPage, TheCursorMovesInItsRowAndBetweenTheRowsSkippingCellsWithoutASave) {
  struct Case {
    i16 from;
    u64 events;
    i32 to;
  };
  // Cells 1 to 4 form the upper row and 5 to 8 the lower, and both directions wrap: right from 4
  // gives 1, and up from 2 gives 6. From 7, up leads to 3 and right then to 4.
  const Case cases[] = {{3, kRight, 4}, {4, kRight, 1}, {5, kLeft, 8},
                        {2, kUp, 6},    {6, kDown, 2},  {7, kUp | kRight, 4}};
  for (const Case& c : cases) EXPECT_EQ(Move(c.from, c.events), c.to) << c.from;
  EXPECT_EQ(sounds->size(), 7u);  // Up and right in one frame are two moves.
  block->shown_slots[5]->used = 0;
  EXPECT_EQ(Move(2, kDown), 2);  // Its partner has no save.
  // Cells 1 to 3 are now closed to the cursor, so left from 4 passes over them and wraps back to
  // 4.
  for (i32 p = 0; p < 3; ++p) block->shown_slots[p]->used = 0;
  EXPECT_EQ(Move(4, kLeft), 4);  // Three, two and one have none.
}

// The guest searches for ever when not even the cell it starts from may be chosen.
TEST_F(CardGridPage, ASearchWithNoCellToChooseEndsWhereItBegan) {
  for (i32 p = 0; p < 8; ++p) block->shown_slots[p]->used = 0;
  EXPECT_EQ(Move(6, kRight), 6);
  EXPECT_EQ(Move(3, kUp), 3);
  EXPECT_EQ(Move(1, kLeft), 1);
  // A move sounds even when the search leaves the cursor in place.
  EXPECT_EQ(sounds->size(), 3u);
}

TEST_F(CardGridPage, InputWaitsForEveryCellToOpenAndCrossConfirmsTheCell) {
  block->card_input_lock = 1;
  for (i32 i = 0; i < 8; ++i) block->card_rows[i]->state = 1;
  Frame(kRight);
  EXPECT_EQ(block->card_cursor, 1);
  EXPECT_EQ(block->card_input_lock, 1);  // The cells are not active yet.
  // Both conditions are needed to unlock input: the cells' state of 1, set above, and rows_active.
  block->rows_active = 1;
  Frame(kRight);
  EXPECT_EQ(block->card_input_lock, 0);
  EXPECT_EQ(block->panels_shown, 1);
  // Unlocking also starts the glow of the row under the cursor.
  EXPECT_EQ(block->card_rows[0]->glow_phase, 1);
  // With both buttons in one frame cross wins: the dialog opens and the exit does not start.
  Frame(kCross | kCircle);
  EXPECT_EQ(confirms->size(), 1u);
  EXPECT_THAT(*leaves, IsEmpty());
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1002, 127)));
}

TEST_F(CardGridPage, BackClosesEveryCellAndThePageLeavesOnceTheCardTaskIsReady) {
  block->card_input_lock = 1;
  // The first circle comes at 15 and is dropped; Frame then counts to 16, and the second one
  // starts the exit.
  block->ready_frames = 15;
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 0);
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_EQ(leaves->size(), 1u);
  EXPECT_THAT(*closes, ElementsAre(FieldsAre(10, 11, 1)));
  for (i32 i = 0; i < 8; ++i) EXPECT_EQ(block->card_rows[i]->state, 2);
  // The exit waits on the card task: 0 keeps the page, -1 asks for a card check, and 1 lets the
  // page change to 2.
  task_state = 0;
  for (i32 i = 0; i < 20; ++i) EXPECT_EQ(Frame(), kPage);
  EXPECT_THAT(*checks, IsEmpty());
  task_state = -1;
  Frame();
  EXPECT_EQ(checks->size(), 1u);
  task_state = 1;
  EXPECT_EQ(Frame(), 2);
  // The timer stops at 255 instead of counting on.
  block->close_timer = 255;
  Frame();
  EXPECT_EQ(block->close_timer, 255);
}

TEST_F(CardGridPage, AClosedWindowHandsItsActionToTheTableAndABusyOneEndsTheFrame) {
  check = 0;
  const u32 table[] = {0x2984B8, 0x2984BC, 0x2984CC, 0x298410, 0x2985B0};
  for (i32 i = 0; i < 5; ++i) CardScreenActionTable[i] = table[i];
  // Puts a list window in the state the page takes for fully closed, which is when its pending
  // item is acted on.
  const auto close_window = [&](i32 j) {
    block->card_lists[j]->shown = 2;
    block->card_lists[j]->state = 2;
    block->card_lists[j]->settled = 1;
  };
  close_window(3);
  block->pending_item = 4;  // Hides the window and goes on.
  Frame();
  EXPECT_EQ(block->card_lists[3]->shown, 0);
  EXPECT_EQ(block->pending_item, 0);
  close_window(3);
  block->pending_item = 5;  // Goes on and leaves the window shown.
  Frame();
  EXPECT_EQ(block->card_lists[3]->shown, 2);
  // Item 5 left window 3 closed and shown, so it serves again without another close_window.
  block->pending_item = 7;  // Starts the exit without the back sound.
  Frame();
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_THAT(*sounds, IsEmpty());
  EXPECT_THAT(*leaves, IsEmpty());
  // The exit begun by item 7 is undone by hand, so that the next frame handles the window with no
  // exit under way.
  block->close_timer = 0;
  block->pending_item = 2;  // No action: the window is hidden.
  Frame();
  EXPECT_EQ(block->card_lists[3]->shown, 0);
  close_window(3);
  close_window(9);
  // A result of 1 instead of -1 means a dialog is still busy, so the pending item stays for a
  // later frame although both windows are closed.
  Stub(MemoryCardDialogStep, [](Ptr<ListWindow>) { return 1; });
  block->pending_item = 4;
  Frame();
  EXPECT_EQ(block->pending_item, 4);
  EXPECT_EQ(block->card_lists[9]->shown, 2);
}

TEST_F(CardGridPage, EachCellShowsItsPictureAnEmptyFrameOrTheMarker) {
  const auto& cells = Stub(SubmenuDrawWindow);
  const auto& pictures = Stub(SubmenuDrawPicture);
  const auto& texts = Stub(SubmenuDrawText);
  const auto& lists = Stub(SubmenuDrawListWindow);
  SubmenuSlotListCount = 3;
  // With unkDD6 at 1 the cells read the second group of eight saves: slots 0, 1 and 2 are
  // save_slots 8, 9 and 10.
  block->unkDD6 = 1;
  PlantFloats(&CardMarkerDepth, {6.0});
  const i8 slots[] = {0, 1, 2};
  for (i32 i = 0; i < 3; ++i) {
    block->shown_slots[i]->slot = slots[i];
    // The cells stand at 100, 212 and 324 across. Pictures are drawn 4 right and 4 down of that,
    // so the third is at 328, 120; the marker text is 4 right and 28 down, at 216, 144.
    PlantFloats(&block->card_rows[i]->target_x, {100.0 + 112 * i, 116});
    block->card_rows[i]->alpha = 128;
  }
  block->save_slots[8]->marker = -1;  // Empty, under the cursor.
  block->card_rows[0]->glow_phase = 1;
  // The glow replaces the row's alpha for the empty frame under the cursor and loses its fraction,
  // giving 77.
  PlantFloats(&block->card_rows[0]->glow, {77.6});
  block->save_slots[9]->marker = 3;
  block->slot_flags[9] = 1;
  block->save_slots[10]->marker = 4;
  block->save_slots[10]->picture = Ptr<TextureImage>(0x1A00000);
  block->card_rows[2]->alpha = 127;
  const Ptr<u32> data = New<u32>(4);
  data[0] = 1;
  SubmenuPlayerData = data.As<PlayerDataRecord>();
  // This fade is the alpha of the player data's picture, cut from 64.5 to 64.
  PlantFloats(block->panel_fades + 1, {64.5});
  block->card_lists[2]->shown = 1;
  CardScreenDraw();
  EXPECT_EQ(cells.size(), 3u);
  EXPECT_THAT(
      pictures,
      ElementsAre(FieldsAre(Ptr<TextureImage>(), 77, 1, GuestFloat(104), GuestFloat(120)),
                  FieldsAre(Ptr<TextureImage>(0x1A00000), 127, 0, GuestFloat(328), GuestFloat(120)),
                  FieldsAre(data.As<TextureImage>(), 64, 0, GuestFloat(28), GuestFloat(232))));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_THAT(texts[0], FieldsAre(Ptr<u8>(0x4D0FB8), 255, 1, testing::_, GuestFloat(216),
                                  GuestFloat(144), GuestFloat(6)));
  // The recorded pointer is read after the whole draw, and the colour it points to was written
  // again for the third cell, so it holds 127 and not the second cell's 128.
  EXPECT_EQ(std::get<3>(texts[0]).As<FlatColourWords>()->a, 127);  // The last cell's alpha.
  EXPECT_THAT(lists, ElementsAre(FieldsAre(block->card_lists + 2)));
}

TEST_F(CardGridPage, TheOverlayIsTheCardListPagesOverlay) {
  const auto& panels = Stub(SubmenuDrawTintedIconStrip);
  Stub(SubmenuDrawWindowCorners);
  // unkDD6 also picks the port here: the strip receives 1 and that port's status, 2.
  block->unkDD6 = 1;
  block->port_status[1] = 2;
  CardScreenDrawOverlay();
  EXPECT_THAT(panels, ElementsAre(FieldsAre(1, 2, 0, 0, GuestFloat(28), GuestFloat(72),
                                            GuestFloat(16), GuestFloat(56))));
}

}  // namespace
}  // namespace lifted
