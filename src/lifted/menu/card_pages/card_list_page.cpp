// The card list page: the save slots of the chosen card in up to eight rows. The player moves
// over the rows and confirms one, answers the card messages, or cancels back to the port page.
#include "lifted/library/format/routines.h"
#include "lifted/menu/card_pages/card_slot_pages.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace screen_r {

inline constexpr i32 kFirstMessage = 7;
inline constexpr i32 kPorts = 2, kSlotsPerPort = 8;
inline constexpr u32 kWorkAlignment = 16;

void DrawCardSlotOverlay() {
  if (SaveEntryCount > 0) {
    SubmenuDrawWindowCorners(Block()->file_windows + 0);
    for (i32 k = 1; k < SaveEntryCount; ++k) {
      LoopHead();
      SubmenuDrawWindowCorners(Block()->file_windows + k);
    }
  }
  const i32 port = Block()->unkDD6;
  SubmenuDrawTintedIconStrip(port, Block()->card_states[port], 0, Trunc(Block()->slot_fades[port]),
                             28.0f, 72.0f, 16.0f, 56.0f);
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    if (CardList(j)->shown != 0) SubmenuDrawListWindowOverlay(CardList(j));
  }
}

void StartCardSlotPage() {
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    CardList(j)->shown = 0;
  }
  MemoryCardListItem(kFirstMessage);
  Block()->pending_request = 0;
  Block()->pending_operation2 = 0;
  Block()->entry_list_ready = 0;
  Block()->card_error_handled = 0;
  Block()->card_input_lock = 1;
  for (i32 p = 0; p < kPorts; ++p) {
    for (i32 i = 0; i < kSlotsPerPort; ++i) {
      LoopHead();
      Block()->entry_infos[p][i]->slot_id = static_cast<u32>(kNoEntry);
      Block()->entry_flags[p][i] = 0;
    }
  }
  const u32 work = RoundUpMultiple(Block()->card_work, kWorkAlignment);
  Block()->card_work = work;
  // A busy save task answers 0, which the page keeps as its work pointer.
  const Ptr<void> next = RequestSaveList(Block()->unkDD6 + 1, Ptr<void>(work));
  Block()->card_work = next.address;
  MenuResetInput(0);
}

}  // namespace screen_r

namespace {

using namespace screen_r;

inline constexpr i32 kRows = 8;
inline constexpr i32 kPortPage = 2;
inline constexpr i32 kFirstQuestion = 4, kQuestions = 22;
inline constexpr u8 kQuestionShown = 2;
inline constexpr F32 kFadeStep = 8.0f;
inline constexpr i32 kTextLimit = 255;
inline constexpr i32 kShadow = 1, kText = 0;
// The places of this routine that the question table is known to lead to: the call of the
// window's message step (its argument is set in the call's delay slot), from which the window,
// now with no item pending, is hidden and the pass goes on; and the cancel's instructions after
// its sound, which end the card work and close the page.
inline constexpr u32 kStepMessageAgain = 0x2975D4, kCloseAfterQuestion = 0x297590;

Ptr<SubmenuWindow> Row(i32 k) { return Block()->file_windows + k; }

i32 Stay() { return Block()->page; }

void FadePanels(F32 target) {
  ApproachFloat(Block()->slot_fades + 0, target, kFadeStep);
  ApproachFloat(Block()->slot_fades + 1, target, kFadeStep);
}

// The rows close with the panel; the page goes back to the port page once 16 frames have passed,
// the card task runs and everything is closed, or ends the submenu when it was opened to save.
i32 StepClose() {
  const u8 timer = CountCloseFrame(Block());
  FadePanels(0.0f);
  i32 closed = 0;
  for (i32 k = 0; k < kRows; ++k) {
    LoopHead();
    SubmenuUpdateWindow(Row(k));
    if (Finished(Row(k), kClosing)) ++closed;
  }
  const i8 task = Block()->task_result;
  if (task > 0) {
    if (timer >= kCloseFrames && Block()->slot_fades[0] == 0.0f && Block()->slot_fades[1] == 0.0f &&
        closed == kRows) {
      if (SubmenuKind != 0) {
        Block()->leave = 1;
        return Stay();
      }
      return kPortPage;
    }
    return Stay();
  }
  if (task < 0) RequestCardCheck();
  return Stay();
}

// The cancel from its sound on, where the question table's close also lands: the card work ends,
// and the rows and both bars start closing at once.
i32 ClosePage() {
  EndMemoryCardPolling();
  for (i32 k = 0; k < kRows; ++k) {
    LoopHead();
    Row(k)->hold = 0;
    Row(k)->state = kClosing;
  }
  RequestWindowsClose(kTitleBar, kBottomBar, kBarsClosing);
  Block()->close_timer = 1;
  return Stay();
}

// The message windows in turn until one is busy. A closed question hands its item to the
// question table; any other closed window is hidden.
bool StepMessageWindows(i32* result) {
  if (Block()->dialog_item == 0) return false;
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    const Ptr<ListWindow> list = CardList(j);
    if (list->shown == 0) continue;
    SubmenuUpdateListWindow(list);
    // Each pass from the message step on; a question's table word may lead back to it.
    for (;;) {
      if (MemoryCardDialogStep(list) != kCardStepIdle) {
        *result = Stay();
        return true;
      }
      if (!Finished(list, kClosing)) break;
      if (list->shown != kQuestionShown) {
        list->shown = 0;
        break;
      }
      const u8 item = Block()->dialog_item;
      Block()->dialog_item = 0;
      if (static_cast<u32>(item - kFirstQuestion) >= static_cast<u32>(kQuestions)) {
        list->shown = 0;
        break;
      }
      switch (const u32 word = CardQuestionTable[item - kFirstQuestion]) {
        case kStepMessageAgain: LoopHead(); continue;
        case kCloseAfterQuestion: *result = ClosePage(); return true;
        default: *result = CardListPageLogic.JumpTo(word, Block(), 24); return true;
      }
    }
  }
  return false;
}

// The game divides by the list's count; with no rows the cursor has nowhere to go.
void MoveCursor(bool up) {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  const i32 count = SaveEntryCount;
  if (count <= 0) return;
  const i32 cursor = Block()->entry_row;
  const i16 index = static_cast<i16>(Rem(up ? count - 2 + cursor : cursor, count));
  Block()->unkDD0 = static_cast<u16>(index);
  Block()->entry_row = static_cast<i16>(index + 1);
}

bool TakeInput(i32* result) {
  if (Block()->card_input_lock == 0) {
    if (Event(kMenuUp)) MoveCursor(true);
    if (Event(kMenuDown)) MoveCursor(false);
    if (Event(MenuNewPress(kMenuCross))) {
      PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
      ChooseEntryDialog();
      *result = Stay();
      return true;
    }
  }
  if (!CancelTaken()) return false;
  PlaySoundEffect(kMenuCancelSound, kSoundParameter);
  *result = ClosePage();
  return true;
}

// The cursor row is highlighted; its highlight is held while a card message waits.
void MarkCursorRow() {
  for (i32 k = 0; k < kRows; ++k) {
    LoopHead();
    const Ptr<SubmenuWindow> row = Row(k);
    if (k + 1 != Block()->entry_row) {
      row->glow_phase = 0;
    } else if (Block()->dialog_item != 0) {
      row->ornaments = 0;
      row->glow_phase = 1;
    } else {
      if (row->glow_phase == 0) row->glow_phase = 1;
      row->ornaments = 1;
    }
  }
}

// The rows open once the card flow has made them active; input waits until all eight are open
// and the card task runs.
i32 StepRows() {
  i32 open = 0;
  if (static_cast<i8>(Block()->entry_list_ready.Load()) == 1) {
    for (i32 k = 0; k < kRows; ++k) {
      LoopHead();
      SubmenuUpdateWindow(Row(k));
      if (Finished(Row(k), kOpening)) ++open;
    }
  }
  if (open != kRows || Block()->task_result <= 0) open = 0;
  Block()->card_input_lock = open == 0 ? 1 : 0;
  if (open != 0) Block()->panels_shown = 1;
  return Stay();
}

void DrawRowText(Ptr<SubmenuWindow> row, i32 k, Ptr<FlatColourWords> colours, F32 depth) {
  colours[0]->a = row->alpha;
  colours[2]->a = row->alpha;
  colours[1]->a = row->alpha;
  const i32 port = Block()->unkDD6;
  const i32 entry = ListedEntry(k + 1);
  const Ptr<SlotListItem> save = Block()->entry_infos[port] + entry;
  const F32 x = row->target_x;
  const F32 y = row->target_y;
  const F32 width = row->target_width;
  if (static_cast<i32>(save->slot_id.Load()) == kNoEntry) {
    SubmenuDrawString(CardEmptySlotText, kTextLimit, kShadow, colours + 2, x + 8.0f + 1.0f,
                      y + 4.0f + 1.0f, depth);
    SubmenuDrawString(CardEmptySlotText, kTextLimit, kText, colours + 2, x + 8.0f, y + 4.0f, depth);
  } else if (Block()->entry_flags[port][entry] == 1) {
    SubmenuDrawText(CardFlaggedSlotText, kTextLimit, 0, colours + 1, x + 8.0f, y + 4.0f,
                    CardFlaggedTextDepth);
  } else {
    SubmenuDrawText(save->name.As<u8>(), kTextLimit, 0, colours + 0, x + 8.0f, y + 4.0f, depth);
    Local<char[32]> text;
    FormatString(text, CardFirstNumberFormat, {save->number.Load()});
    SubmenuDrawStringRight(text, kTextLimit, colours + 2, x + width - 8.0f, y + 8.0f, depth);
    FormatString(text, CardSecondNumberFormat, {static_cast<i32>(save->value.Load())});
    SubmenuDrawStringRight(text, kTextLimit, colours + 2, x + width - 8.0f, y + 20.0f, depth);
  }
}

}  // namespace

i32 CardListPageSetup::Body() {
  SetCardPageBars();
  F32 y = 80.0f;
  for (i32 k = 0; k < kRows; ++k) {
    LoopHead();
    SubmenuInitWindow(Row(k), 2, 99, 119, 255, 134, 45, static_cast<u32>(3 * (k + 1)), 132.0f, y,
                      480.0f, 32.0f, 4.0f);
    y = y + 40.0f;
  }
  StartCardSlotPage();
  return 1;
}

void CardListPageWindows::Body() { CreateBarsOnFrames(); }

i32 CardListPageLogic::Body(Ptr<SubmenuPageRecord>, i32) {
  MemoryCardScreenStep(0);
  if (Block()->close_timer != 0) return StepClose();
  FadePanels(128.0f);
  const i32 flow = MemoryCardLoadFlow();
  i32 result = 0;
  if (flow == kCardFlowWindows) {
    if (StepMessageWindows(&result)) return result;
  } else if (flow == kCardFlowInput) {
    if (TakeInput(&result)) return result;
  } else {
    return Stay();
  }
  MarkCursorRow();
  return StepRows();
}

// The rows of the shown slots, each with its slot's text once its window has begun to open;
// then the shown message windows.
void CardListPageDraw::Body() {
  Local<FlatColourWords[3]> colours;
  const Ptr<FlatColourWords> colour = colours;
  const Ptr<FlatColourWords> sources[3] = {SubmenuMessageColours + 0, SubmenuMessageColours + 1,
                                           TextBoxCaptionColour.As<FlatColourWords>()};
  for (i32 c = 0; c < 3; ++c) {
    colour[c]->r = sources[c]->r;
    colour[c]->g = sources[c]->g;
    colour[c]->b = sources[c]->b;
  }
  const F32 depth = CardTextDepth;
  for (i32 k = 0; k < SaveEntryCount; ++k) {
    LoopHead();
    const Ptr<SubmenuWindow> row = Row(k);
    SubmenuDrawWindow(row);
    const u8 state = row->state;
    if ((state == kOpening || state == kClosing) && row->hold == 0) {
      DrawRowText(row, k, colour, depth);
    }
  }
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    if (CardList(j)->shown != 0) SubmenuDrawListWindow(CardList(j));
  }
}

void CardListPageOverlay::Body() { DrawCardSlotOverlay(); }

}  // namespace lifted
