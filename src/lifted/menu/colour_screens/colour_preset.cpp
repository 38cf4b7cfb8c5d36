// The colour preset screen's task and post task, the backup of the bank's colours that the
// screen's row 0 restores, the layout of work area slot 6 for the module's screens, and the upload
// of one preset of table 3301.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/colours.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr u64 kApplyBit = 0x20000000;
inline constexpr u64 kUpBits = kMenuUp | MenuNewPress(kMenuUp);  // either half of the input
inline constexpr u64 kDownBits = kMenuDown | MenuNewPress(kMenuDown);
inline constexpr u64 kConfirmAndBack = MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle);
inline constexpr i32 kSoundParameter = 127;
inline constexpr i32 kLeavingConfirmed = 1, kLeavingBack = 5;
inline constexpr i32 kPresetsKey = 1;  // of table 3301: the first record of preset 1
inline constexpr i32 kPresetValues = kColourSlots * kColourComponents;
inline constexpr i32 kListFrame = 44;

Ptr<ColourPresetWork> Work() { return ColourPresetWorkPointer; }

// Window i at frame 5 + 3i, with the label of rows 1 to 12; the list after the last window.
void OpenPresetScreen() {
  for (i32 i = 0; i < kColourPresetWindows; ++i) {
    LoopHead();
    if (Work()->frames != u32(5 + 3 * i)) continue;
    CreateMenuWindow(Work()->windows + i);
    if (i >= 1 && i <= kColourPresetRows) CreateMenuLabel(Work()->labels + (i - 1));
  }
  if (Work()->frames == u32(kListFrame)) CreateMenuList(Work()->list);
  if (Work()->frames == 20) {
    MenuInputPhase = kMenuInputCrossOnly;
  } else if (Work()->frames == u32(kListFrame) && MenuLeaveRequest == 0) {
    MenuInputPhase = kMenuInputOpen;
    MenuUnk4685CC = 0;
  }
}

// Row 0 brings back the colours the bank had on opening; row c the fifteen values of preset c in
// all four groups. Then the bank's colours go to the GS.
void ApplyPreset() {
  PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
  if (MenuUnk4685CC == 0) {
    CopyColourValues(CurrentColourBank()->working, CurrentColourBank()->backup);
  } else {
    const i32 base = FindTable3301Record(kPresetsKey);
    FillFromTable3301(CurrentColourBank()->working, base + kPresetValues * (MenuUnk4685CC - 1));
  }
  SendMenuImageToGs(CurrentColourBank()->working.As<void>());
}

void TakePresetInput() {
  const u64 input = MenuInputBlock[0]->all;
  if (input & kApplyBit) return ApplyPreset();
  if (input & kUpBits) {
    PlaySoundEffect(kMenuCursorSound, kSoundParameter);
    MenuUnk4685CC = MenuUnk4685CC - 1;
    if (MenuUnk4685CC < 0) MenuUnk4685CC = kColourPresetRows - 1;
    MenuCursorTable[0] = MenuUnk4685CC.Load();
  } else if (input & kDownBits) {
    PlaySoundEffect(kMenuCursorSound, kSoundParameter);
    MenuUnk4685CC = MenuUnk4685CC + 1;
    if (MenuUnk4685CC > kColourPresetRows - 1) MenuUnk4685CC = 0;
    MenuCursorTable[0] = MenuUnk4685CC.Load();
  }
}

// After 20 frames: a confirmed leave hands the cursor on; back brings the prompt again.
void Close() {
  Work()->close_delay = Work()->close_delay + 1;
  if (Work()->close_delay != kCloseDelayFrames) return;
  if (MenuLeaveRequest == kLeavingConfirmed) {
    const i32 cursor = MenuUnk4685CC;
    MenuUnk4685CC = 0;
    MenuScreenStates->two_choice_result = cursor;
    MenuLeaveRequest = 0;
    Work()->finished = 1;
    return;
  }
  MenuLeaveRequest = 0;
  MenuUnk4685CC = 0;
  Work()->finished = 1;
  QueuePromptAgain(SetUpTwoChoiceScreen);
}

// The next record's start: the end of this one, rounded up to 16.
u32 After(u32 start, u32 bytes) { return RoundUpMultiple(start + bytes, 16); }

}  // namespace

void ColourPresetScreenTask::Body(i32) {
  if (Work()->opening_stopped == 0) OpenPresetScreen();
  if (MenuInputPhase == kMenuInputOpen) TakePresetInput();
  const u32 input = static_cast<u32>(MenuInputBlock[0]->all.Load());
  if (MenuInputPhase != kMenuInputOff && (input & kConfirmAndBack) == MenuNewPress(kMenuCircle)) {
    PlaySoundEffect(kMenuCancelSound, kSoundParameter);
    MenuInputPhase = kMenuInputOff;
    Work()->opening_stopped = 1;
    MenuLeaveRequest = kLeavingBack;
  }
  if (MenuLeaveRequest == kLeavingConfirmed || MenuLeaveRequest == kLeavingBack) Close();
  if (Work()->frames < kScreenFrameLimit) Work()->frames = Work()->frames + 1;
}

void ColourPresetScreenPostTask::Body(i32) {
  if (Work()->finished == 0) return;
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, kMenuUp);
    PadClearRepeat(port, 0, kMenuDown);
  }
  // An index outside the tables would clear words in front of or past them.
  const i32 task = Work()->task;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
}

void StoreOriginalColourBlock::Body() {
  CopyColourValues(CurrentColourBank()->backup, ColourSettings->values);
}

// Records 4 and 5, the model view's and the selector's, take their pointer words and sizes from
// their own routines.
u32 LayoutWorkAreaSlot6::Body(u32 offset) {
  u32 p = RoundUpMultiple(offset + MenuWorkAreaTable[6].Load().address, 16);
  TwoChoiceWorkPointer = Ptr<TwoChoiceScreenWork>(p);
  p = After(p, SizeOf<TwoChoiceScreenWork>());
  TwoPageWorkPointer = Ptr<TwoPageScreenWork>(p);
  p = After(p, SizeOf<TwoPageScreenWork>());
  ColourPresetWorkPointer = Ptr<ColourPresetWork>(p);
  p = After(p, SizeOf<ColourPresetWork>());
  p = After(p, u32(InitModelViewWork(Ptr<void>(p))));
  p = After(p, u32(InitSelectorWork(Ptr<void>(p))));
  ComponentValuesPointer = Ptr<void>(p);
  p = After(p, 0x1F0);
  MachineModelViewPointer = Ptr<void>(p);
  p = After(p, 0xDA0);
  ItemModelViewPointer = Ptr<void>(p);
  p = After(p, 0x8E0);
  SwatchRowPointer = Ptr<void>(p);
  p = After(p, 0x70);
  ComponentBarsPointer = Ptr<void>(p);
  p = After(p, 0xE0);
  SwatchMarkersPointer = Ptr<void>(p);
  p = After(p, 0x4D0);
  ComponentMarkerPointer = Ptr<void>(p);
  return p;
}

void SendColourPresetToGs::Body(i32 second_set, i32 preset) {
  LoadMenuTable3301(0);
  ResetMenuDataRows();
  const i32 first = FindTable3301Record(kPresetsKey) - kPresetValues + kPresetValues * preset;
  FillFromTable3301(ColourPresetBlock, first);
  SendMenuImageToGsFlush(ColourPresetBlock.As<void>(), ColourPresetImages.As<void>(),
                         second_set != 0 ? 64 : 0);
}

}  // namespace lifted
