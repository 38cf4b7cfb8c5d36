// The card port page: its set-up by command kind, its bars, the port choice driven by scripted
// presses, the refusals, the close and where it leads, the check-only mode and the drawing.
#include <algorithm>
#include <vector>

#include "card_fades.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives the port page through scripted frames and checks where each choice, refusal or close
// leads. The fixture's stubs feed four switchable results into the logic: the card task's state,
// the driver's result, the load flow and the message step. The block keeps the outcome between
// frames: next_page records whether a port was accepted, and close_timer runs until the logic
// returns another page or sets leave. Tests therefore reset or plant those fields before the frame
// they study. Set-up, bars and drawing are called directly, outside the frame loop.
inline constexpr u64 kRight = 0x20, kLeft = 0x80, kCross = 0x20000000, kCircle = 0x40000000;
inline constexpr u8 kPage = 2;

// Starts with command 1 and ready_frames at 20, past the point where a cancel is accepted. The
// stubs read the result members when they are called, so a test changes task_state, driver_result,
// flow or message_step between frames without stubbing again.
class CardPortPage : public GameTest {
 public:
  CardPortPage() {
    SubmenuPagePointer = block;
    SubmenuWorkPointer = work;
    block->page = kPage;
    block->ready_frames = 20;
    block->command = 1;
    sounds = &Stub(PlaySoundEffect);
    messages = &Stub(MemoryCardListItem, [this](i32 item) {
      block->dialog_item = static_cast<u8>(item);
      block->dialog_windows[item]->shown = 2;
      return block->dialog_windows + item;
    });
    cancels = &Stub(EndMemoryCardPolling);
    closes = &Stub(RequestWindowsClose, [](i32, i32, i32) {});
    screens = &Stub(Menu2DScreenSetup);
    checks = &Stub(RequestCardCheck);
    StubApproachFloat(*this);
    // Delivers two separate things: the task's state goes into the block, while the returned
    // driver result matters to the check-only mode.
    Stub(MemoryCardScreenStep, [this](i32) {
      block->task_result = task_state;
      return driver_result;
    });
    Stub(MemoryCardLoadFlow, [this] { return flow; });
    Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow>) {});
    message_steps = &Stub(MemoryCardDialogStep, [this](Ptr<ListWindow>) { return message_step; });
  }

  // The page's logic alone, the events as the first pad's word, then the count its host keeps.
  i32 Frame(u64 events = 0) {
    MenuInputBlock[0]->all = events;
    const i32 page = CardPortPageLogic(block, 24);
    block->ready_frames = block->ready_frames + 1;
    return page;
  }

  // Meets the conditions that the refusal cases test (a status, a formatted card, at least one
  // save), so a confirm on this port is accepted for command 1.
  void ReadyPort(i32 port) {
    block->card_states[port] = 1;
    block->card_slots[port]->card_formatted = 1;
    block->card_slots[port]->save_count = 1;
  }

  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuScreenBlock::kBytes).As<SubmenuScreenBlock>();
  Ptr<SubmenuWork> work = NewBytes(0x100).As<SubmenuWork>();
  i8 task_state = 1;
  i32 driver_result = 0;
  i32 flow = -1;
  i32 message_step = -1;
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<i32>* messages = nullptr;
  const std::vector<std::tuple<>>* cancels = nullptr;
  const Calls<i32, i32, i32>* closes = nullptr;
  const Calls<i32, i32, i32>* screens = nullptr;
  const std::vector<std::tuple<>>* checks = nullptr;
  const Calls<Ptr<ListWindow>>* message_steps = nullptr;
};

TEST_F(CardPortPage, TheSetUpPreparesTheCardSlotsOfTheCommandsPage) {
  SubmenuAreaA = Ptr<u8>(0x1A00000);
  SubmenuAreaB = Ptr<u8>(0x1B00000);
  SubmenuAreaC = Ptr<u8>(0x1C00000);
  struct Case {
    u8 kind;
    i32 variant;
    u32 base;
    u32 half;
    std::vector<i32> setups;
  };
  // Columns are command, SaveNameSet, expected data area, offset inside the block and expected
  // reset arguments. Command 2 picks its area by the variant: 1 gives area B, 0 gives area A.
  // Command 4 takes area C and resets with 1. Commands 0 and 5 prepare nothing, so the planted
  // 0x1D00000 must survive.
  const Case cases[] = {
      {1, 1, 0x1A00000, 0x6C80, {0}}, {2, 1, 0x1B00000, 0x6C80, {0}},
      {2, 0, 0x1A00000, 0x6C80, {0}}, {4, 0, 0x1C00000, 0x13480, {1}},
      {0, 1, 0x1D00000, 0x0, {}},     {5, 0, 0x1D00000, 0x0, {}},
  };
  for (const Case& c : cases) {
    // Stubbing again inside the loop gives each case its own call record, so the arguments of one
    // case are not counted in the next.
    const auto& setups = Stub(ResetSaveDataAndCheckCard);
    block->command = c.kind;
    SaveNameSet = c.variant;
    SubmenuUnk4D9ADC = 0;
    block->free_memory = Ptr<u8>(0x1E00000);
    block->card_work = 0x1F00000;
    // The planted 7 tells an untouched status from a reset one, which becomes -1. Both ports are
    // planted alike, because the set-up treats them the same.
    for (i32 k = 0; k < 2; ++k) {
      block->card_states[k] = 7;
      block->card_slots[k]->data = Ptr<void>(0x1D00000);
      block->card_slots[k]->unk0C = 0;
    }
    block->dialog_windows[5]->shown = 1;
    EXPECT_EQ(CardPortPageSetup(), 1);
    std::vector<i32> arguments;
    for (const auto& [grid] : setups) arguments.push_back(grid);
    EXPECT_EQ(arguments, c.setups) << +c.kind;
    // card_work is taken from free_memory in the cases that prepare no slots too.
    EXPECT_EQ(block->card_work, 0x1E00000u);
    EXPECT_EQ(block->dialog_windows[5]->shown, 0);
    EXPECT_EQ(block->card_input_lock, 1);
    EXPECT_EQ(block->entry_row, 1);
    for (i32 k = 0; k < 2; ++k) {
      EXPECT_EQ(block->card_slots[k]->data.Load().address, c.base) << +c.kind;
      // unk0C is an address inside the screen block: with 0x6C80 expected, it is the block's own
      // address plus 0x6C80. Both slots get the same value.
      EXPECT_EQ(block->card_slots[k]->unk0C, c.half == 0 ? 0 : block.address + c.half);
      EXPECT_EQ(block->card_states[k], c.half == 0 ? 7 : -1);
    }
    EXPECT_EQ(SubmenuUnk4D9ADC, c.half == 0 ? 0 : 1);
  }
  EXPECT_EQ(work->bars[0]->slot_request, 10);
  EXPECT_EQ(work->bars[1]->slot_request, 11);
  EXPECT_THAT(*messages, IsEmpty());
  // The flag works once: 1 opens message 21 and becomes 2, so running the set-up again does not
  // open the message a second time.
  block->opened_with_flag = 1;
  CardPortPageSetup();
  EXPECT_THAT(*messages, ElementsAre(FieldsAre(21)));
  EXPECT_EQ(block->opened_with_flag, 2);
  CardPortPageSetup();
  EXPECT_EQ(messages->size(), 1u);
}

TEST_F(CardPortPage, TheBarsOpenOnFramesFiveAndElevenAndNotInCheckOnlyMode) {
  const auto& bars = Stub(CreateMenuWindow);
  for (const i32 frame : {0, 5, 11, 17, -1}) {
    block->page_frames = frame;
    CardPortPageWindows();
  }
  EXPECT_THAT(bars, ElementsAre(FieldsAre(work->bars + 0), FieldsAre(work->bars + 1)));
  // Frame 5 opened a bar a moment ago, so the unchanged count of 2 is due to this mode and not to
  // the frame number.
  block->opened_for_question = 1;
  block->page_frames = 5;
  CardPortPageWindows();
  EXPECT_EQ(bars.size(), 2u);
}

TEST_F(CardPortPage, ThePlayerSwitchesPortsOnceThePanelsAreInAndAConfirmLeadsToTheListPage) {
  block->card_states[0] = 1;
  ReadyPort(1);
  block->card_states[0] =
      -1;  // Port 1 has no status yet: its panel stays out and is not waited for.
  block->card_input_lock = 1;
  i32 frames = 0;
  // Right is held throughout, yet no sound or switch follows, not even in the frame that unlocks
  // the input. The limit of 40 stops a lock that never falls.
  while (block->card_input_lock != 0 && frames < 40) {
    Frame(kRight);  // Ignored while the input is locked.
    ++frames;
  }
  EXPECT_EQ(frames, 16);  // 128 in steps of 8.
  EXPECT_EQ(block->panels_shown, 1);
  EXPECT_EQ(block->unkDD6, 0);
  EXPECT_THAT(*sounds, IsEmpty());
  // Left and right together make one switch, not two, which would end on the first port again. The
  // switch comes before the confirm: the old port has status -1 and the new one is ready. Cross
  // also wins over circle, so no cancel is recorded.
  Frame(kLeft | kRight | kCross | kCircle);  // One switch, then the confirm on the new port.
  EXPECT_EQ(block->unkDD6, 1);
  EXPECT_EQ(block->next_page, 1);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1001, 127), FieldsAre(1002, 127)));
  EXPECT_THAT(*closes, ElementsAre(FieldsAre(10, 11, 1)));
  EXPECT_THAT(*cancels, IsEmpty());
  i32 page = kPage;
  frames = 0;
  while (page == kPage && frames < 40) {
    page = Frame();
    ++frames;
  }
  // Command 1 leads to page 3. The counter alone would need 15 frames to go from 1 to 16, but a
  // fade of 128 in steps of 8 takes 16, so the page waits for the panel.
  EXPECT_EQ(page, 3);
  EXPECT_EQ(frames, 16);  // The panel's fade out takes one frame longer than the counter.
}

TEST_F(CardPortPage, ARefusedConfirmOpensTheMessageOfTheKindAndThePortsCard) {
  struct Case {
    u8 kind;
    i8 status, formatted, saves;
    i32 variant;
    i32 item;  // 0: accepted.
  };
  // With status 0, command 1 gets message 1. An unformatted card gives 13 for commands 1 and 3 but
  // 29 for command 2, while command 5 accepts it. Having no saves is fine for command 1, gives 17
  // for command 2 with variant 1, and 23 or 31 for command 4 with variant 1 or 0.
  const Case cases[] = {
      {1, 0, 1, 1, 0, 1},  {1, 1, 0, 1, 0, 13}, {3, 1, 0, 0, 0, 13}, {1, 1, 1, 0, 0, 0},
      {2, 1, 1, 0, 1, 17}, {2, 1, 0, 1, 0, 29}, {2, 1, 1, 1, 0, 0},  {4, 1, 1, 0, 1, 23},
      {4, 1, 1, 0, 0, 31}, {5, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    block->command = c.kind;
    block->card_states[0] = c.status;
    block->card_slots[0]->card_formatted = c.formatted;
    block->card_slots[0]->save_count = c.saves;
    SaveNameSet = c.variant;
    // An accepted case starts a closing and a refused one leaves a message item behind, so these
    // fields are cleared before the next press.
    block->card_input_lock = 0;
    block->close_timer = 0;
    block->next_page = 0;
    block->dialog_item = 0;
    const std::size_t before = messages->size();
    Frame(kCross);
    if (c.item == 0) {
      EXPECT_EQ(messages->size(), before) << +c.kind;
      EXPECT_EQ(block->next_page, 1);
      EXPECT_EQ(block->close_timer, 1);
    } else {
      ASSERT_EQ(messages->size(), before + 1) << +c.kind;
      EXPECT_EQ(std::get<0>(messages->back()), c.item);
      EXPECT_EQ(block->close_timer, 0);
    }
  }
}

TEST_F(CardPortPage, CancelIsTakenFromTheSixteenthReadyFrameEvenWhileTheInputIsLocked) {
  block->card_input_lock = 1;
  // The first press falls on ready frame 15 and does nothing. Frame then raises the count, so the
  // same press is taken at 16.
  block->ready_frames = 15;
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 0);
  Frame(kCircle);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1003, 127)));
  EXPECT_EQ(cancels->size(), 1u);
  // Zero here marks a closing without a chosen port, which later leads back and not on to a list.
  EXPECT_EQ(block->next_page, 0);
}

TEST_F(CardPortPage, AClosingWaitsForTheCardTaskAndWithoutAPortLeadsBackToTheMainPage) {
  // A counter already beyond 16 leaves the card task as the one thing that can hold the page: at
  // -1 the page stays and asks for another check.
  block->close_timer = 20;
  task_state = -1;
  EXPECT_EQ(Frame(), kPage);
  EXPECT_EQ(checks->size(), 1u);
  task_state = 1;
  block->command = 4;
  block->opened_with_flag = 2;
  EXPECT_EQ(Frame(), 1);
  EXPECT_EQ(block->leave, 1);
  EXPECT_EQ(SubmenuUnk4D9894, 1);
  EXPECT_THAT(*screens, ElementsAre(FieldsAre(0, 0, 0)));
  block->opened_for_card = 1;  // The open request keeps the page and opens the save screen.
  EXPECT_EQ(Frame(), kPage);
  EXPECT_THAT(*screens, ElementsAre(FieldsAre(0, 0, 0), FieldsAre(0, 2, 0)));
  block->opened_for_card = 0;
  // With a port accepted, the command picks the target: 6 goes to page 1 and 3 to page 4.
  block->next_page = 1;
  block->command = 6;
  EXPECT_EQ(Frame(), 1);
  block->command = 3;
  EXPECT_EQ(Frame(), 4);
}

TEST_F(CardPortPage, MessageWindowsAreSteppedUntilOneIsBusyAndTheClosedPortMessageLeadsOn) {
  flow = 0;
  block->dialog_item = 15;
  block->dialog_windows[3]->shown = 2;
  block->dialog_windows[9]->shown = 2;
  // A step result of 1 marks a busy window and ends the pass, so window 3 is stepped and window 9
  // is not reached. With -1 below, the pass goes on to window 9.
  message_step = 1;
  Frame();
  EXPECT_THAT(*message_steps, ElementsAre(FieldsAre(block->dialog_windows + 3)));
  message_step = -1;
  block->dialog_windows[9]->state = 2;
  block->dialog_windows[9]->settled = 1;
  block->card_states[0] = 0;  // The chosen port has no card: the message only closes.
  Frame();
  EXPECT_EQ(block->dialog_item, 0);
  EXPECT_EQ(block->dialog_windows[9]->shown, 0);
  EXPECT_EQ(block->close_timer, 0);
  // Item 15 again, now with status 1 on the chosen port: closing the message counts as accepting
  // the port, so the page starts to close with next_page at 1.
  block->dialog_item = 15;
  block->dialog_windows[3]->state = 2;
  block->dialog_windows[3]->settled = 1;
  block->card_states[0] = 1;
  Frame();
  EXPECT_EQ(block->next_page, 1);
  EXPECT_EQ(block->close_timer, 1);
}

TEST_F(CardPortPage, InCheckOnlyModeTheResultOpensItsMessageAndTheAnswerRepeatsOrEndsTheCheck) {
  block->opened_for_question = 2;
  // The table is indexed by the driver result plus 4, so -4 to 1 use entries 0 to 5. The first
  // four lead to messages 20, 26, 27 and 19; results 0 and 1 share an entry that opens none.
  const u32 words[] = {0x296758, 0x296760, 0x296768, 0x296770, 0x296780, 0x296780};
  for (i32 i = 0; i < 6; ++i) CardCheckResultTable[i] = words[i];
  const i32 expected[] = {20, 26, 27, 19};
  for (i32 r = -4; r <= 1; ++r) {
    driver_result = r;
    block->dialog_item = 0;
    const std::size_t before = messages->size();
    Frame();
    if (r < 0) {
      ASSERT_EQ(messages->size(), before + 1);
      EXPECT_EQ(std::get<0>(messages->back()), expected[r + 4]);
    } else {
      EXPECT_EQ(messages->size(), before);
    }
    // Hides the window just opened so that the next result starts clean. For results 0 and 1 the
    // remainder merely keeps the index within the four items and hides a window that is already
    // hidden.
    block->dialog_windows[expected[(r + 4) % 4]]->shown = 0;
  }
  // A result outside the table must be ignored, which leaves the count at the four messages of the
  // loop.
  driver_result = 9;
  block->dialog_item = 0;
  Frame();
  EXPECT_EQ(messages->size(), 4u);
  // The second row repeats the check; a window closed otherwise ends it.
  driver_result = -4;
  Frame();
  EXPECT_EQ(block->dialog_item, 20);
  Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow> w) {
    w->answer = 2;
    w->state = 2;
    w->settled = 1;
  });
  // Starting from 2 makes the repeat visible: answer 2 sets the field back to 1 and hides the
  // window, without a cancel.
  block->opened_for_question = 2;
  Frame();
  EXPECT_EQ(block->opened_for_question, 1);
  EXPECT_EQ(block->dialog_windows[20]->shown, 0);
  EXPECT_THAT(*cancels, IsEmpty());
  Stub(SubmenuUpdateListWindow, [](Ptr<ListWindow> w) {
    w->answer = 0;
    w->state = 2;
    w->settled = 1;
  });
  Frame();
  EXPECT_EQ(cancels->size(), 1u);
  EXPECT_EQ(block->close_timer, 1);
  task_state = -1;
  Frame();
  EXPECT_EQ(block->leave, 0);
  EXPECT_EQ(checks->size(), 1u);
  task_state = 1;
  // This mode does not wait for the counter to reach 16: it leaves as soon as the task allows it.
  // The counter stands at 3, as it went from 1 to 2 in the frame held back by the task. No bars
  // were opened, so none are asked to close.
  EXPECT_EQ(Frame(), kPage);
  EXPECT_EQ(block->leave, 1);
  EXPECT_EQ(block->close_timer, 3);
  EXPECT_THAT(*closes, IsEmpty());
}

TEST_F(CardPortPage, TheOverlayDrawsThePanelsOfThePortsWithAStatusThenTheShownWindows) {
  const auto& panels = Stub(SubmenuDrawTintedIconStrip);
  const auto& bodies = Stub(SubmenuDrawListWindow);
  const auto& overlays = Stub(SubmenuDrawListWindowOverlay);
  PlantFloats(CardPanelLefts, {40, 360});
  PlantFloats(CardPanelTops, {120, 130});
  // A status of -1 leaves port 0 without a panel although its fade is 50, while status 0 still
  // counts as a status and is drawn. The fade 100.7 is cut to 100, and the position 360, 130 comes
  // from the second entries of the planted tables.
  block->card_states[0] = -1;
  block->card_states[1] = 0;
  PlantFloats(block->slot_fades, {50.0, 100.7});
  block->unkDD6 = 1;
  block->dialog_windows[4]->shown = 2;
  // The draw call passes the shown window's body and the overlay call its overlay, so both are
  // needed to see the whole window.
  CardPortPageDraw();
  CardPortPageOverlay();
  EXPECT_THAT(panels, ElementsAre(FieldsAre(1, 0, 1, 100, GuestFloat(360), GuestFloat(104),
                                            GuestFloat(130), GuestFloat(88))));
  EXPECT_THAT(bodies, ElementsAre(FieldsAre(block->dialog_windows + 4)));
  EXPECT_THAT(overlays, ElementsAre(FieldsAre(block->dialog_windows + 4)));
}

}  // namespace
}  // namespace lifted
