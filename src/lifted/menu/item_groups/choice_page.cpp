// Screen Q's choice page: two rows between which up and down toggle. Confirm opens the list page
// with the chosen row; cancel goes back to screen F.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/item_groups/pages.h"
#include "lifted/menu/item_groups/routines.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace screen_q;

inline constexpr i32 kConfirmed = 1, kCancelled = 5;  // The menu's leave requests.
// Both ways out wait this long, counted by HandOverDue. The frame of the press counts as the
// first, so with 20 the hand-over falls 19 frames after it.
inline constexpr i32 kHandOverFrames = 20;
inline constexpr i32 kTexts = 19;  // The section of text table 3300.
// These ids tie three places together: FillBlocks writes them into the blocks, OpenWidgets hides
// the finished widgets by them and TakeCancel shows them again.
inline constexpr i32 kSidePanel = 215, kSideLabels[2] = {217, 218};
inline constexpr i32 kCornerRectangle = 2;
inline constexpr i32 kReturnArgument = 25;  // What screen F passes when it queues its entry.

Ptr<ScreenQChoiceWork> Work() { return ScreenQChoiceWorkPtr.Load().As<ScreenQChoiceWork>(); }

// Prepares the parameter blocks without making a widget. OpenWidgets hands the blocks to the
// create calls in later frames, so the entry has to run this before the first pass of the logic
// task.
void FillBlocks() {
  FillWindowBlock(&Work()->header,
                  {116.0f, 24.0f, 460.0f, 40.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 15, -1, 0});
  F32 y = 56.0f;
  // The rows come out at 56 to 80 and 88 to 112. The label heights below, 61 and 93, are written
  // out by hand five pixels under each row's top, so a change of the start or the step has to be
  // made there too.
  for (i32 k = 0; k < 2; ++k) {
    FillWindowBlock(Work()->rows + k,
                    {16.0f, y, 196.0f, y + 24.0f, kWindowTeal, 0.0f, 0.0f, k, 16, 16 + k, 0, 1});
    y = y + 32.0f;
  }
  FillWindowBlock(&Work()->bottom_bar,
                  {16.0f, 408.0f, 464.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1, -1, 18, -1, 0});
  FillWindowBlock(&Work()->side_panel, {472.0f, 400.0f, 624.0f, 424.0f, kWindowTeal, 0.0f, 0.0f, -1,
                                        -1, kSidePanel, -1, 1});
  // The list's rectangle surrounds the first row with four pixels to spare on each side: 12 to 200
  // around 16 to 196, and 52 to 84 around 56 to 80. Its step of 32 equals the distance between the
  // rows, so the same fit holds for the second one.
  const Ptr<MenuListParams> list = &Work()->list;
  list->left = 12.0f;
  list->top = 52.0f;
  list->right = 200.0f;
  list->bottom = 84.0f;
  list->step = 32.0f;
  list->first_gap = -1.0f;
  list->second_gap = -1.0f;
  list->count = 2;
  list->first_gap_index = -1;
  list->second_gap_index = -1;
  list->slot_request = 20;
  list->group = 0;
  list->layout = 1;
  // The four texts are consecutive records from the section's first one: two for the rows, then
  // two for the side panel.
  const i32 r = FindTable3300Record(kTexts);
  FillLabel(Work()->row_labels + 0, 24.0f, 61.0f, 130, Text3300(r), 1);
  FillLabel(Work()->row_labels + 1, 24.0f, 93.0f, 131, Text3300(r + 1), 1);
  FillLabel(Work()->side_labels + 0, 476.0f, ScreenQSideLabelY, kSideLabels[0], Text3300(r + 2), 1);
  FillLabel(Work()->side_labels + 1, 604.0f, 410.0f, kSideLabels[1], Text3300(r + 3), 0);
}

// The header on frame 5, a row with its label on frames 11 and 17, the bottom bar on frame 23
// and, on the first visit, the hidden side panel with the profile readout; the list on frame 45,
// or 15 when the page opens quickly.
void OpenWidgets(u32 frame) {
  for (i32 i = 0; i < 11; ++i) {
    LoopHead();
    if (frame != static_cast<u32>(5 + 6 * i)) continue;
    if (i == 0) {
      CreateMenuWindow(&Work()->header);
    } else if (i == 1 || i == 2) {
      CreateMenuWindow(Work()->rows + (i - 1));
      CreateMenuLabel(Work()->row_labels + (i - 1));
    } else if (i == 3) {
      CreateMenuWindow(&Work()->bottom_bar);
      // The entry read this flag before setting the shared byte, so a page opened again before a
      // cancel finds it set and does not make these widgets a second time. TakeCancel clears the
      // byte, which makes the next opening a first visit again.
      if (Work()->visited == 0) {
        CreateMenuWindow(&Work()->side_panel);
        CreateMenuLabel(Work()->side_labels + 0);
        CreateMenuLabel(Work()->side_labels + 1);
        SetWindowVisible(kSidePanel, 0);
        SetMenuLabelFadeOut(kSideLabels[0], 0);
        SetMenuLabelFadeOut(kSideLabels[1], 0);
        OpenProfileValueReadout();
      }
    }
  }
  if (frame == 25 && Work()->visited == 0) CreateCornerSprite(kCornerRectangle);
  const u32 list_frame = Work()->quick_open != 0 ? 15 : 45;
  // A leave request that is already pending keeps the list from being made and the input from
  // being opened under a page that is on its way out.
  if (frame == list_frame && MenuLeaveRequest == 0) {
    CreateMenuList(&Work()->list);
    MenuInputPhase = kMenuInputOpen;
  }
}

// Confirm is tested first and shuts the input, so when confirm and cancel arrive together the
// TakeCancel call that follows finds nothing to do. Up or down together with cancel does not move
// the cursor.
void TakeInput() {
  const u64 input = MenuInputBlock[0]->all;
  if ((input & kConfirmEvent) != 0) {
    PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
    MenuLeaveRequest = kConfirmed;
    MenuInputPhase = kMenuInputOff;
  } else if ((input & (kCancelEvent | kUpEvent)) == kUpEvent ||
             (input & (kCancelEvent | kDownEvent)) == kDownEvent) {
    PlaySoundEffect(kMenuCursorSound, kSoundParameter);
    // Inverting and keeping the lowest bit turns 0 into 1 and 1 into 0, so with two rows both
    // directions can share this line.
    MenuUnk4685CC = ~MenuUnk4685CC & 1;
  }
  // Copied even when nothing was pressed: the entry leaves the table at 0, so a page opened with
  // choice 1 gets its cursor on the second row here.
  MenuCursorTable[0] = MenuUnk4685CC;
}

// Cancel shows the side panel again and closes the profile readout.
void TakeCancel(u64 input) {
  if ((input & (kConfirmEvent | kCancelEvent)) != kCancelEvent || MenuInputPhase == kMenuInputOff)
    return;
  PlaySoundEffect(kMenuCancelSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  // Stops OpenWidgets for the frames until the hand-over, so that no further widget appears while
  // the page leaves.
  Work()->cancelled = 1;
  MenuLeaveRequest = kCancelled;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  *FirstVisitByte() = 0;
  CloseProfileValueReadout();
  SetWindowVisible(kSidePanel, 1);
  SetMenuLabelFadeOut(kSideLabels[0], 1);
  SetMenuLabelFadeOut(kSideLabels[1], 1);
}

// Each call counts one frame, so it must be called once a frame and only while a leave is pending;
// the callers see to that by testing the request first. The test is for equality, so the answer is
// true a single time.
bool HandOverDue() {
  const i32 count = Work()->hand_over + 1;
  Work()->hand_over = count;
  return count == kHandOverFrames;
}

}  // namespace

void MenuScreenQChoiceEntry::Body(i32 choice, i32 quick_open) {
  const i32 task = FindFreeScreenTask();
  // With every entry taken the game stored in front of both tables; here the page is not opened.
  if (!RegisterScreenTasks(task, MenuScreenQChoiceLogic.pc, MenuScreenQChoicePost.pc)) return;
  Work()->cancelled = 0;
  Work()->task = task;
  Work()->quick_open = quick_open;
  Work()->frames = 0;
  Work()->hand_over = 0;
  Work()->closed = 0;
  Work()->unk2B5 = 0;
  // Has to be read before the end of this method, where the byte is set for the next opening.
  Work()->visited = *FirstVisitByte();
  MenuUnk4685CC = choice;
  ScreenQListLastVisible = 11;
  ScreenQListFirstVisible = 0;
  MenuCursorTable[0] = 0;
  FillBlocks();
  PadSetRepeat(0, 0, kMenuUp, kRepeatDelay, kRepeatInterval);
  PadSetRepeat(0, 0, kMenuDown, kRepeatDelay, kRepeatInterval);
  *FirstVisitByte() = 1;
}

// Widgets come before input, so the frame that makes the list can already take a press. The cancel
// test comes after the confirm test, and the two hand-overs exclude each other because the first
// clears the request.
void MenuScreenQChoiceLogic::Body(i32) {
  if (Work()->cancelled == 0) OpenWidgets(Work()->frames);
  if (MenuInputPhase == kMenuInputOpen) TakeInput();
  TakeCancel(MenuInputBlock[0]->all);
  if (MenuLeaveRequest == kConfirmed && HandOverDue()) {
    MenuLeaveRequest = 0;
    *HandedChoice() = MenuUnk4685CC;
    Work()->closed = 1;
    const i32 index = FindFreeDeferredCall();
    // A choice above 1 opens no list page; the page closes all the same.
    const i32 handed = *HandedChoice();
    // The unsigned comparison also turns away negative values: -1 becomes 4294967295 and fails the
    // test.
    if (static_cast<u32>(handed) <= 1) {
      MenuCursorTable[1] = 0;
      QueueDeferredCallAt(index, MenuScreenQListEntry.pc, handed);
      MenuCursorTable[0] = 0;
    }
  }
  if (MenuLeaveRequest == kCancelled && HandOverDue()) {
    MenuLeaveRequest = 0;
    MenuUnk4685CC = 2;
    Work()->closed = 1;
    const i32 index = FindFreeDeferredCall();
    QueueDeferredCallAt(index, ReenterSpotScreen.pc, kReturnArgument);
    LayoutWorkAreaSlot0();
    LoadMenuFile3106();
    MenuModelViewClosing = 1;
    return;
  }
  const u32 frames = Work()->frames;
  // The count stops one past kLastFrame. Without the stop it would in time wrap round and pass the
  // frame numbers at which OpenWidgets makes its widgets.
  if (frames <= kLastFrame) Work()->frames = Work()->frames + 1;
}

// Waits for the flag that the logic task sets at either hand-over, then undoes what the entry set
// up: the repeat of both directions and the registered tasks.
void MenuScreenQChoicePost::Body(i32) {
  if (Work()->closed == 0) return;
  PadClearRepeat(0, 0, kMenuUp);
  PadClearRepeat(0, 0, kMenuDown);
  RemoveScreenTasks(Work()->task);
}

}  // namespace lifted
