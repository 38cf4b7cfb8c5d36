// The card list page and the card grid page's set-up: the rows or cells they lay out, the slot
// table and save task they start, and the list page's moves, confirms, questions, cancel and
// drawing, driven by scripted presses.
#include <algorithm>
#include <vector>

#include "card_fades.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Feeds pad words to the page logic one frame at a time, with the routines around it stubbed, then
// compares the screen block and the recorded calls with fixed values. The fixture plants the block
// and work area that the routines reach through global pointers. Some stubs write into that block,
// and others read the fixture's task_state and flow, so a test steers the card task by setting a
// member before its next Frame. Block contents and call records carry over between frames of one
// test, which makes the order of steps matter. Set-up, bars, drawing and overlay are called
// directly.
inline constexpr u64 kUp = 0x10, kDown = 0x40, kCross = 0x20000000, kCircle = 0x40000000;
inline constexpr u8 kPage = 3;

// The starting values put a test past the opening phase: ready_frames is 20, above the 16 from
// which a cancel is taken, and entry_row is 1 because rows count from one. The stubs capture this,
// so changing task_state or flow later takes effect without stubbing again.
class CardListPage : public GameTest {
 public:
  CardListPage() {
    SubmenuPagePointer = block;
    SubmenuWorkPointer = work;
    block->page = kPage;
    block->ready_frames = 20;
    block->entry_row = 1;
    SaveEntryCount = 8;
    sounds = &Stub(PlaySoundEffect);
    // Stands in for opening a message: it records the item as the current one and marks the window
    // of the same index as shown with 2, which is what the page later looks at to step and close
    // it.
    messages = &Stub(MemoryCardListItem, [this](i32 item) {
      block->dialog_item = static_cast<u8>(item);
      block->dialog_windows[item]->shown = 2;
      return block->dialog_windows + item;
    });
    confirms = &Stub(ChooseEntryDialog);
    cancels = &Stub(EndMemoryCardPolling);
    closes = &Stub(RequestWindowsClose, [](i32, i32, i32) {});
    checks = &Stub(RequestCardCheck);
    StubApproachFloat(*this);
    // Copies task_state into the block on each step, so the page reads the task's result from the
    // block just as the test last set it.
    Stub(MemoryCardScreenStep, [this](i32) {
      block->task_result = task_state;
      return 0;
    });
    Stub(MemoryCardLoadFlow, [this] { return flow; });
    Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow>) {});
    // The value -1 lets the pass over the shown windows go on to the next one.
    Stub(MemoryCardDialogStep, [](Ptr<ListWindow>) { return -1; });
    // A row finishes the animation of its state in the step that sees it.
    rows = &Stub(SubmenuUpdateWindow, [](Ptr<SubmenuWindow> w) { w->settled = 1; });
  }

  // The page's logic alone, the events as the first pad's word, then the count its host keeps.
  i32 Frame(u64 events = 0) {
    // The count is raised after the logic has run, so the logic sees the value the test planted.
    // Planting 15 makes the first Frame run at 15 and the second at 16.
    MenuInputBlock[0]->all = events;
    const i32 page = CardListPageLogic(block, 24);
    block->ready_frames = block->ready_frames + 1;
    return page;
  }

  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuScreenBlock::kBytes).As<SubmenuScreenBlock>();
  Ptr<SubmenuWork> work = NewBytes(0x100).As<SubmenuWork>();
  i8 task_state = 1;
  i32 flow = -1;
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<i32>* messages = nullptr;
  const std::vector<std::tuple<>>* confirms = nullptr;
  const std::vector<std::tuple<>>* cancels = nullptr;
  const Calls<i32, i32, i32>* closes = nullptr;
  const std::vector<std::tuple<>>* checks = nullptr;
  const Calls<Ptr<SubmenuWindow>>* rows = nullptr;
};

// The state is made dirty first (flags at 1, window 3 shown, an unaligned work address), so the
// later checks prove that the set-up resets it and does not merely find it clean.
TEST_F(CardListPage, TheSetUpLaysOutEightRowsEmptiesTheSlotsAndStartsTheSaveTask) {
  const auto& inits = Stub(SubmenuInitWindow);
  // The stub returns an address 0x22100 past the one it was given, standing for the end of the
  // memory taken. The set-up must store that result as the new card_work, or later users of the
  // work memory would overlap the list.
  const auto& saves =
      Stub(RequestSaveList, [](i32, Ptr<void> at) { return Ptr<void>(at.address + 0x22100); });
  const auto& resets = Stub(MenuResetInput);
  // The mask is fixed at 15, so this stub rounds correctly for a multiple of 16 alone: 0x1A00001 +
  // 15 = 0x1A00010, whose low four bits are already clear.
  Stub(RoundUpMultiple, [](u32 value, u32 multiple) { return (value + multiple - 1) & ~15u; });
  block->unkDD6 = 1;
  block->card_work = 0x1A00001;
  for (i32 i = 0; i < 16; ++i) block->entry_flags[i / 8][i % 8] = 1;
  block->dialog_windows[3]->shown = 1;
  EXPECT_EQ(CardListPageSetup(), 1);
  ASSERT_EQ(inits.size(), 8u);
  for (i32 k = 0; k < 8; ++k) {
    // Rows are 32 high and 40 apart, so k = 0 stands at y 80 and k = 7 at 360. The eighth argument
    // grows by 3 a row, from 3 to 24.
    EXPECT_THAT(inits[k], FieldsAre(block->file_windows + k, 2, 99, 119, 255, 134, 45, 3u * (k + 1),
                                    GuestFloat(132), GuestFloat(80 + 40 * k), GuestFloat(480),
                                    GuestFloat(32), GuestFloat(4)));
  }
  for (i32 i = 0; i < 16; ++i) {
    EXPECT_EQ(static_cast<i32>(block->entry_infos[i / 8][i % 8]->slot_id.Load()), -1);
    EXPECT_EQ(block->entry_flags[i / 8][i % 8], 0);
  }
  // Window 3, shown before the set-up, must be hidden again, while window 7 is opened through the
  // message stub. Hiding therefore has to come before opening, or the new message would be lost.
  for (i32 j = 0; j < 32; ++j) EXPECT_EQ(block->dialog_windows[j]->shown, j == 7 ? 2 : 0) << j;
  EXPECT_EQ(block->dialog_item, 7);
  EXPECT_EQ(block->card_input_lock, 1);
  EXPECT_THAT(saves, ElementsAre(FieldsAre(2, Ptr<void>(0x1A00010))));
  EXPECT_EQ(block->card_work, 0x1A00010u + 0x22100u);
  EXPECT_THAT(resets, ElementsAre(FieldsAre(0)));
  EXPECT_EQ(work->bars[1]->slot_request, 11);
}

// Cells are 104 wide and 112 apart: cell 1 stands at x 276 and cell 7, in the last column, at 276
// + 2 * 112 = 500. Cells 4 and 7 share y 228, the second line of the grid.
TEST_F(CardListPage, TheGridSetUpLaysOutFourByTwoCellsOfOneColour) {
  const auto& inits =
      Stub(SubmenuInitWindow, [](Ptr<SubmenuWindow> w, i32, i32, i32, i32, i32, i32, u32, F32, F32,
                                 F32, F32, F32) { w->ornaments = 1; });
  Stub(RequestSaveList, [](i32, Ptr<void>) { return Ptr<void>(); });  // The task is busy.
  Stub(MenuResetInput);
  Stub(RoundUpMultiple, [](u32 value, u32) { return value; });
  block->card_work = 0x1A00000;
  EXPECT_EQ(CardGridPageSetup(), 1);
  ASSERT_EQ(inits.size(), 8u);
  EXPECT_THAT(inits[7],
              FieldsAre(block->file_windows + 7, 2, 99, 119, 0, 0, 0, 24u, GuestFloat(500),
                        GuestFloat(228), GuestFloat(104), GuestFloat(104), GuestFloat(4)));
  EXPECT_EQ(std::get<8>(inits[1]), GuestFloat(276));
  EXPECT_EQ(std::get<9>(inits[4]), GuestFloat(228));
  EXPECT_EQ(block->file_windows[3]->ornament_style, 1);
  EXPECT_EQ(block->file_windows[3]->ornaments, 0);
  EXPECT_EQ(block->file_windows[3]->translucent, 1);
  // The null result of the refused request is stored as it is, replacing the earlier work address.
  EXPECT_EQ(block->card_work, 0u);
}

// Both pages run on each frame number, the list page first, so the first bar is recorded twice for
// frame 5 and the second twice for frame 11. The neighbouring, later and negative frame numbers
// add nothing.
TEST_F(CardListPage, TheBarsOpenOnFramesFiveAndElevenOnly) {
  const auto& bars = Stub(CreateMenuWindow);
  for (const i32 frame : {4, 5, 6, 11, 17, -1}) {
    block->page_frames = frame;
    CardListPageWindows();
    CardGridPageWindows();
  }
  EXPECT_THAT(bars, ElementsAre(FieldsAre(work->bars + 0), FieldsAre(work->bars + 0),
                                FieldsAre(work->bars + 1), FieldsAre(work->bars + 1)));
}

TEST_F(CardListPage, TheRowsUnlockTheInputOnceAllAreOpenAndTheCursorWrapsOverTheList) {
  for (i32 k = 0; k < 8; ++k) block->file_windows[k]->state = 1;
  block->card_input_lock = 1;
  Frame(kDown);  // The rows are not active yet.
  EXPECT_THAT(*rows, IsEmpty());
  EXPECT_EQ(block->card_input_lock, 1);
  // With the list ready the rows are stepped, and the stub settles them at once, so the lock falls
  // in this same frame. The press of that frame is still dropped: the row stays 1, and moves count
  // from the next frame.
  block->entry_list_ready = 1;
  Frame(kDown);
  EXPECT_EQ(block->card_input_lock, 0);
  EXPECT_EQ(block->panels_shown, 1);
  EXPECT_EQ(block->entry_row, 1);
  struct Case {
    i32 count;
    i16 from;
    u64 events;
    i16 to;
  };
  // Columns are list count, starting row, presses and resulting row. From row 1 of 8, up wraps to
  // 8; from 8, down wraps to 1. A single row wraps onto itself, and up with down in one frame
  // cancels out, leaving row 3.
  const Case cases[] = {
      {8, 1, kUp, 8}, {8, 8, kDown, 1}, {1, 1, kUp, 1}, {1, 1, kDown, 1}, {5, 3, kUp | kDown, 3}};
  for (const Case& c : cases) {
    SaveEntryCount = c.count;
    block->entry_row = c.from;
    Frame(c.events);
    EXPECT_EQ(block->entry_row, c.to) << c.count << " " << c.from;
    // unkDD0 follows the row counted from zero, so it has to change together with entry_row.
    EXPECT_EQ(block->unkDD0, c.to - 1);
  }
  // One sound for each of the four single presses and two for the frame with both. The single-row
  // moves sound although the row stays put, and the two frames before the cases were silent.
  EXPECT_EQ(sounds->size(), 6u);
  // The last case leaves the cursor on row 3, which is window 2 counted from zero. The glow has
  // also left window 0.
  EXPECT_EQ(block->file_windows[2]->glow_phase, 1);
  EXPECT_EQ(block->file_windows[2]->ornaments, 1);
  EXPECT_EQ(block->file_windows[0]->glow_phase, 0);
}

// The game divides by the list's count; with none, the moves only sound.
TEST_F(CardListPage, WithAnEmptyListTheMovesSoundButDoNotDivide) {
  SaveEntryCount = 0;
  block->entry_row = 1;
  Frame(kUp | kDown);
  EXPECT_EQ(sounds->size(), 2u);
  EXPECT_EQ(block->entry_row, 1);
}

TEST_F(CardListPage, CrossConfirmsTheRowAloneAndOtherFlowResultsPauseThePage) {
  // Both buttons arrive in one frame, and the confirm wins: no cancel is recorded and the sole
  // sound is 1002.
  Frame(kCross | kCircle);
  EXPECT_EQ(confirms->size(), 1u);
  EXPECT_THAT(*cancels, IsEmpty());
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1002, 127)));
  // Readying the list rules out the other reason for the rows to stand still, so the flow result
  // alone accounts for the missing row steps and the ignored press.
  flow = 3;
  block->entry_list_ready = 1;
  Frame(kCross);
  EXPECT_THAT(*rows, IsEmpty());
  EXPECT_EQ(confirms->size(), 1u);
}

TEST_F(CardListPage, CancelClosesTheRowsAndThePageGoesBackToThePortPage) {
  // Keeping the lock on shows that the cancel does not depend on it. The press at ready frame 15
  // is dropped and the one at 16 starts the closing.
  block->card_input_lock = 1;
  block->ready_frames = 15;
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 0);
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_EQ(cancels->size(), 1u);
  EXPECT_THAT(*closes, ElementsAre(FieldsAre(10, 11, 1)));
  for (i32 k = 0; k < 8; ++k) EXPECT_EQ(block->file_windows[k]->state, 2);
  // A failed task asks for a new card check, but the close counter still advances: 1 after the
  // cancel, 2 after this frame, then 14 more frames bring it to 16.
  task_state = -1;
  Frame();
  EXPECT_EQ(checks->size(), 1u);
  task_state = 1;
  i32 page = kPage;
  i32 frames = 0;
  // The limit of 40 ends the loop if the page never changes, so a mistake shows up as a failed
  // check and not as a hang.
  while (page == kPage && frames < 40) {
    page = Frame();
    ++frames;
  }
  EXPECT_EQ(page, 2);
  EXPECT_EQ(frames, 14);  // The counter reaches 16 on the 15th closing frame.
  SubmenuKind = 2;        // Opened to save: the submenu ends instead.
  EXPECT_EQ(Frame(), kPage);
  EXPECT_EQ(block->leave, 1);
}

TEST_F(CardListPage, AClosedQuestionHandsItsItemToTheQuestionTable) {
  flow = 0;
  const u32 handler = 0x3F0000;
  // The table holds guest addresses, so the handler is a stub placed at a made-up one. Its return
  // value, 9, must come out of the page logic as the next page.
  const auto& handled = Stub(Fn<i32(Ptr<SubmenuPageRecord>, i32)>(handler),
                             [](Ptr<SubmenuPageRecord>, i32) { return 9; });
  // The table starts at item 4, so item 9 is entry 9 - 4 = 5. The lookup goes by dialog_item and
  // not by the window's index: below, window 6 is the one that closes.
  CardQuestionTable[5] = handler;
  block->dialog_windows[4]->shown = 1;  // A message: hidden once closed.
  block->dialog_windows[4]->state = 2;
  block->dialog_windows[4]->settled = 1;
  block->dialog_windows[6]->shown = 2;
  block->dialog_windows[6]->state = 2;
  block->dialog_windows[6]->settled = 1;
  block->dialog_item = 30;  // No question: the window is hidden.
  EXPECT_EQ(Frame(), kPage);
  EXPECT_EQ(block->dialog_windows[4]->shown, 0);
  EXPECT_EQ(block->dialog_windows[6]->shown, 0);
  EXPECT_EQ(block->dialog_item, 0);
  block->dialog_windows[6]->shown = 2;
  block->dialog_item = 9;
  EXPECT_EQ(Frame(), 9);
  EXPECT_EQ(handled.size(), 1u);
  EXPECT_EQ(block->dialog_item, 0);
}

// The two places of the page that the question table leads to: back to the window's message
// step, after which the window is hidden and the pass goes on, or the cancel without its sound.
TEST_F(CardListPage, TheQuestionTableLeadsBackToTheMessageStepOrClosesThePageWithoutASound) {
  flow = 0;
  // These two addresses are not stubbed. The page recognises them as places of its own, so the
  // table entries must hold exactly these values.
  constexpr u32 kStepMessageAgain = 0x2975D4, kCloseThePage = 0x297590;
  const auto& steps = Stub(MemoryCardDialogStep, [](Ptr<ListWindow>) { return -1; });
  CardQuestionTable[7 - 4] = kStepMessageAgain;
  CardQuestionTable[4 - 4] = kCloseThePage;
  for (const i32 j : {7, 9}) {
    block->dialog_windows[j]->shown = 2;
    block->dialog_windows[j]->settled = 1;
  }
  block->dialog_windows[7]->state = 2;  // Closed; 9 is still open.
  block->dialog_windows[9]->state = 1;
  block->dialog_item = 7;
  EXPECT_EQ(Frame(), kPage);
  // Window 7 is stepped once by the pass and once more through its table entry, then the pass
  // moves on to window 9. A second visit to 9 or a missing one would mean that the jump resumed at
  // the wrong place.
  EXPECT_THAT(
      steps, ElementsAre(FieldsAre(block->dialog_windows + 7), FieldsAre(block->dialog_windows + 7),
                         FieldsAre(block->dialog_windows + 9)));
  EXPECT_EQ(block->dialog_windows[7]->shown, 0);
  EXPECT_EQ(block->dialog_windows[9]->shown, 2);
  EXPECT_EQ(block->dialog_item, 0);
  EXPECT_EQ(block->close_timer, 0);

  block->dialog_windows[9]->state = 2;
  block->dialog_item = 4;
  EXPECT_EQ(Frame(), kPage);
  EXPECT_EQ(block->dialog_item, 0);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_EQ(cancels->size(), 1u);
  EXPECT_THAT(*closes, ElementsAre(FieldsAre(10, 11, 1)));
  for (i32 k = 0; k < 8; ++k) EXPECT_EQ(block->file_windows[k]->state, 2);
  EXPECT_THAT(*sounds, IsEmpty());
  // Closing the page leaves the pass before the window is hidden, so 9 keeps its 2, unlike window
  // 7 above.
  EXPECT_EQ(block->dialog_windows[9]->shown, 2);
}

TEST_F(CardListPage, EachRowShowsItsSlotEmptyFlaggedOrWithTheSavesTitleAndNumbers) {
  const auto& windows = Stub(SubmenuDrawWindow);
  const auto& strings = Stub(SubmenuDrawString);
  const auto& texts = Stub(SubmenuDrawText);
  const auto& numbers = Stub(SubmenuDrawStringRight);
  // Writes the first variable argument as decimal text, so the formatting runs without the game's
  // own format strings.
  const auto& formats = Stub(FormatString, [](Ptr<char> text, Ptr<char>, VarArgs values) {
    PlantString(text, std::to_string(values.Next<i32>()));
    return 0;
  });
  Stub(SubmenuDrawListWindow);
  SaveEntryCount = 3;
  block->unkDD6 = 1;
  PlantFloats(&CardTextDepth, {2.0});
  PlantFloats(&CardFlaggedTextDepth, {3.0});
  // The list maps rows to slots: row 0 shows slot 2, row 1 slot 5 and row 2 slot 6, all in the
  // second group because unkDD6 is 1. List entries count from one, hence k + 1.
  const i8 slots[] = {2, 5, 6};
  for (i32 k = 0; k < 3; ++k) {
    block->entry_list[k + 1]->number = static_cast<i8>(slots[k]);
    const Ptr<SubmenuWindow> row = block->file_windows + k;
    row->state = 1;
    row->alpha = 100 + k;
    PlantFloats(&row->target_x, {100, 50.0 + 40 * k, 300});
  }
  block->file_windows[1]->hold = 1;  // Still waiting to open: no text.
  block->entry_infos[1][2]->slot_id = static_cast<u32>(-1);
  block->entry_flags[1][2] = 1;  // Empty comes first.
  block->entry_infos[1][6]->number = 12;
  block->entry_infos[1][6]->value = 34;
  CardListPageDraw();
  EXPECT_EQ(windows.size(), 3u);
  ASSERT_EQ(strings.size(), 2u);
  // The text is drawn twice, first one unit right and down, then in place. The place is the row's
  // target plus 8 and 4: 100 + 8 = 108 and 50 + 4 = 54.
  EXPECT_THAT(strings[0], FieldsAre(Ptr<char>(0x4D0F28), 255, 1, testing::_, GuestFloat(109),
                                    GuestFloat(55), GuestFloat(2)));
  EXPECT_THAT(strings[1], FieldsAre(Ptr<char>(0x4D0F28), 255, 0, testing::_, GuestFloat(108),
                                    GuestFloat(54), GuestFloat(2)));
  // The calls share one colour record that is rewritten for each row, so reading it after the draw
  // gives the last row's alpha, 100 + 2, and not that of the row this string belongs to.
  const Ptr<void> empty_colour = std::get<3>(strings[0]);
  EXPECT_EQ(empty_colour.As<FlatColourWords>()->a, 102);  // The last row's alpha.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_THAT(texts[0], FieldsAre(block->entry_infos[1][6]->name.As<u8>(), 255, 0, testing::_,
                                  GuestFloat(108), GuestFloat(134), GuestFloat(2)));
  EXPECT_EQ(formats.size(), 2u);
  ASSERT_EQ(numbers.size(), 2u);
  // Numbers are placed from the right edge: 100 + 300 - 8 = 392. Row 2 has its top at 50 + 80 =
  // 130, so the two lines fall at 138 and 150.
  EXPECT_THAT(numbers[0], FieldsAre(testing::_, 255, empty_colour, GuestFloat(392), GuestFloat(138),
                                    GuestFloat(2)));
  EXPECT_EQ(std::get<4>(numbers[1]), GuestFloat(150));
  // A flagged slot that is used shows the fixed text.
  block->entry_infos[1][2]->slot_id = 0;
  CardListPageDraw();
  EXPECT_THAT(texts[1], FieldsAre(Ptr<u8>(0x4D0F38), 255, 0, testing::_, GuestFloat(108),
                                  GuestFloat(54), GuestFloat(3)));
}

TEST_F(CardListPage, TheOverlayDrawsTheShownRowsCornersAndTheChosenPortsPanel) {
  const auto& corners = Stub(SubmenuDrawWindowCorners);
  const auto& panels = Stub(SubmenuDrawTintedIconStrip);
  Stub(SubmenuDrawListWindowOverlay);
  SaveEntryCount = 0;
  block->unkDD6 = 1;
  block->card_states[1] = 1;
  // The fade is cut to a whole number, not rounded: 127.9 is drawn as 127.
  PlantFloats(block->slot_fades, {0.0, 127.9});
  CardListPageOverlay();
  EXPECT_THAT(corners, IsEmpty());
  EXPECT_THAT(panels, ElementsAre(FieldsAre(1, 1, 0, 127, GuestFloat(28), GuestFloat(72),
                                            GuestFloat(16), GuestFloat(56))));
  // Raising the count to 2 brings in the corners of the first two windows, so the list's count
  // decides how many rows get them.
  SaveEntryCount = 2;
  CardListPageOverlay();
  EXPECT_THAT(corners,
              ElementsAre(FieldsAre(block->file_windows + 0), FieldsAre(block->file_windows + 1)));
}

}  // namespace
}  // namespace lifted
