// The main page's logic: it sends the submenu on to the card pages, takes the player's moves and
// choices among the entries, serves the page's dialog, and closes the page before it answers the
// page to show next.
#include "lifted/flow/boot/main_data.h"
#include "lifted/menu/card_pages/pages.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace screen_r;

inline constexpr i32 kCardPage = 2;
inline constexpr u8 kCardCommand = 2, kFlagCommand = 1;
inline constexpr u8 kNoticeItem = 1, kQuestionItem = 6;
inline constexpr u8 kCommandsWithScreen[] = {2, 4};  // They open the 2D menu screen on leaving.
inline constexpr i32 kMenu2DCursor = 7;              // The 2D menu screen's word of the table.
inline constexpr i32 kCommands = 6;
inline constexpr u8 kFirstChoice = 1;

// The places that the command table's words lead to.
inline constexpr u32 kToCardPage = 0x295C6C;
inline constexpr u32 kToPageFive = 0x295C7C;
inline constexpr u32 kToClose = 0x295EA4;

// The notice flags of item 1: one for each of the first two profiles and one for mode 3.
inline constexpr i32 kFirstProfileNotice = 0, kSecondProfileNotice = 1, kModeThreeNotice = 2;

Ptr<SubmenuWindow> EntryWindow(i32 i) { return Block()->entry_windows + i; }

void StepSideWindows() {
  SubmenuUpdateListWindow(&Block()->profile_list);
  SubmenuUpdateListWindow(&Block()->entry_list_window);
  SubmenuUpdateWindow(&Block()->status_window);
  SubmenuUpdateRuledPanel(&Block()->upper_panel);
  SubmenuUpdateRuledPanel(&Block()->lower_panel);
}

// Every window starts closing at once; the bars follow their own mode.
i32 StartClose() {
  for (i32 i = 0; i < SubmenuMainCount; ++i) {
    LoopHead();
    EntryWindow(i)->state = kClosing;
    EntryWindow(i)->hold = 0;
  }
  Block()->profile_list->state = kClosing;
  Block()->entry_list_window->state = kClosing;
  Block()->status_window->state = kClosing;
  Block()->upper_panel->state = kClosing;
  Block()->lower_panel->state = kClosing;
  Block()->close_timer = 1;
  RequestWindowsClose(kTitleBar, kBottomBar, kBarsClosing);
  return Block()->page;
}

// One frame of the close: the page is left once 16 frames have passed and every entry window has
// closed. Here an entry is counted after its step.
i32 StepClose() {
  const u8 timer = CountCloseFrame(Block());
  StepSideWindows();
  i32 closed = 0;
  for (i32 i = 0; i < SubmenuMainCount; ++i) {
    LoopHead();
    SubmenuUpdateWindow(EntryWindow(i));
    if (Finished(EntryWindow(i), kClosing)) ++closed;
  }
  if (timer < kCloseFrames || closed != SubmenuMainCount) return Block()->page;
  const u8 next = Block()->next_page;
  if (next == 0) {
    Block()->leave = 1;
    return Block()->page;
  }
  const u8 command = Block()->command;
  for (const u8 with_screen : kCommandsWithScreen) {
    if (command != with_screen) continue;
    SubmenuUnk4D9894 = 1;
    MenuCursorTable[kMenu2DCursor] = 0;
    Menu2DScreenSetup(0, 0, 0);
    break;
  }
  return Block()->next_page;
}

i32 NoticeFlag() {
  const i32 mode = SubmenuUnk4D9BA8;
  if (mode == 1 || mode == 2) {
    const Ptr<PlayerProfileRecord> profile = SubmenuProfile;
    return Unk498ED0[profile == PlayerProfiles[1] ? kSecondProfileNotice : kFirstProfileNotice];
  }
  if (mode == 3) return Unk498ED0[kModeThreeNotice];
  return 0;
}

// A command outside 1 to 6 closes the page with no page to go to.
i32 Dispatch() {
  const u8 command = Block()->command;
  if (static_cast<u32>(command - 1) >= static_cast<u32>(kCommands)) return StartClose();
  switch (const u32 word = MainMenuCommandTable[command - 1]) {
    case kToCardPage: Block()->next_page = 2; break;
    case kToPageFive: Block()->next_page = 5; break;
    case kToClose: break;
    default: return MainMenuPageLogic.JumpTo(word);
  }
  return StartClose();
}

// With no entries the cursor has nowhere to go: the moves only sound.
void MoveCursor(i32 step_back) {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  const i32 count = SubmenuMainCount;
  if (count == 0) return;
  const i16 cursor = static_cast<i16>(Rem(Block()->main_cursor_number + step_back, count));
  Block()->main_cursor = cursor;
  Block()->main_cursor_number = static_cast<i16>(cursor + 1);
}

bool TakeCancel(i32* result) {
  if (!CancelTaken()) return false;
  PlaySoundEffect(kMenuCancelSound, kSoundParameter);
  *result = StartClose();
  return true;
}

// Up and down are both taken in one frame; a confirm then looks at the entry they left.
bool TakeMenuInput(i32* result) {
  if (Event(kMenuUp)) MoveCursor(SubmenuMainCount - 2);
  if (Event(kMenuDown)) MoveCursor(0);
  if (!Event(MenuNewPress(kMenuCross))) return TakeCancel(result);
  PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
  const u8 item = Block()->main_list[Block()->main_cursor];
  if (item == kNoticeItem && NoticeFlag() != 0) {
    MainMenuPageOpenDialog(kMainMenuNotice);
    *result = Block()->page;
    return true;
  }
  if (item == kQuestionItem) {
    MainMenuPageOpenDialog(kMainMenuQuestion);
    *result = Block()->page;
    return true;
  }
  Block()->command = Block()->main_list[Block()->main_cursor];
  *result = Dispatch();
  return true;
}

bool ServeDialog(i32* result) {
  const Ptr<ListWindow> dialog = &Block()->dialog_list;
  SubmenuUpdateListWindow(dialog);
  const u8 kind = Block()->dialog_kind;
  if (kind == kMainMenuNotice) {
    if (Finished(dialog, kClosing)) Block()->dialog_kind = 0;
  } else if (kind == kMainMenuQuestion) {
    if (const u8 choice = dialog->answer; choice != 0) {
      SubmenuQuestionAnswer = choice == kFirstChoice ? 1 : 0;
    }
    if (Finished(dialog, kClosing)) {
      Block()->dialog_kind = 0;
      if (SubmenuQuestionAnswer != 0) {
        *result = StartClose();
        return true;
      }
    }
  }
  return false;
}

// The entry under the cursor is highlighted, and marked unless the question is up.
void Highlight() {
  for (i32 k = 1; k <= SubmenuMainCount; ++k) {
    LoopHead();
    const Ptr<SubmenuWindow> window = EntryWindow(k - 1);
    if (k != Block()->main_cursor_number) {
      window->glow_phase = 0;
    } else if (Block()->dialog_kind == kMainMenuQuestion) {
      window->glow_phase = 1;
      window->ornaments = 0;
    } else {
      if (window->glow_phase == 0) window->glow_phase = 1;
      window->ornaments = 1;
    }
  }
}

// Here an entry is counted before its step; the side windows wait until every entry is open.
i32 StepEntries() {
  i32 open = 0;
  for (i32 i = 0; i < SubmenuMainCount; ++i) {
    LoopHead();
    if (Finished(EntryWindow(i), kOpening)) ++open;
    SubmenuUpdateWindow(EntryWindow(i));
  }
  const bool all_open = open == SubmenuMainCount;
  Block()->opening = all_open ? 0 : 1;
  if (all_open) Block()->windows_open = 1;
  if (Block()->windows_open != 0) StepSideWindows();
  return Block()->page;
}

}  // namespace

i32 MainMenuPageLogic::Body() {
  if (Block()->opened_for_card != 0) {
    Block()->command = kCardCommand;
    Block()->unkDD6 = 0;
    return kCardPage;
  }
  if (Block()->opened_with_flag != 0 || Block()->opened_for_question != 0) {
    Block()->command = kFlagCommand;
    Block()->unkDD6 = 0;
    return kCardPage;
  }
  if (Block()->close_timer != 0) return StepClose();
  i32 result = 0;
  if (Block()->dialog_kind != 0) {
    if (ServeDialog(&result)) return result;
  } else if (Block()->opening != 0) {
    if (TakeCancel(&result)) return result;
  } else if (TakeMenuInput(&result)) {
    return result;
  }
  Highlight();
  return StepEntries();
}

}  // namespace lifted
