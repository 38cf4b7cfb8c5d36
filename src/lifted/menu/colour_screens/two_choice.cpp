// Screen D1, the prompt with two options: its set-up fills the blocks of the widgets that its
// frame task builds over the first sixteen frames; the task moves the cursor, and after confirm or
// back and a close delay of 20 frames hands over to the next screen; the post task then ends it.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/blocks.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kSoundParameter = 127;
inline constexpr i32 kLeavingConfirmed = 1, kLeavingBack = 5;
inline constexpr i32 kOptionsKey = 1;  // of table 3300: the first option's text

// The places in the task where back on the prompt goes on, one per screen it returns to.
inline constexpr u32 kReturnToD2 = 0x1EDFF0, kReturnToG2 = 0x1EE018, kReturnToH2 = 0x1EE064,
                     kReturnToI2 = 0x1EE08C, kReturnToG2Variant = 0x1EE0B4;

Ptr<TwoChoiceScreenWork> Work() { return TwoChoiceWorkPointer; }

void FillPromptWindows() {
  const Ptr<TwoChoiceScreenWork> work = Work();
  const F32 left = GarageTopWindowLeft[Work()->follow_up];
  FillWindowBlock(work->windows + 0,
                  {left, 24.0f, 464.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 15, -1, 0});
  FillWindowBlock(work->windows + 1,
                  {16.0f, 56.0f, 196.0f, 80.0f, kWindowTeal, 0.0f, 0.0f, 0, 16, 16, 0, 0});
  FillWindowBlock(work->windows + 2,
                  {16.0f, 88.0f, 196.0f, 112.0f, kWindowTeal, 0.0f, 0.0f, 1, 16, 17, 0, 0});
  FillWindowBlock(work->windows + 3,
                  {16.0f, 408.0f, 624.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 18, -1, 0});
}

// The two options' texts are record r and the one after it, whatever its key.
void FillPromptLabels(i32 record) {
  F32 y = 61.0f;
  for (i32 k = 0; k < 2; ++k) {
    LoopHead();
    FillLabelBlock(Work()->labels + k,
                   {24.0f, y, 10.0f, 19 + k, MenuTexts3300[record + k]->text.As<u8>(), 1});
    y = y + 32.0f;
  }
}

void FillPromptList() { FillListBlock(Work()->list, {12.0f, 52.0f, 200.0f, 84.0f, 32.0f, 2, 410}); }

// The first of the tests whose button is down acts: confirm, back, Up, then Down.
void TakePromptInput() {
  const u64 input = MenuInputBlock[0]->all;
  if (input & MenuNewPress(kMenuCross)) {
    PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
    MenuLeaveRequest = kLeavingConfirmed;
    MenuInputPhase = kMenuInputOff;
  } else if (input & MenuNewPress(kMenuCircle)) {
    PlaySoundEffect(kMenuCancelSound, kSoundParameter);
    MenuInputPhase = kMenuInputOff;
    MenuScreenStates->two_choice_shown = 0;
    MenuLeaveRequest = kLeavingBack;
  } else if (input & kMenuUp) {
    PlaySoundEffect(kMenuCursorSound, kSoundParameter);
    MenuUnk4685CC = MenuUnk4685CC - 1;
    if (MenuUnk4685CC < 0) MenuUnk4685CC = 1;
  } else if (input & kMenuDown) {
    PlaySoundEffect(kMenuCursorSound, kSoundParameter);
    MenuUnk4685CC = MenuUnk4685CC + 1;
    if (MenuUnk4685CC >= 2) MenuUnk4685CC = 0;
  }
}

// Option 0 opens the colour list screen, option 1 the colour screen, each with FollowUp; any
// other option opens nothing.
void HandOnConfirmed() {
  MenuScreenStates->two_choice_result = MenuUnk4685CC.Load();
  MenuLeaveRequest = 0;
  MenuUnk4685CC = 0;
  Work()->clear_shared_words = 0;
  Work()->close_request = 1;
  const i32 slot = FindFreeDeferredCall();
  const i32 option = MenuScreenStates->two_choice_result;
  if (option == 0) QueueDeferredCallAt(slot, OpenColourListScreen.pc, Work()->follow_up);
  if (option == 1) QueueDeferredCallAt(slot, SetUpTwoPageScreen.pc, Work()->follow_up);
}

// Back returns to the screen that FollowUp names, with ReturnCursor. The two returns through the
// late queue still write the deferred argument word of the index found; a deferred entry in use
// keeps its own argument. False where the FollowUp word leads out of the screen's routine: it goes
// on there as its tail call, and the rest of the routine's frame does not run.
bool ReturnFromPrompt(i32 task) {
  MenuUnk4685CC = 0;
  MenuLeaveRequest = 0;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 1;
  Work()->clear_shared_words = 1;
  Work()->close_request = 1;
  const i32 slot = FindFreeDeferredCall();
  const u32 follow_up = static_cast<u32>(Work()->follow_up);
  if (follow_up < 5) {
    switch (FollowUpTable[follow_up]) {
      case kReturnToD2:
        LayoutWorkAreaSlot1();
        QueueDeferredCallAt(slot, MenuScreenD2Entry.pc, MenuScreenStates->return_cursor);
        return true;
      case kReturnToG2:
        LayoutWorkAreaSlot14();
        QueueLateCallAt(slot, MenuScreenG2Entry.pc, MenuScreenStates->return_cursor, 0);
        break;
      case kReturnToH2:
        LayoutWorkAreaSlot12();
        QueueDeferredCallAt(slot, MenuScreenH2Entry.pc, MenuScreenStates->return_cursor);
        return true;
      case kReturnToI2:
        LayoutWorkAreaSlot17B();
        QueueDeferredCallAt(slot, F_002390E8.pc, MenuScreenStates->return_cursor);
        return true;
      case kReturnToG2Variant:
        LayoutWorkAreaSlot14();
        QueueLateCallAt(slot, MenuScreenG2Entry.pc, MenuScreenStates->return_cursor, 1);
        break;
      default: RunTwoChoiceScreen.JumpTo(FollowUpTable[follow_up], task); return false;
    }
  }
  if (!MenuSlotTables->deferred[slot].Load()) {
    MenuCallArguments->deferred[slot] = MenuScreenStates->return_cursor;
  }
  return true;
}

}  // namespace

void SetUpTwoChoiceScreen::Body(i32 cursor, i32 follow_up) {
  const i32 task = FindFreeScreenTask();
  // With all ten task entries taken the game registered the screen in front of the tables; it is
  // not opened then.
  if (!RegisterScreenTasks(task, RunTwoChoiceScreen.pc, FinishTwoChoiceScreen.pc)) return;
  const Ptr<TwoChoiceScreenWork> work = Work();
  work->close_request = 0;
  work->task = task;
  work->follow_up = follow_up;
  work->frames = 0;
  work->close_delay = 0;
  MenuUnk4685CC = cursor;
  MenuFadeAllLists = 0;
  Work()->shown_before = MenuScreenStates->two_choice_shown;
  FillPromptWindows();
  FillPromptLabels(FindTable3300Record(kOptionsKey));
  FillPromptList();
  MenuScreenStates->two_choice_shown = 1;
  for (const i32 port : {0, 1}) {
    PadSetRepeat(port, 0, kMenuUp, 20, 10);
    PadSetRepeat(port, 0, kMenuDown, 20, 10);
  }
}

void RunTwoChoiceScreen::Body(i32 task) {
  if (Work()->frames == 15) MenuInputPhase = kMenuInputOpen;
  for (i32 i = 0; i < 4; ++i) {
    if (Work()->frames != u32(5 + 3 * i)) continue;
    CreateMenuWindow(Work()->windows + i);
    if (i == 1 || i == 2) CreateMenuLabel(Work()->labels + (i - 1));
  }
  if (Work()->frames == 15) CreateMenuList(Work()->list);
  if (MenuInputPhase == kMenuInputOpen) {
    TakePromptInput();
    MenuCursorTable[0] = MenuUnk4685CC.Load();
  }
  if (MenuLeaveRequest == kLeavingConfirmed) {
    Work()->close_delay = Work()->close_delay + 1;
    if (Work()->close_delay == kCloseDelayFrames) HandOnConfirmed();
  } else if (MenuLeaveRequest == kLeavingBack) {
    Work()->close_delay = Work()->close_delay + 1;
    if (Work()->close_delay == kCloseDelayFrames && !ReturnFromPrompt(task)) return;
  }
  if (Work()->frames < kScreenFrameLimit) Work()->frames = Work()->frames + 1;
}

void FinishTwoChoiceScreen::Body(i32) {
  if (Work()->close_request == 0) return;
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, kMenuUp);
    PadClearRepeat(port, 0, kMenuDown);
  }
  if (Work()->clear_shared_words != 0) {
    for (i32 k = 3; k >= 0; --k) {
      LoopHead();
      ColourSettings->unk00[k] = 0;
    }
  }
  // An index outside the tables would clear words in front of or past them.
  const i32 task = Work()->task;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
}

}  // namespace lifted
