// Screen M's second page: the column of ten texts with the selected one in an edit line, and
// the keypad that edits it, grown a row every three frames.
#include "lifted/library/strings/routines.h"
#include "lifted/menu/profile_editor/keypad_layout.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kBuildSteps = 12;
constexpr i32 kFirstBuildStep = 5;
constexpr i32 kBuildStepFrames = 3;
constexpr i32 kListStep = 35;

constexpr i32 kSelection = 0;  // among the screens' selections
constexpr i32 kShownCharacters = 15;
constexpr i32 kLongestText = 32;
constexpr i32 kKeypadRows = 5;

constexpr i32 kEditedAndChanged = 1;
constexpr i32 kFirstPage = 0;
constexpr i32 kHandOver = 5;

constexpr i32 kSoundLevel = 127;

// The window and list blocks this page uses, and its labels (numbered from the one before the
// set-up's first).
constexpr i32 kTitleWindow = 0, kFirstTextWindow = 16, kHeaderWindow = 27, kFirstKeyWindow = 28;
constexpr i32 kBarWindow = 44;
constexpr i32 kTextList = 4;
constexpr i32 kFirstTextLabel = 17, kEditLabel = 28, kFirstKeyLabel = 29;

Ptr<ScreenMWork> Work() { return ScreenMWorkPointer; }
void Window(i32 k) { CreateMenuWindow(Work()->windows + k); }
void Label(i32 k) { CreateMenuLabel(Work()->labels + (k - 1)); }

// Shows at most the first fifteen characters of a text in the column.
void RefreshShown(i32 j, Ptr<char> from) {
  StringCopyN(Work()->row_texts[j], from, kShownCharacters);
  Work()->row_texts[j][kShownCharacters] = 0;
}

// Step i runs on build step 5 + 3i: text row i - 1 and keypad row i - 1 come up with their
// windows, and their labels a step later.
void BuildStep(i32 i) {
  const i32 e = i - 1;
  const i32 d = i - 2;
  if (i == 0) {
    LayOutKeypad(
        {360.0f, 96.0f, 20.0f, {356.0f, 404.0f, 452.0f}, {396.0f, 444.0f, 492.0f}, 92.0f, 120.0f});
    Work()->windows[kTitleWindow]->right = 380.0f;
    Window(kTitleWindow);
  } else if (i == 1) {
    Window(kHeaderWindow);
  } else if (i == 2) {
    StringCopy(Work()->header_text, Work()->texts[MenuCursorTable[kSelection]]);
    Label(kEditLabel);
  } else if (i == 11) {
    Window(kBarWindow);
  }
  if (static_cast<u32>(e) < kScreenMTexts) Window(kFirstTextWindow + e);
  if (static_cast<u32>(d) < kScreenMTexts) {
    RefreshShown(d, Work()->texts[d]);
    Label(kFirstTextLabel + d);
  }
  if (static_cast<u32>(e) < kKeypadRows) {
    Window(kFirstKeyWindow + 3 * e);
    Window(kFirstKeyWindow + 3 * e + 1);
    if (i != 5) Window(kFirstKeyWindow + 3 * e + 2);
  }
  if (static_cast<u32>(d) < kKeypadRows) {
    Label(kFirstKeyLabel + 3 * d);
    Label(kFirstKeyLabel + 3 * d + 1);
    if (i != 6) Label(kFirstKeyLabel + 3 * d + 2);
  }
}

// A closed keypad either makes the edit line the selected text or reloads it from there.
void StepKeypad() {
  const Ptr<char> edit = Work()->header_text;
  const i32 result = ScreenMKeypadStep(edit, kLongestText);
  if (result != 0) {
    const i32 sel = MenuCursorTable[kSelection];
    if (result == kEditedAndChanged) {
      StringCopy(Work()->texts[sel], edit);
    } else {
      StringCopy(edit, Work()->texts[sel]);
    }
    RefreshShown(MenuCursorTable[kSelection], edit);
  }
  if (Work()->text_changed != 0) RefreshShown(MenuCursorTable[kSelection], edit);
}

void Browse() {
  const u64 input = MenuInputBlock[0]->all;
  if ((static_cast<u32>(input) & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle))) == 0) {
    if (input & MenuNewPress(kMenuRight)) {
      PlaySoundEffect(kMenuCursorSound, kSoundLevel);
      ScreenMOpenKeypad(Work()->header_text);
      return;
    }
    if ((input & (kMenuUp | kMenuDown)) == 0) return;
    PlaySoundEffect(kMenuCursorSound, kSoundLevel);
    if (input & kMenuUp) {
      MenuCursorTable[kSelection] = MenuCursorTable[kSelection] - 1;
      if (MenuCursorTable[kSelection] < 0) MenuCursorTable[kSelection] = kScreenMTexts - 1;
    } else {
      MenuCursorTable[kSelection] = MenuCursorTable[kSelection] + 1;
      if (MenuCursorTable[kSelection] >= kScreenMTexts) MenuCursorTable[kSelection] = 0;
    }
    StringCopy(Work()->header_text, Work()->texts[MenuCursorTable[kSelection]]);
    return;
  }
  if (input & MenuNewPress(kMenuCross)) {
    PlaySoundEffect(kMenuConfirmSound, kSoundLevel);
    Work()->outcome = kFirstPage;
    Work()->page2_saved_cursor = MenuCursorTable[kSelection];
  } else {
    PlaySoundEffect(kMenuCancelSound, kSoundLevel);
    Work()->outcome = kFirstPage;
  }
  if (Work()->handed_over == 0) {
    MenuInputPhase = kMenuInputOff;
    Work()->handed_over = 1;
    MenuLeaveRequest = kHandOver;
  }
}

}  // namespace

// Builds on steps 5 to 38 and opens the list and the input on step 35; then either the keypad
// edits the selected text, or the pad chooses a text, opens the keypad, or goes back to page 1.
void ScreenMPage2::Body() {
  for (i32 i = 0; i < kBuildSteps; ++i) {
    LoopHead();
    if (Work()->build_step == kFirstBuildStep + kBuildStepFrames * i) BuildStep(i);
  }
  if (Work()->build_step == kListStep) {
    MenuInputPhase = kMenuInputOpen;
    CreateMenuList(Work()->lists + kTextList);
  }
  if (Work()->keypad_state != 0) return StepKeypad();
  if (MenuInputPhase != kMenuInputOpen) return;
  Browse();
}

}  // namespace lifted
