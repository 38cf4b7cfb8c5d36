// The frame task of screen D2, the colour screen: the first build of page A, the preview of page
// B, the chain of button handlers, the page changes, the leave with back and the frame count.
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/colours.h"
#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr u64 kSlotBit = 0x10000000;
inline constexpr i32 kSoundParameter = 127, kStepSoundParameter = 45;
inline constexpr i32 kLeavingBack = 5;
inline constexpr i32 kFinishEntry = 5;  // the last entry of page A
inline constexpr i32 kPageAEntries = 6;
inline constexpr i32 kValueLimit = 200;
inline constexpr i32 kDialogKey = 9;  // of table 3302
inline constexpr i32 kPageBContext = 8, kPageAContext = 7;
inline constexpr i32 kChangeFrames = 20;  // of a page change before its widgets appear
inline constexpr i32 kListFrame = 30;

// Where page B's build names the part, one place for each entry of page A.
inline constexpr u32 kPartNames[5] = {0x1EFB88, 0x1EFBA0, 0x1EFBB8, 0x1EFBD0, 0x1EFBE8};

constexpr ChoiceDialogPlaces kDialogPlaces = {.outer = {124.0f, 158.0f, 516.0f, 246.0f},
                                              .inner = {132.0f, 166.0f, 508.0f, 238.0f},
                                              .title = {140.0f, 170.0f},
                                              .text_y = 198.0f,
                                              .choices = {188.0f, 246.0f, 370.0f, 246.0f}};

Ptr<TwoPageScreenWork> Work() { return TwoPageWorkPointer; }

Ptr<i32> Value(i32 group) {
  return ColourSettings->values->At(group, ColourSettings->colour_slot, ColourSettings->component);
}

// A button of the chain: its bit is set and no dialog is open.
bool Pressed(u64 bit) { return (MenuInputBlock[0]->all & bit) != 0 && MenuDialogOpen == 0; }

// Page A's window i at frame 5 + 3i of a build, with the label of items 1 to 6; the first build
// counts FrameCount and the rebuild StateFrame - 20, from the same blocks.
void CreatePageAWindows(u32 frame) {
  for (i32 i = 0; i < 8; ++i) {
    if (frame != u32(5 + 3 * i)) continue;
    CreateMenuWindow(Work()->page_a_windows + i);
    if (u32(i - 1) < 6) CreateMenuLabel(Work()->page_a_labels + (i - 1));
  }
}

void BuildPageA() {
  CreatePageAWindows(Work()->frames);
  if (Work()->frames == u32(kListFrame)) CreateMenuList(Work()->list);
  if (Work()->frames == 20) {
    MenuInputPhase = kMenuInputCrossOnly;
  } else if (Work()->frames == u32(kListFrame) && MenuLeaveRequest == 0) {
    MenuInputPhase = kMenuInputOpen;
    MenuUnk4685CC = 0;
  }
}

// The finish dialog and page B's discard dialog: the same places, title and kind; the answer
// routine is stored once the dialog is open.
void OpenColourDialog(Fn<void(Ptr<ChoiceDialogArgs>)> open, Ptr<char> text) {
  Local<F32> x;
  CenteredTextX(text, x);
  Local<ChoiceDialogLayout> layout;
  FillChoiceDialogLayout(layout, kDialogPlaces, *x, ColourDialogTitle.As<void>(), text);
  layout->unk44 = 2;                    // two choices
  open(layout.As<ChoiceDialogArgs>());  // The dialog reads the layout as its arguments.
}

// Page A's confirm: entries 0 to 4 open page B (entry 0 gives every group group 1's colours
// first), entry 5 asks whether to finish.
void ConfirmPageA() {
  if (ColourSettings->part_cursor == kFinishEntry) {
    PlaySoundEffect(kMenuWarningSound, kSoundParameter);
    const i32 record = FindTable3302Record(kDialogKey);
    OpenColourDialog(OpenChoiceDialog, MenuTexts3302[record]->text);
    MenuDialogRoutine = Fn<void()>(ApplyTableColourSetChoice.pc);
    return;
  }
  PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  Work()->state = kStateToPageB;
  MenuFadeAllLists = 1;
  const Ptr<ColourValues> values = ColourSettings->values;
  if (ColourSettings->part_cursor == 0) {
    for (const i32 g : {0, 2, 3}) {
      for (i32 s = 0; s < kColourSlots; ++s) {
        LoopHead();
        for (i32 c = 0; c < kColourComponents; ++c)
          *values->At(g, s, c) = i32(*values->At(1, s, c));
      }
    }
  }
  CopyColourValues(Work()->saved_values, values);
  RequestWindowsClose(15, 22, 1);
}

// Page B's windows close and Left and Right stop repeating.
void ClosePageB() {
  RequestWindowsClose(23, 34, 1);
  for (const i32 port : {0, 1}) {
    PadClearRepeat(port, 0, kMenuLeft);
    PadClearRepeat(port, 0, kMenuRight);
  }
}

// Page B's confirm keeps the colours in the active entry and goes back to page A.
void AcceptPageB() {
  if (Work()->state != kStatePageB) return;
  PlaySoundEffect(kMenuConfirmSound, kSoundParameter);
  MenuInputPhase = kMenuInputOff;
  Work()->state = kStateToPageA;
  MenuFadeAllLists = 1;
  CopyColourValues(StoredColours(), ColourSettings->values);
  ClosePageB();
}

// Page B's back: with a colour changed since page B opened it asks first; otherwise the stored
// colours come back at once, the input stays open.
void BackPageB() {
  if (Work()->state != kStatePageB) return;
  if (ColourValuesDiffer(Work()->saved_values, ColourSettings->values)) {
    MenuDialogOpen = 1;
    PlaySoundEffect(kMenuWarningSound, kSoundParameter);
    const i32 record = FindTable3302Record(kDialogKey);
    OpenColourDialog(OpenBorderedChoiceDialog, MenuTexts3302[record + 1]->text);
    MenuDialogRoutine = Fn<void()>(DiscardColourEditChoice.pc);
    return;
  }
  Work()->state = kStateToPageA;
  MenuFadeAllLists = 1;
  CopyColourValues(ColourSettings->values, StoredColours());
  SendMenuImageToGs(ColourSettings->values.As<void>());
  ClosePageB();
}

void StepColourSlot() {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  ColourSettings->colour_slot = ColourSettings->colour_slot + 1;
  if (ColourSettings->colour_slot >= kColourSlots) ColourSettings->colour_slot = 0;
}

// Up (-1) and Down (+1): page A's entry, which is also the part to edit; the component elsewhere.
void MoveCursor(i32 step) {
  PlaySoundEffect(kMenuCursorSound, kSoundParameter);
  if (Work()->state == kStatePageA) {
    MenuUnk4685CC = MenuUnk4685CC + step;
    if (MenuUnk4685CC < 0) MenuUnk4685CC = kPageAEntries - 1;
    if (MenuUnk4685CC >= kPageAEntries) MenuUnk4685CC = 0;
    ColourSettings->part_cursor = MenuUnk4685CC.Load();
  } else {
    ColourSettings->component = ColourSettings->component + step;
    if (ColourSettings->component < 0) ColourSettings->component = kColourComponents - 1;
    if (ColourSettings->component >= kColourComponents) ColourSettings->component = 0;
  }
  MenuCursorTable[0] = MenuUnk4685CC.Load();
}

// Left (-1) and Right (+1) step the selected component within 0..200, with a sound when it moves;
// with all parts together the other groups then take group 0's value, moved or not.
void StepValue(i32 step) {
  if (Work()->state == kStatePageA) return;
  const i32 part = ColourSettings->part_cursor;
  const i32 group = part == 0 ? 0 : part - 1;
  const i32 value = i32(*Value(group));
  if (step < 0 ? value > 0 : value < kValueLimit) {
    *Value(group) = value + step;
    PlaySoundEffect(kMenuAdjustSound, kStepSoundParameter);
  }
  if (part != 0) return;
  for (i32 g = 1; g < kColourGroups; ++g) *Value(g) = i32(*Value(0));
}

// The first handler whose button is down while no dialog is open acts, and ends the chain.
void RunButtonChain() {
  if (Pressed(MenuNewPress(kMenuCross)))
    return Work()->state == kStatePageA ? ConfirmPageA() : AcceptPageB();
  if (Pressed(MenuNewPress(kMenuCircle))) return BackPageB();
  if (Pressed(kSlotBit)) return StepColourSlot();
  if (Pressed(kMenuUp)) return MoveCursor(-1);
  if (Pressed(kMenuDown)) return MoveCursor(1);
  if (Pressed(kMenuLeft)) return StepValue(-1);
  if (Pressed(kMenuRight)) return StepValue(1);
}

// Label 0 of page B names the part: the text of page A's entry. Answers false where a word of
// PartNameCases led out of the routine, which then ends there.
bool NamePart(i32 task) {
  const u32 part = static_cast<u32>(ColourSettings->part_cursor.Load());
  if (part >= 5) return true;
  const u32 place = PartNameCases[part];
  for (i32 k = 0; k < 5; ++k) {
    if (place != kPartNames[k]) continue;
    (Work()->page_b_labels + 0)->text = MenuTexts3300[Work()->text_record + k]->text.As<u8>();
    return true;
  }
  RunTwoPageScreen.JumpTo(place, task);
  return false;
}

// Window 5 brings the selector, the values, the model view, the part's name and the labels.
bool CreatePanelWidgets(i32 task) {
  CreateMenuSelector(Work()->selector);
  CreateColourComponentValues();
  if (ColourSettings->part_cursor == 0) {
    CreateMachineModelView();
  } else {
    CreateItemModelView(ColourSettings->part_cursor - 1);
  }
  if (!NamePart(task)) return false;
  for (i32 k = 0; k < 4; ++k) CreateMenuLabel(Work()->page_b_labels + k);
  return true;
}

// Page B after page A has closed: the model view at frame 20, the windows in four waves at 25,
// 28, 31 and 34, then the cursors and the input at 50. Answers false where the routine ended.
bool BuildPageB(i32 task) {
  Work()->state_frame = Work()->state_frame + 1;
  if (Work()->state_frame < u32(kChangeFrames)) return true;
  if (Work()->state_frame == u32(kChangeFrames)) {
    QueueModelView(0, ColourViewGlide[1], ColourViewGlide[0], ColourViewGlide[2],
                   ColourViewGlide[0]);
    MenuUnk4685C4 = kPageBContext;
    MenuFrameReport = 1;
    MenuFadeAllLists = 0;
  }
  // Windows 1 to 3 come together, as do 4 and 5 and 6 to 11.
  constexpr u32 kWave[12] = {5, 8, 8, 8, 11, 11, 14, 14, 14, 14, 14, 14};
  for (i32 i = 0; i < 12; ++i) {
    if (Work()->state_frame - u32(kChangeFrames) != kWave[i]) continue;
    CreateMenuWindow(Work()->page_b_windows + i);
    if (i == 5 && !CreatePanelWidgets(task)) return false;
    if (i == 10) {
      CreateColourSwatchRow();
      CreateColourComponentBars();
    }
  }
  if (Work()->state_frame - u32(kChangeFrames) == u32(kListFrame)) {
    if (ColourSettings->part_cursor == 0) SendMenuImageToGs(ColourSettings->values.As<void>());
    for (const i32 port : {0, 1}) {
      PadSetRepeat(port, 0, kMenuLeft, 20, 1);
      PadSetRepeat(port, 0, kMenuRight, 20, 1);
    }
    CreateSwatchMarkers();
    CreateColourComponentMarker(Work()->component_list);
    MenuInputPhase = kMenuInputOpen;
    Work()->state = kStatePageB;
    Work()->state_frame = 0;
  }
  return true;
}

// Page A again after page B has closed: the model view ends at frame 20, the windows come as in
// the first build, 20 frames later, and the list and the input at 50.
void RebuildPageA() {
  Work()->state_frame = Work()->state_frame + 1;
  if (Work()->state_frame < u32(kChangeFrames)) return;
  if (Work()->state_frame == u32(kChangeFrames)) {
    EndModelView();
    MenuUnk4685C4 = kPageAContext;
    MenuFrameReport = 1;
    MenuFadeAllLists = 0;
  }
  CreatePageAWindows(Work()->state_frame - u32(kChangeFrames));
  if (Work()->state_frame - u32(kChangeFrames) != u32(kListFrame)) return;
  CreateMenuList(Work()->list);
  MenuInputPhase = kMenuInputOpen;
  ColourSettings->colour_slot = 0;
  ColourSettings->component = 0;
  Work()->state = kStatePageA;
  Work()->state_frame = 0;
}

// Back leaves the screen whenever the input is not shut and no dialog is open; 20 frames later
// the prompt comes back with the option that led here.
void TakeLeave() {
  if (MenuInputPhase != kMenuInputOff &&
      (MenuInputBlock[0]->all & MenuNewPress(kMenuCircle)) != 0 && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCancelSound, kSoundParameter);
    MenuInputPhase = kMenuInputOff;
    Work()->closing = 1;
    MenuLeaveRequest = kLeavingBack;
  }
  if (MenuLeaveRequest == kLeavingBack) {
    Work()->close_delay = Work()->close_delay + 1;
    if (Work()->close_delay == kCloseDelayFrames) {
      MenuLeaveRequest = 0;
      MenuUnk4685CC = 0;
      Work()->close_request = 1;
      QueuePromptAgain(SetUpTwoChoiceScreen);
    }
  }
  if (Work()->frames < kScreenFrameLimit) Work()->frames = Work()->frames + 1;
}

}  // namespace

void RunTwoPageScreen::Body(i32 task) {
  if (Work()->closing == 0) BuildPageA();
  if (Work()->state == kStatePageB) {
    if (ColourSettings->part_cursor == 0) {
      QueueColourRampUploadAll();
    } else {
      QueueColourRampUpload();
    }
  }
  if (MenuInputPhase == kMenuInputOpen) RunButtonChain();
  if (Work()->state == kStateToPageB) {
    if (!BuildPageB(task)) return;
  } else if (Work()->state == kStateToPageA) {
    RebuildPageA();
  }
  TakeLeave();
}

}  // namespace lifted
