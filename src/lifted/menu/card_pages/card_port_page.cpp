// The card port page: the player picks card port 1 or 2 for the saves the next page shows, or, in
// check-only mode, the card driver checks both ports and the page shows what it found.
#include "lifted/menu/card_pages/pages.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace screen_r;

inline constexpr i32 kFileMessage = 21;  // Opened when the submenu was opened with its flag.
inline constexpr u8 kFileMessageConsumed = 2;
inline constexpr i32 kPortCount = 2;
inline constexpr i32 kListPage = 3, kGridPage = 4, kMainPage = 1;
inline constexpr i32 kWithSaveScreen = 2;  // The 2D menu screen opened for the open request.

// The card message windows the confirm opens when it refuses.
inline constexpr i32 kNoCardMessage = 1, kUnformattedMessage = 13;
inline constexpr i32 kNoSavesMessages[2] = {29, 17};      // By the save-data variant word.
inline constexpr i32 kNoGridSavesMessages[2] = {31, 23};  // The same for the grid.
inline constexpr u8 kPortMessage = 15;                    // Its closing lets the page go on.

// Where the check-only mode's result table leads.
inline constexpr u32 kOpenMessage20 = 0x296758, kOpenMessage26 = 0x296760;
inline constexpr u32 kOpenMessage27 = 0x296768, kOpenMessage19 = 0x296770;
inline constexpr u32 kResultShown = 0x296780;
inline constexpr i32 kLowestResult = -4, kResults = 6;

inline constexpr u8 kAnsweredSecond = 2;  // A list window's answer: another row than the first.
inline constexpr u8 kRepeatCheck = 1, kOpenedMessage = 2;  // The shown byte's meanings here.

inline constexpr F32 kFadeStep = 8.0f;
inline constexpr F32 kFullFade = 128.0f;

bool IsListKind(u8 kind) { return kind == 1 || kind == 2; }
bool IsGridKind(u8 kind) { return kind == 3 || kind == 4; }

// The card slot records take their buffer and data words for the command's page; the two kinds
// of a page differ in the save data, its area and its half of the page's tables.
void PrepareCardSlots(bool grid) {
  ResetSaveDataAndCheckCard(grid ? 1 : 0);
  SubmenuUnk4D9ADC = 1;
  for (i32 k = 0; k < kPortCount; ++k) {
    LoopHead();
    Block()->card_states[k] = kNoStatus;
    Ptr<u8> base = SubmenuAreaC;
    if (!grid) {
      base = SubmenuAreaA;
      if (SaveNameSet != 0 && Block()->command == 2) base = SubmenuAreaB;
    }
    const Ptr<CardSlotRecord> slot = Block()->card_slots + k;
    slot->data = base.As<void>();
    const u32 half = Block().address + (grid ? 0x13480u : 0x6C80u);
    slot->icon_model = Ptr<void>(half);
    slot->unk08 = half;
    slot->unk0C = half;
  }
}

i32 Stay() { return Block()->page; }

// A frame that waits asks for a card check while the card task has none.
i32 WaitTail() {
  if (Block()->task_result < 0) RequestCardCheck();
  return Stay();
}

i32 Leave() {
  if (Block()->opened_for_question == 0) {
    RequestWindowsClose(kTitleBar, kBottomBar, kBarsClosing);
  }
  Block()->close_timer = 1;
  return Stay();
}

// The check-only mode: the driver's result picks a message window; the player's answer in it
// checks again or ends the check.
i32 RunCheckOnly(i32 result) {
  if (Block()->close_timer != 0) {
    CountCloseFrame(Block());
    if (Block()->task_result > 0) Block()->leave = 1;
    return WaitTail();
  }
  if (Block()->dialog_item == 0) {
    const u32 index = static_cast<u32>(result - kLowestResult);
    if (index < static_cast<u32>(kResults)) {
      switch (const u32 word = CardCheckResultTable[index]) {
        case kOpenMessage20: MemoryCardListItem(20); break;
        case kOpenMessage26: MemoryCardListItem(26); break;
        case kOpenMessage27: MemoryCardListItem(27); break;
        case kOpenMessage19: MemoryCardListItem(19); break;
        case kResultShown: break;
        default: return CardPortPageLogic.JumpTo(word, Block(), 24);
      }
    }
    if (Block()->dialog_item == 0) return Stay();
  }
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    const Ptr<ListWindow> list = CardList(j);
    if (list->shown == 0) continue;
    SubmenuUpdateListWindow(list);
    if (list->answer == kAnsweredSecond) list->shown = kRepeatCheck;
    if (!Finished(list, kClosing)) continue;
    const u8 shown = list->shown;
    if (shown == kRepeatCheck) {
      Block()->opened_for_question = 1;
      Block()->dialog_item = 0;
    } else if (shown == kOpenedMessage) {
      EndMemoryCardPolling();
      Block()->close_timer = 1;
      Block()->dialog_item = 0;
    }
    list->shown = 0;
  }
  return Stay();
}

i32 FinishClose() {
  const u8 timer = CountCloseFrame(Block());
  ApproachFloat(Block()->slot_fades + 0, 0.0f, kFadeStep);
  ApproachFloat(Block()->slot_fades + 1, 0.0f, kFadeStep);
  if (Block()->task_result <= 0) return WaitTail();
  if (timer < kCloseFrames || Block()->slot_fades[0] != 0.0f || Block()->slot_fades[1] != 0.0f) {
    return WaitTail();
  }
  const u8 kind = Block()->command;
  if (*PortChosen() != 0) {
    if (IsListKind(kind)) return kListPage;
    if (IsGridKind(kind)) return kGridPage;
    return kMainPage;
  }
  if (Block()->opened_for_card != 0) {
    SubmenuUnk4D9894 = 1;
    Menu2DScreenSetup(0, kWithSaveScreen, 0);
    return Stay();
  }
  if (Block()->opened_with_flag != 0) Block()->leave = 1;
  if (kind == 2 || kind == 4) {
    SubmenuUnk4D9894 = 1;
    Menu2DScreenSetup(0, 0, 0);
  }
  return kMainPage;
}

void Fade() {
  if (Block()->dialog_item == kFileMessage) {
    Block()->slot_fades[1] = 0.0f;
    Block()->slot_fades[0] = 0.0f;
    return;
  }
  for (i32 k = 0; k < kPortCount; ++k) {
    LoopHead();
    const F32 target = Block()->card_states[k] != kNoStatus ? kFullFade : F32(0.0f);
    ApproachFloat(Block()->slot_fades + k, target, kFadeStep);
  }
}

// The message windows in turn until one is busy; the port message and the file message lead on
// when they have closed.
enum class Windows { kDone, kBusy, kLeave };
Windows StepMessageWindows() {
  if (Block()->dialog_item == 0) return Windows::kDone;
  for (i32 j = 0; j < kCardLists; ++j) {
    LoopHead();
    const Ptr<ListWindow> list = CardList(j);
    if (list->shown == 0) continue;
    SubmenuUpdateListWindow(list);
    if (MemoryCardDialogStep(list) != kCardStepIdle) return Windows::kBusy;
    if (list->shown != kOpenedMessage || !Finished(list, kClosing)) continue;
    const u8 item = Block()->dialog_item;
    Block()->dialog_item = 0;
    if (item == kPortMessage && Block()->card_states[Block()->unkDD6] != 0) {
      *PortChosen() = 1;
      return Windows::kLeave;
    }
    if (item == kFileMessage && Block()->opened_with_flag == kFileMessageConsumed) {
      EndMemoryCardPolling();
      return Windows::kLeave;
    }
    list->shown = 0;
  }
  return Windows::kDone;
}

// Answers the message that refuses the port, or 0 when the port will do.
i32 RefusalOf(i32 port) {
  if (Block()->card_states[port] != 1) return kNoCardMessage;
  const Ptr<CardSlotRecord> slot = Block()->card_slots + port;
  const i32 variant = SaveNameSet != 0 ? 1 : 0;
  switch (Block()->command) {
    case 1:
    case 3: return slot->card_formatted != 0 ? 0 : kUnformattedMessage;
    case 2:
      return slot->card_formatted != 0 && slot->save_count != 0 ? 0 : kNoSavesMessages[variant];
    case 4:
      return slot->card_formatted != 0 && slot->save_count != 0 ? 0 : kNoGridSavesMessages[variant];
    default: return 0;
  }
}

enum class Input { kNone, kStay, kLeave };
Input TakeInput() {
  if (Block()->card_input_lock == 0) {
    if (Event(kMenuLeft | kMenuRight)) {
      PlaySoundEffect(kMenuCursorSound, kSoundParameter);
      Block()->unkDD6 = Block()->unkDD6 == 0 ? 1 : 0;
    }
    if (Event(MenuNewPress(kMenuCross))) {
      PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
      if (const i32 refusal = RefusalOf(Block()->unkDD6); refusal != 0) {
        MemoryCardListItem(refusal);
        return Input::kStay;
      }
      *PortChosen() = 1;
      return Input::kLeave;
    }
  }
  if (!CancelTaken()) return Input::kNone;
  PlaySoundEffect(kMenuCancelSound, kSoundParameter);
  EndMemoryCardPolling();
  return Input::kLeave;
}

// Input is unlocked once the card task runs and every panel that has a status has faded in.
i32 CheckPanels() {
  bool ready = Block()->task_result > 0;
  for (i32 k = 0; k < kPortCount; ++k) {
    LoopHead();
    if (Block()->card_states[k] != kNoStatus && Block()->slot_fades[k] != kFullFade) {
      ready = false;
    }
  }
  if (ready) {
    Block()->card_input_lock = 0;
    Block()->panels_shown = 1;
  } else {
    Block()->card_input_lock = 1;
  }
  return Stay();
}

}  // namespace

i32 CardPortPageSetup::Body() {
  SetCardPageBars();
  for (i32 i = 0; i < kCardLists; ++i) {
    LoopHead();
    CardList(i)->shown = 0;
  }
  *PortChosen() = 0;
  Block()->slot_fades[0] = 0.0f;
  Block()->slot_fades[1] = 0.0f;
  Block()->dialog_item = 0;
  Block()->unkDD0 = 0;
  Block()->entry_row = 1;
  Block()->card_input_lock = 1;
  Block()->polling_stopped = 0;
  Block()->pending_request = 0;
  Block()->pending_operation2 = 0;
  Block()->entry_list_ready = 0;
  Block()->card_error_handled = 0;
  if (Block()->opened_with_flag == 1) {
    MemoryCardListItem(kFileMessage);
    Block()->opened_with_flag = kFileMessageConsumed;
  }
  Block()->card_work = Block()->free_memory.Load().address;
  const u8 kind = Block()->command;
  if (IsListKind(kind)) PrepareCardSlots(false);
  if (IsGridKind(kind)) PrepareCardSlots(true);
  return 1;
}

// The title bar on page frame 5 and the bottom bar on frame 11, except in check-only mode.
void CardPortPageWindows::Body() {
  if (static_cast<i8>(Block()->opened_for_question.Load()) != 0) return;
  CreateBarsOnFrames();
}

i32 CardPortPageLogic::Body(Ptr<SubmenuPageRecord>, i32) {
  const bool check_only = static_cast<i8>(Block()->opened_for_question.Load()) != 0;
  const i32 result = MemoryCardScreenStep(check_only ? 1 : 0);
  if (static_cast<i8>(Block()->opened_for_question.Load()) != 0) return RunCheckOnly(result);
  if (Block()->close_timer != 0) return FinishClose();
  Fade();
  const i32 flow = MemoryCardLoadFlow();
  if (flow == kCardFlowWindows) {
    switch (StepMessageWindows()) {
      case Windows::kBusy: return Stay();
      case Windows::kLeave: return Leave();
      case Windows::kDone: break;
    }
  } else if (flow == kCardFlowInput) {
    switch (TakeInput()) {
      case Input::kStay: return Stay();
      case Input::kLeave: return Leave();
      case Input::kNone: break;
    }
  } else {
    return Stay();
  }
  return CheckPanels();
}

void CardPortPageDraw::Body() {
  for (i32 i = 0; i < kCardLists; ++i) {
    LoopHead();
    if (CardList(i)->shown != 0) SubmenuDrawListWindow(CardList(i));
  }
}

// The two ports' panels, the chosen one highlighted, then the message windows' overlays.
void CardPortPageOverlay::Body() {
  // The game copies both position tables to its frame first; nothing the loop calls writes them.
  for (i32 k = 0; k < kPortCount; ++k) {
    LoopHead();
    const i8 status = Block()->card_states[k];
    if (status == kNoStatus) continue;
    const i32 level = Trunc(Block()->slot_fades[k]);
    const i32 chosen = Block()->unkDD6 == k ? 1 : 0;
    SubmenuDrawTintedIconStrip(k, status, chosen, level, CardPanelLefts[k], 104.0f,
                               CardPanelTops[k], 88.0f);
  }
  for (i32 i = 0; i < kCardLists; ++i) {
    LoopHead();
    if (CardList(i)->shown != 0) SubmenuDrawListWindowOverlay(CardList(i));
  }
}

}  // namespace lifted
