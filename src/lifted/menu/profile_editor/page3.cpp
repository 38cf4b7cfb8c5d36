// Screen M's third page: the short text on the keypad, built a keypad row every three frames,
// and back to the first page once the keypad is closed.
#include "lifted/menu/profile_editor/keypad_layout.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// The stage bodies the page offers; the table on the disc picks one for each stage.
constexpr u32 kStageKeypad = 0x247B64;
constexpr u32 kStageTextRow = 0x247E8C;
constexpr u32 kStageTextLabel = 0x247EB0;
constexpr u32 kStageOpenKeypad = 0x247ED4;
constexpr u32 kStageBar = 0x247EF8;
constexpr u32 kStageNothing = 0x247F14;

constexpr i32 kStages = 7;
constexpr i32 kFirstStageStep = 5;
constexpr i32 kStageFrames = 3;
constexpr i32 kListStep = 35;
constexpr i32 kKeypadRows = 5;
constexpr i32 kLongestShortText = 10;
constexpr i32 kFirstPage = 0;
constexpr i32 kHandOver = 5;
constexpr i32 kSoundLevel = 127;

// Window and list blocks, and labels numbered from the one before the set-up's first.
constexpr i32 kTitleWindow = 0, kTextRowWindow = 26, kFirstKeyWindow = 28, kBarWindow = 44;
constexpr i32 kShortTextList = 5;
constexpr i32 kShortTextLabel = 27, kFirstKeyLabel = 29;

Ptr<ScreenMWork> Work() { return ScreenMWorkPointer; }
void Window(i32 k) { CreateMenuWindow(Work()->windows + k); }
void Label(i32 k) { CreateMenuLabel(Work()->labels + (k - 1)); }

// False where the stage's table word leads out of the page: the page jumps there, and the rest of
// its frame does not run.
bool RunStage(i32 stage) {
  const u32 entry = ScreenMPage3CaseTable[stage];
  switch (entry) {
    case kStageKeypad:
      LayOutKeypad(
          {200.0f, 52.0f, 22.0f, {196.0f, 244.0f, 292.0f}, {236.0f, 284.0f, 332.0f}, 48.0f, 76.0f});
      Work()->windows[kTitleWindow]->right = 380.0f;
      Window(kTitleWindow);
      break;
    case kStageTextRow: Window(kTextRowWindow); break;
    case kStageTextLabel: Label(kShortTextLabel); break;
    case kStageOpenKeypad: ScreenMOpenKeypad(Work()->short_text); break;
    case kStageBar: Window(kBarWindow); break;
    case kStageNothing: break;
    default: {
      if (entry - ScreenMPage3.pc < ScreenMPage3.bytes) {
        StopRun("a jump-table word that is no known case", entry);
      }
      const Fn<void(u32)> elsewhere(entry);
      elsewhere(entry);
      return false;
    }
  }
  const i32 r = stage - 1;
  if (static_cast<u32>(r) < kKeypadRows) {
    Window(kFirstKeyWindow + 3 * r);
    Window(kFirstKeyWindow + 3 * r + 1);
    if (stage != 5) Window(kFirstKeyWindow + 3 * r + 2);
  }
  const i32 d = stage - 2;
  if (static_cast<u32>(d) < kKeypadRows) {
    Label(kFirstKeyLabel + 3 * d);
    Label(kFirstKeyLabel + 3 * d + 1);
    if (stage != 6) Label(kFirstKeyLabel + 3 * d + 2);
  }
  return true;
}

}  // namespace

// Stage k runs on build step 5 + 3k; step 35 opens the list and the input. Then the keypad edits
// the short text, and closing it hands over to the first page.
void ScreenMPage3::Body() {
  for (i32 stage = 0; stage < kStages; ++stage) {
    LoopHead();
    if (Work()->build_step == kFirstStageStep + kStageFrames * stage && !RunStage(stage)) return;
  }
  if (Work()->build_step == kListStep) {
    MenuInputPhase = kMenuInputOpen;
    CreateMenuList(Work()->lists + kShortTextList);
  }
  if (MenuInputPhase != kMenuInputOpen) return;
  if (static_cast<i8>(MenuDialogOpen.Load()) != 0) return;
  if (ScreenMKeypadStep(Work()->short_text, kLongestShortText) == 0) return;
  Work()->outcome = kFirstPage;
  if (Work()->handed_over != 0) return;
  PlaySoundEffect(kMenuCancelSound, kSoundLevel);
  MenuInputPhase = kMenuInputOff;
  Work()->handed_over = 1;
  MenuLeaveRequest = kHandOver;
}

}  // namespace lifted
