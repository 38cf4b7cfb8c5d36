// The stat sheet: its widgets come up in five timed groups beside a model view; the back button
// closes it and, twenty frames later, hands back to the screen that opened it.
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

// The block of each build group inside the task.
// Where the sheet's model view glides.
GLOBAL(0x4D8DE4, StatSheetGlideStep, F32);
GLOBAL(0x4D8DE8, StatSheetNextGlideTarget, F32);
GLOBAL(0x4D8DEC, StatSheetNextGlideStep, F32);

namespace {

enum : u32 {
  kTitleGroup = 0x25703C,
  kHeaderGroup = 0x257070,
  kFirstRowsGroup = 0x2570BC,
  kRowsGroup = 0x257128,
  kLastWindowGroup = 0x257208,
};

constexpr i32 kBuildGroups = 5;
constexpr i32 kLoudest = 127;
constexpr i32 kLeaveBack = 5;
constexpr i32 kExitFrames = 20;
constexpr u32 kFrameCap = 99999;

enum WayBack : i32 { kBackToScreenD = 0, kBackToScreenG = 1, kBackToScreenH = 2 };

Ptr<StatSheetWork> Sheet() { return StatSheetWorkPointer; }

void Window(i32 j) { CreateMenuWindow(Sheet()->windows + j); }
void Label(i32 k) { CreateMenuLabel(Sheet()->labels + k); }

// A row is its window and then its caption.
void Rows(i32 first, i32 last) {
  for (i32 j = first; j <= last; ++j) {
    Window(j);
    Label(j - 2);
  }
}

// Returns false when the table led out of the task, which has then ended.
bool RunBuildGroup(u32 block, i32 task) {
  switch (block) {
    case kTitleGroup:
      Window(0);
      QueueModelView(1, -7.0f, StatSheetGlideStep, StatSheetNextGlideTarget,
                     StatSheetNextGlideStep);
      return true;
    case kHeaderGroup:
      Window(1);
      Window(2);
      Label(0);
      CreateMenuSjisTextBox(Sheet()->text_box);
      return true;
    case kFirstRowsGroup:
      Rows(3, 5);
      for (i32 k = 19; k <= 21; ++k) Label(k);
      return true;
    case kRowsGroup: {
      Rows(6, 20);
      // Values 25 and 31 have no label.
      static constexpr i32 kValues[] = {22, 23, 24, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36};
      for (const i32 k : kValues) Label(k);
      return true;
    }
    case kLastWindowGroup: Window(21); return true;
    default: StatSheetTask::Self.JumpTo(block, task); return false;
  }
}

// Group k comes in the call whose count is 3k + 5, at most one a call.
bool Build(i32 task) {
  for (i32 k = 0; k < kBuildGroups; ++k) {
    if (Sheet()->frame_count != static_cast<u32>(3 * k + 5)) continue;
    if (!RunBuildGroup(StatSheetBuildTable[k], task)) return false;
  }
  const u32 count = Sheet()->frame_count;
  if (count == 20) MenuInputPhase = kMenuInputCrossOnly;
  if (Sheet()->frame_count == 45 && MenuLeaveRequest == 0) MenuInputPhase = kMenuInputOpen;
  return true;
}

void TakeBackButton() {
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCircle)) == 0) return;
  PlaySoundEffect(kMenuCancelSound, kLoudest);
  MenuInputPhase = kMenuInputOff;
  Sheet()->closing = 1;
  MenuLeaveRequest = kLeaveBack;
}

// Twenty calls after the back button the sheet ends and the opener's entry is queued.
void CountDownExit() {
  if (MenuLeaveRequest != kLeaveBack) return;
  const i32 count = Sheet()->exit_count + 1;
  Sheet()->exit_count = count;
  if (count != kExitFrames) return;
  MenuLeaveRequest = 0;
  MenuUnk4685C4 = 1;
  MenuFrameReport = 1;
  Sheet()->done = 1;
  EndModelView();
  const i32 n = FindFreeDeferredCall();
  switch (Sheet()->way_back) {
    case kBackToScreenD:
      LayoutWorkAreaSlot1();
      MenuSlotTables->deferred[n] = Fn<void(i32)>(MenuScreenD2Entry.pc);
      break;
    case kBackToScreenG:
      LayoutWorkAreaSlot14();
      MenuSlotTables->deferred[n] = Fn<void(i32)>(MenuScreenG2Entry.pc);
      break;
    case kBackToScreenH:
      LayoutWorkAreaSlot12();
      MenuSlotTables->deferred[n] = Fn<void(i32)>(MenuScreenH2Entry.pc);
      break;
    default: break;  // Nothing is queued; the menu sees only the mode and result.
  }
  MenuCallArguments->deferred[n] = Sheet()->way_back_argument;
}

}  // namespace

void StatSheetTask::Body(i32 task) {
  if (Sheet()->closing == 0 && !Build(task)) return;
  TakeBackButton();
  CountDownExit();
  const u32 count = Sheet()->frame_count;
  if (count <= kFrameCap) Sheet()->frame_count = count + 1;
}

void StatSheetPostTask::Body(i32) {
  const Ptr<StatSheetWork> sheet = StatSheetWorkPointer;
  if (sheet->done == 0) return;
  const i32 i = sheet->task_index;
  StatSheetWorkPointer = nullptr;
  RemoveScreenTasks(i);
}

// The sheet's work record, then the model view's right after it.
i32 LayoutWorkAreaSlot5::Body() {
  const u32 sheet = RoundUpMultiple(MenuWorkAreaTable[5].Load().address, 16);
  StatSheetWorkPointer = Ptr<StatSheetWork>(sheet);
  const u32 view = RoundUpMultiple(sheet + StatSheetWork::kSize, 16);
  return InitModelViewWork(Ptr<void>(view));
}

}  // namespace lifted
