// The options screen's set-up: a column of item windows, each with the slider or the pair of
// choice windows of its kind, the description window below them, and the title bar.
#include <optional>

#include "lifted/menu/card_pages/pages.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"

namespace lifted {
namespace {

using namespace screen_r;

inline constexpr i32 kFirstControlKind = 7, kControlKinds = 7;
inline constexpr u32 kDelayStep = 3;
inline constexpr i32 kTitleFrameTests = 32;

// Where the control table leads: the two sliders, the four toggles, or no control.
inline constexpr u32 kFirstSlider = 0x298B3C, kSecondSlider = 0x298B60;
inline constexpr u32 kFirstToggle = 0x298BCC, kSecondToggle = 0x298C60;
inline constexpr u32 kThirdToggle = 0x298CE0, kFourthToggle = 0x298D60;
inline constexpr u32 kNoControl = 0x298DD8;

void InitSlider(Ptr<NumberWindow> slider, F32 y, u32 delay) {
  SubmenuInitNumberWindow(slider, 2, 99, 119, 0, delay, 204.0f, y, 208.0f, 24.0f, 16.0f, 8.0f,
                          129.0f, 10.0f);
}

void InitChoice(i32 toggle, i32 side, F32 x, F32 width, F32 y, u32 delay) {
  SubmenuInitWindow(Block()->toggles[toggle] + side, 2, 99, 119, 255, 134, 45, delay, x, y, width,
                    24.0f, 4.0f);
}

// The first toggle's left choice is wider than the others'.
void InitToggle(i32 toggle, F32 y, u32 delay) {
  if (toggle == 0) {
    InitChoice(0, 0, 204.0f, 112.0f, y, delay);
    InitChoice(0, 1, 320.0f, 92.0f, y, delay);
    return;
  }
  InitChoice(toggle, 0, 204.0f, 102.0f, y, delay);
  InitChoice(toggle, 1, 310.0f, 102.0f, y, delay);
}

// A table word that leads out of the set-up is its tail call: what that answers is the set-up's
// answer, and the rest of the set-up does not run.
std::optional<i32> InitControl(i32 kind, F32 y, u32 delay) {
  if (static_cast<u32>(kind - kFirstControlKind) >= static_cast<u32>(kControlKinds)) {
    return std::nullopt;
  }
  switch (const u32 word = OptionControlTable[kind - kFirstControlKind]) {
    case kFirstSlider: InitSlider(&Block()->effects_slider, y, delay); break;
    case kSecondSlider: InitSlider(&Block()->music_slider, y, delay); break;
    case kFirstToggle: InitToggle(0, y, delay); break;
    case kSecondToggle: InitToggle(1, y, delay); break;
    case kThirdToggle: InitToggle(2, y, delay); break;
    case kFourthToggle: InitToggle(3, y, delay); break;
    case kNoControl: break;
    default: return OptionsScreenSetUp.JumpTo(word);
  }
  return std::nullopt;
}

}  // namespace

// Item i stands at y = 56 + 32i and opens 3 + 3i frames after the screen's windows begin to
// open, with its control; the description window opens last.
i32 OptionsScreenSetUp::Body() {
  SubmenuWorkPointer.Load()->bars[0]->SetSubmenuBar(Block()->title_left, 24.0f, 464.0f, 40.0f,
                                                    kTitleBar);
  F32 y = 56.0f;
  u32 delay = kDelayStep;
  for (i32 i = 0; i < SubmenuSubCount; ++i) {
    LoopHead();
    SubmenuInitWindow(Block()->item_windows + i, 5, 125, 150, 255, 134, 45, delay, 16.0f, y, 180.0f,
                      24.0f, 4.0f);
    if (const std::optional<i32> left = InitControl(Block()->sub_list[i], y, delay)) return *left;
    y = y + 32.0f;
    delay += kDelayStep;
  }
  SubmenuInitWindow(&Block()->description_window, 5, 125, 150, 255, 134, 45, delay, 16.0f, 396.0f,
                    608.0f, 32.0f, 4.0f);
  Block()->cursor_moved = 1;
  Block()->cursor_line = 0;
  Block()->cursor_row = 1;
  Block()->options_opening = 1;
  for (i32 i = 5; i >= 0; --i) Block()->description_fades[i] = 0.0f;
  return 1;
}

// The title bar opens on page frame 5, unless the page is closing.
void OptionsScreenCreateTitleWindow::Body() {
  if (Block()->close_timer != 0) return;
  for (i32 i = 0; i < kTitleFrameTests; ++i) {
    LoopHead();
    if (Block()->page_frames == 5 + 3 * i && i < 1) {
      CreateMenuWindow(SubmenuWorkPointer.Load()->bars[0]);
    }
  }
}

}  // namespace lifted
