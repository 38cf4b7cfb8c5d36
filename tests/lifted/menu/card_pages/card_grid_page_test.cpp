// The card grid page: cursor searches over the cells that may be chosen, confirm, the action
// table, the exit back to the port page, and the drawing of the cells' pictures.
#include <algorithm>
#include <vector>

#include "card_fades.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/records.h"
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

using testing::IsEmpty;

// These masks go into the first pad's event word and may be joined with |, as in kUp | kRight, to
// put several presses in one frame.
inline constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
inline constexpr u64 kCross = 0x20000000, kCircle = 0x40000000;
// The logic answers this number for as long as the page stays; once the exit is done it answers 2.
inline constexpr u8 kPage = 4;

// The fixture runs the page's logic against stubs, so a test steers a frame through block,
// task_state and check and then reads the calls the stubs logged. The constructor leaves a page
// that already takes input: all eight cells have a save, the cursor is on row 1 and the fades and
// windows finish quickly.
class CardGridPage : public GameTest {
 public:
  CardGridPage() {
    // The draw routines are called without an argument, so they have to reach the block through
    // this global.
    SubmenuPagePointer = block;
    block->page = kPage;
    // Past the wait before Circle is taken: a frame that sees 15 ignores it and one that sees 16
    // accepts it.
    block->ready_frames = 20;
    block->entry_row = 1;
    // Rows count from 1 in entry_list but their windows count from 0, so row 1 belongs to
    // file_windows[0].
    for (i32 row = 1; row <= 8; ++row) block->entry_list[row]->present = 1;
    sounds = &Stub(PlaySoundEffect);
    confirms = &Stub(ChooseEntryDialog);
    leaves = &Stub(EndMemoryCardPolling);
    closes = &Stub(RequestWindowsClose, [](i32, i32, i32) {});
    checks = &Stub(RequestCardCheck);
    StubApproachFloat(*this);
    // The lambda reads task_state at each call, so a test can change the card task's answer
    // between two frames without a new stub.
    Stub(MemoryCardScreenStep, [this](i32) {
      block->task_result = task_state;
      return 0;
    });
    Stub(MemoryCardLoadFlow, [this] { return check; });
    Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow>) {});
    actions = &Stub(MemoryCardDialogStep, [](Ptr<ListWindow>) { return -1; });
    // Each window settles on its first update, which spares the tests from counting animation
    // frames.
    Stub(SubmenuUpdateWindow, [](Ptr<SubmenuWindow> w) { w->settled = 1; });
  }

  // The page's logic alone, the events as the first pad's word, then the count its host keeps.
  i32 Frame(u64 events = 0) {
    // The word is overwritten every frame, so a press lasts for one frame and Frame() with no
    // argument means no buttons.
    MenuInputBlock[0]->all = events;
    const i32 page = CardScreenLogic(block, 24);
    block->ready_frames = block->ready_frames + 1;
    return page;
  }

  // Puts the cursor on a row, unlocks input, runs one frame and returns the row reached. Every
  // call is thus independent of where the last one ended.
  i32 Move(i16 from, u64 events) {
    block->entry_row = from;
    block->card_input_lock = 0;  // As the cells, all open, left it.
    Frame(events);
    // unkDD0 is the row counted from 0, and it must be refreshed even if the cursor stays put:
    // after 7 moves to 4 it is 3, yet the next case, which stays on 2, expects 1.
    EXPECT_EQ(block->unkDD0, block->entry_row - 1);
    return block->entry_row;
  }

  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuScreenBlock::kBytes).As<SubmenuScreenBlock>();
  // 1 lets the exit finish, 0 keeps the page waiting, and -1 makes the exit ask for a card check.
  i8 task_state = 1;
  i32 check = -1;
  // These point at the logs kept by the stubs, so they grow as the frames run and can be read at
  // any time.
  const Calls<i32, i32>* sounds = nullptr;
  const std::vector<std::tuple<>>* confirms = nullptr;
  const std::vector<std::tuple<>>* leaves = nullptr;
  const Calls<i32, i32, i32>* closes = nullptr;
  const std::vector<std::tuple<>>* checks = nullptr;
  const Calls<Ptr<ListWindow>>* actions = nullptr;
};

// The grid is two rows of four, 1 to 4 above 5 to 8. Left and right wrap inside a row, so 4 goes
// to 1 and 5 to 8, while up and down both lead to the partner four away. From 7, up gives 3 and
// right then gives 4.
TEST_F(CardGridPage, TheCursorMovesInItsRowAndBetweenTheRowsSkippingCellsWithoutASave) {
  struct Case {
    i16 from;
    u64 events;
    i32 to;
  };
  const Case cases[] = {{3, kRight, 4}, {4, kRight, 1}, {5, kLeft, 8},
                        {2, kUp, 6},    {6, kDown, 2},  {7, kUp | kRight, 4}};
  for (const Case& c : cases) EXPECT_EQ(Move(c.from, c.events), c.to) << c.from;
  EXPECT_EQ(sounds->size(), 7u);  // Up and right in one frame are two moves.
  block->entry_list[6]->present = 0;
  EXPECT_EQ(Move(2, kDown), 2);  // Its partner has no save.
  for (i32 row = 1; row <= 3; ++row) block->entry_list[row]->present = 0;
  EXPECT_EQ(Move(4, kLeft), 4);  // Three, two and one have none.
}

// The guest searches for ever when not even the cell it starts from may be chosen.
TEST_F(CardGridPage, ASearchWithNoCellToChooseEndsWhereItBegan) {
  for (i32 row = 1; row <= 8; ++row) block->entry_list[row]->present = 0;
  EXPECT_EQ(Move(6, kRight), 6);
  EXPECT_EQ(Move(3, kUp), 3);
  EXPECT_EQ(Move(1, kLeft), 1);
  // Each press plays its sound even though the cursor came back to its own cell.
  EXPECT_EQ(sounds->size(), 3u);
}

TEST_F(CardGridPage, InputWaitsForEveryCellToOpenAndCrossConfirmsTheCell) {
  block->card_input_lock = 1;
  for (i32 i = 0; i < 8; ++i) block->file_windows[i]->state = 1;
  Frame(kRight);
  EXPECT_EQ(block->entry_row, 1);
  EXPECT_EQ(block->card_input_lock, 1);  // The cells are not active yet.
  block->entry_list_ready = 1;
  // This frame only releases the lock. Its Right press is dropped, as the log at the end holds the
  // confirm sound and no move sound.
  Frame(kRight);
  EXPECT_EQ(block->card_input_lock, 0);
  EXPECT_EQ(block->panels_shown, 1);
  EXPECT_EQ(block->file_windows[0]->glow_phase, 1);
  // With both buttons down Cross wins, so the page confirms and does not begin to leave.
  Frame(kCross | kCircle);
  EXPECT_EQ(confirms->size(), 1u);
  EXPECT_THAT(*leaves, IsEmpty());
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1002, 127)));
}

// Circle works even while card_input_lock is set; only ready_frames holds it back. Frame raises
// that count after the logic has run, so the first press sees 15 and the second 16.
TEST_F(CardGridPage, BackClosesEveryCellAndThePageLeavesOnceTheCardTaskIsReady) {
  block->card_input_lock = 1;
  block->ready_frames = 15;
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 0);
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_EQ(leaves->size(), 1u);
  EXPECT_THAT(*closes, ElementsAre(FieldsAre(10, 11, 1)));
  for (i32 i = 0; i < 8; ++i) EXPECT_EQ(block->file_windows[i]->state, 2);
  task_state = 0;
  // Time alone does not end the page: with the task at 0 it stays for all twenty frames.
  for (i32 i = 0; i < 20; ++i) EXPECT_EQ(Frame(), kPage);
  EXPECT_THAT(*checks, IsEmpty());
  task_state = -1;
  Frame();
  EXPECT_EQ(checks->size(), 1u);
  task_state = 1;
  EXPECT_EQ(Frame(), 2);
  // The timer stops at 255. Wrapping to 0 would look like a page with no exit under way.
  block->close_timer = 255;
  Frame();
  EXPECT_EQ(block->close_timer, 255);
}

TEST_F(CardGridPage, AClosedWindowHandsItsActionToTheTableAndABusyOneEndsTheFrame) {
  check = 0;
  const u32 table[] = {0x2984B8, 0x2984BC, 0x2984CC, 0x298410, 0x2985B0};
  // The table is indexed by dialog_item less 4: item 4 takes entry 0, item 5 entry 1 and item 7
  // entry 3. Item 2 lies below the table and so has no action.
  for (i32 i = 0; i < 5; ++i) CardScreenActionTable[i] = table[i];
  const auto close_window = [&](i32 j) {
    block->dialog_windows[j]->shown = 2;
    block->dialog_windows[j]->state = 2;
    block->dialog_windows[j]->settled = 1;
  };
  close_window(3);
  block->dialog_item = 4;  // Hides the window and goes on.
  Frame();
  EXPECT_EQ(block->dialog_windows[3]->shown, 0);
  EXPECT_EQ(block->dialog_item, 0);
  close_window(3);
  block->dialog_item = 5;  // Goes on and leaves the window shown.
  Frame();
  EXPECT_EQ(block->dialog_windows[3]->shown, 2);
  // Window 3 is still closed and shown from the item 5 step, so it needs no new close_window call.
  block->dialog_item = 7;  // Starts the exit without the back sound.
  Frame();
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_THAT(*sounds, IsEmpty());
  EXPECT_THAT(*leaves, IsEmpty());
  // Cancels the exit item 7 began, so that the next frame is an ordinary one.
  block->close_timer = 0;
  block->dialog_item = 2;  // No action: the window is hidden.
  Frame();
  EXPECT_EQ(block->dialog_windows[3]->shown, 0);
  close_window(3);
  close_window(9);
  // An answer of 1 in place of the fixture's -1 marks the dialog as busy. The frame then ends
  // before item 4 is used up, which would have set dialog_item to 0.
  Stub(MemoryCardDialogStep, [](Ptr<ListWindow>) { return 1; });
  block->dialog_item = 4;
  Frame();
  EXPECT_EQ(block->dialog_item, 4);
  EXPECT_EQ(block->dialog_windows[9]->shown, 2);
}

TEST_F(CardGridPage, AnActionWordOutsideThePageGoesOnThereWithTheWordInA0AndAnswersForIt) {
  constexpr u32 kElsewhere = 0x100400;
  check = 0;
  // Entry 0 is the one item 4 selects.
  CardScreenActionTable[0] = kElsewhere;
  const auto& elsewhere = Stub(Fn<i32(Ptr<SubmenuPageRecord>, i32)>(kElsewhere),
                               [](Ptr<SubmenuPageRecord>, i32) { return 77; });
  block->dialog_windows[3]->shown = 2;
  block->dialog_windows[3]->state = 2;
  block->dialog_windows[3]->settled = 1;
  block->dialog_item = 4;
  EXPECT_EQ(Frame(), 77);
  ASSERT_EQ(elsewhere.size(), 1u);
  // The first argument is the table word itself and not the page's block.
  EXPECT_EQ(std::get<0>(elsewhere[0]).address, kElsewhere);
  EXPECT_EQ(block->dialog_item, 0);
}

// Three cells cover the three cases: the first is empty and glows under the cursor, the second has
// its flag set and gets the marker text, and the third has picture data. Pictures sit 4 right of
// and 4 below their window, so 100, 116 becomes 104, 120; the marker is 4 right and 28 below, so
// 212, 116 becomes 216, 144.
TEST_F(CardGridPage, EachCellShowsItsPictureAnEmptyFrameOrTheMarker) {
  const auto& cells = Stub(SubmenuDrawWindow);
  const auto& pictures = Stub(SubmenuDrawPicture);
  const auto& texts = Stub(SubmenuDrawText);
  const auto& lists = Stub(SubmenuDrawListWindow);
  SaveEntryCount = 3;
  // Selects index 1 in entry_infos, entry_flags and slot_fades, which is why the test fills those
  // entries.
  block->unkDD6 = 1;
  PlantFloats(&CardMarkerDepth, {6.0});
  const i8 slots[] = {0, 1, 2};
  for (i32 i = 0; i < 3; ++i) {
    block->entry_list[i + 1]->number = static_cast<i8>(slots[i]);
    PlantFloats(&block->file_windows[i]->target_x, {100.0 + 112 * i, 116});
    block->file_windows[i]->alpha = 128;
  }
  block->entry_infos[1][0]->slot_id = static_cast<u32>(-1);  // Empty, under the cursor.
  block->file_windows[0]->glow_phase = 1;
  // Fades are cut to whole numbers, not rounded: 77.6 is drawn as 77, and the 64.5 below as 64.
  PlantFloats(&block->file_windows[0]->glow, {77.6});
  block->entry_infos[1][1]->slot_id = static_cast<u32>(3);
  block->entry_flags[1][1] = 1;
  block->entry_infos[1][2]->slot_id = static_cast<u32>(4);
  block->entry_infos[1][2]->area = Ptr<void>(0x1A00000);
  block->file_windows[2]->alpha = 127;
  const Ptr<u32> data = New<u32>(4);
  data[0] = 1;
  SubmenuPlayerData = data.As<PlayerDataRecord>();
  PlantFloats(block->slot_fades + 1, {64.5});
  block->dialog_windows[2]->shown = 1;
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
  // The log keeps only the pointer to the colour, and its words are reused from cell to cell. Read
  // after the drawing, they hold the third cell's 127 and not the 128 of the cell with the marker.
  EXPECT_EQ(std::get<3>(texts[0]).As<FlatColourWords>()->a, 127);  // The last cell's alpha.
  EXPECT_THAT(lists, ElementsAre(FieldsAre(block->dialog_windows + 2)));
}

// The strip's first two arguments match unkDD6 and the card_states entry it selects, here 1 and 2.
TEST_F(CardGridPage, TheOverlayIsTheCardListPagesOverlay) {
  const auto& panels = Stub(SubmenuDrawTintedIconStrip);
  Stub(SubmenuDrawWindowCorners);
  block->unkDD6 = 1;
  block->card_states[1] = 2;
  CardScreenDrawOverlay();
  EXPECT_THAT(panels, ElementsAre(FieldsAre(1, 2, 0, 0, GuestFloat(28), GuestFloat(72),
                                            GuestFloat(16), GuestFloat(56))));
}

}  // namespace
}  // namespace lifted
