// The two-choice screen that runs inside a submenu's frames: four windows, two labels and a list
// come up at fixed steps, the player takes one of two decisions, and after twenty frames of
// closing the outcome goes to the submenu and to the pages.
#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/prompt_screens/input.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace element_screens;

constexpr u32 kRepeatDelay = 20;
constexpr u32 kRepeatInterval = 10;

// The menu's input word: the first decision, the second, and the cursor's moves.
constexpr u64 kFirstDecision = 0x20000000;
constexpr u64 kSecondDecision = 0x40000000;

constexpr i32 kCursorEntry = 7;  // Of MenuCursorTable.
// The second label takes the record that follows this one, so the two texts must stay next to each
// other in the table.
constexpr i64 kCaptionRecord = 29;
constexpr u32 kStepLimit = 100000;
constexpr i32 kClosingFrames = 20;
// These two are values of MenuLeaveRequest. The decision stores one of them, and the task then
// counts the closing frames for as long as it stands.
constexpr i32 kFirstClosing = 1;
constexpr i32 kSecondClosing = 5;
constexpr u8 kKeepPages = 2;

// The two windows with an item are the choices and share the cursor entry; the outer two carry -1
// in those fields.
struct WindowBlock {
  F32 left, top, right, bottom;
  i32 item, highlight_group, slot, cursor_entry;
  u8 style;
};

// The four windows: where they stand, and what their creator is told of items and slots.
constexpr WindowBlock kWindows[4] = {
    {168.0f, 24.0f, 464.0f, 40.0f, -1, -1, 15, -1, 0},
    {16.0f, 52.0f, 228.0f, 76.0f, 0, 15, 16, kCursorEntry, 1},
    {16.0f, 88.0f, 228.0f, 112.0f, 1, 10, 17, kCursorEntry, 1},
    {16.0f, 408.0f, 624.0f, 424.0f, -1, -1, 18, -1, 0},
};

// The left edge comes in as its own argument because the first window's depends on the menu's
// state; w.left is not read here.
void FillWindow(Ptr<MenuWindowParams> block, const WindowBlock& w, F32 left) {
  FillWindowBlock(block, {left, w.top, w.right, w.bottom, kWindowTeal, 0.0f, 0.0f, w.item,
                          w.highlight_group, w.slot, w.cursor_entry, static_cast<i8>(w.style)});
}

void FillLabel(Ptr<MenuLabelParams> label, F32 y, i32 slot, Ptr<u8> text) {
  FillLabelBlock(label, {24.0f, y, 10.0f, slot, text, 1});
}

}  // namespace

// Registers the task pair and fills the widgets' blocks; the widgets come up over the next
// frames. With no free screen task the screen is not registered at all, rather than written in
// front of the tables.
void Menu2DScreenSetup::Body(i32 option_1f6, i32 option_1f7, i32 option_1f5) {
  const Ptr<Menu2DScreenRecord> screen = Menu2DChoiceScreen;
  const i32 task = FindFreeScreenTask();
  const u8 wide = MenuScreenStates->wide_choice_window;
  if (task < 0) return;
  MenuSlotTables->screen_tasks[task] = MenuSlotRoutine(Menu2DScreenTask.pc);
  MenuSlotTables->screen_post_tasks[task] = MenuSlotRoutine(Menu2DScreenPostTask.pc);
  // Kept so that the post task can clear exactly these two table entries.
  screen->task = task;
  screen->first_keeps_page = static_cast<u8>(option_1f6);
  screen->second_leaves = static_cast<u8>(option_1f7);
  screen->second_closes = static_cast<u8>(option_1f5);
  // The record is one shared place that is used again each time the screen opens. Without these
  // resets a finished flag from the last run would make the post task take the screen down at
  // once.
  screen->finished = 0;
  screen->decided = 0;
  screen->steps = 0;
  screen->closing_frames = 0;
  for (i32 k = 0; k < 4; ++k) {
    // Only the first window varies: its right edge stays at 464, so it is 296 units wide from 168
    // and 256 wide from 208.
    const F32 left = k == 0 ? (wide == 0 ? F32(168.0f) : F32(208.0f)) : kWindows[k].left;
    FillWindow(screen->windows + k, kWindows[k], left);
  }
  const Ptr<MenuListParams> list = screen->list;
  list->left = 12.0f;
  list->top = 48.0f;
  list->right = 232.0f;
  list->bottom = 80.0f;
  // The same distance as between the two choice windows, 52 to 88, and between their labels, 57 to
  // 93. These must move together.
  list->step = 36.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 2;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 410;
  list->group = kCursorEntry;
  list->layout = 1;
  const i32 n = FindTable3300Record(kCaptionRecord);
  FillLabel(screen->first_label, 57.0f, 40, (MenuTexts3300 + n)->text.As<u8>());
  FillLabel(screen->second_label, 93.0f, 41, (MenuTexts3300 + (n + 1))->text.As<u8>());
  // The repeat settings belong to the pad and not to this screen, so the post task has to clear
  // both again.
  PadSetRepeat(0, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(0, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
}

void Menu2DScreenTask::Body(i32) {
  const Ptr<Menu2DScreenRecord> screen = Menu2DChoiceScreen;
  for (u32 k = 0; k < 4; ++k) {
    LoopHead();
    // The windows come at steps 5, 8, 11 and 14, and each label comes with its own window. The
    // list follows at 15, when all four exist, and only then is input opened.
    if (screen->steps != 5 + 3 * k) continue;
    CreateMenuWindow(screen->windows + static_cast<i32>(k));
    if (k == 1) CreateMenuLabel(screen->first_label);
    if (k == 2) CreateMenuLabel(screen->second_label);
  }
  if (screen->steps == 15) {
    CreateMenuList(screen->list);
    MenuInputPhase = kMenuInputOpen;
  }
  // Input counts only while the phase is open, no decision has been taken and no dialog is up.
  // Decided stays set until the next setup, so reopening the phase at the end does not let this
  // screen react again.
  if (MenuInputPhase == kMenuInputOpen && screen->decided == 0 &&
      static_cast<i8>(MenuDialogOpen.Load()) == 0) {
    const u64 events = MenuInputBlock[0]->all;
    const Ptr<i32> cursor = MenuCursorTable + kCursorEntry;
    // The tests are in order of rank: with several bits set, a decision wins over a cursor move,
    // and the first decision over the second.
    if (events & kFirstDecision) {
      PlaySound(kMenuConfirmSound);
      screen->decided = 1;
      MenuLeaveRequest = kFirstClosing;
      MenuInputPhase = kMenuInputOff;
    } else if (events & kSecondDecision) {
      PlaySound(kMenuCursorSound);
      screen->decided = 1;
      MenuLeaveRequest = kSecondClosing;
      MenuInputPhase = kMenuInputOff;
    } else if (events & kMenuUp) {
      // The mask makes two entries wrap both ways: 0 - 1 = -1 gives 1, and 1 + 1 = 2 gives 0.
      PlaySound(kMenuCursorSound);
      *cursor = (*cursor - 1) & 1;
    } else if (events & kMenuDown) {
      PlaySound(kMenuCursorSound);
      *cursor = (*cursor + 1) & 1;
    }
  }
  // This comes after the input, so the frame of the decision is already counted as the first of
  // the twenty.
  if (MenuLeaveRequest == kFirstClosing) {
    const i32 counted = screen->closing_frames + 1;
    screen->closing_frames = counted;
    if (counted == kClosingFrames) {
      MenuLeaveRequest = 0;
      SubmenuUnk4D9894 = 0;
      screen->finished = 1;
      // Unless the option is 2, the submenu is sent on from page 1 to page 2. With 2 the page
      // record is left untouched.
      if (screen->first_keeps_page != kKeepPages) {
        const Ptr<SubmenuPageRecord> page = SubmenuPagePointer;
        page->page = 1;
        page->requested_page = 2;
      }
      MenuInputPhase = kMenuInputOpen;
      // The outcome is the cursor's row, 0 or 1. The second decision stores 0 whatever the cursor
      // shows.
      SaveNameSet = MenuCursorTable[kCursorEntry];
    }
  }
  if (MenuLeaveRequest == kSecondClosing) {
    const i32 counted = screen->closing_frames + 1;
    screen->closing_frames = counted;
    if (counted == kClosingFrames) {
      MenuLeaveRequest = 0;
      screen->finished = 1;
      // Closing the submenu takes precedence over second_leaves. Without it, a value of 2 leaves
      // with both page fields at 0, and any other value asks for page 1.
      if (screen->second_closes != 0) {
        SubmenuUnk4D9894 = 1;
        SubmenuCloseRequest = 1;
      } else if (screen->second_leaves == 2) {
        const Ptr<SubmenuPageRecord> page = SubmenuPagePointer;
        page->leave = 1;
        SubmenuUnk4D9894 = 0;
        page->page = 0;
        page->requested_page = 0;
      } else {
        const Ptr<SubmenuPageRecord> page = SubmenuPagePointer;
        SubmenuUnk4D9894 = 0;
        page->page = 0;
        page->requested_page = 1;
      }
      MenuInputPhase = kMenuInputOpen;
      SaveNameSet = 0;
    }
  }
  // The counter stops at its limit instead of running on. The last step that triggers anything is
  // 15, so holding it there creates nothing a second time.
  if (screen->steps < kStepLimit) screen->steps = screen->steps + 1;
}

void Menu2DScreenPostTask::Body(i32) {
  const Ptr<Menu2DScreenRecord> screen = Menu2DChoiceScreen;
  // The task sets this flag in the frame that ends the closing. Until then this routine does
  // nothing.
  if (screen->finished == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  const i32 task = screen->task;
  // Clearing both entries takes this routine out of the table as well, so the cleanup is done once
  // and the pair of entries is free again.
  MenuSlotTables->screen_tasks[task] = nullptr;
  MenuSlotTables->screen_post_tasks[task] = nullptr;
}

}  // namespace lifted
