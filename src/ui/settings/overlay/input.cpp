/*
 * Turns one frame of menu buttons and pointer input into changes of the overlay's selection and of
 * the settings themselves. HandleSettingsOverlayInput builds the tabs anew, clamps the selected
 * one and gives a running key capture the whole frame; otherwise buttons act first and the pointer
 * second, on whatever tab the buttons left selected. Both ways of input end in the same few
 * helpers, which apply a value, leave a notice and, on the launcher, play a sound. What must
 * outlast the frame, such as a capture, a drag or the scroll, lives in the caller's
 * SettingsOverlayState.
 */
#include "ui/settings/overlay/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/log.h"
#include "base/settings.h"
#include "gpu/display/window/input.h"
#include "runtime/services/pad/key_names.h"
#include "ui/prompts/selection.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/layout.h"
#include "ui/settings/values.h"
#include "ui/sound/ui_sound.h"

namespace gv2::ui {
namespace {

using enum MenuButton;

// Both are counted in steps of frame_counter, not in time: at 60 frames a second a capture lasts 6
// seconds and a notice 4.
constexpr u64 kCaptureFrames = 360;
constexpr u64 kNoticeFrames = 240;
constexpr u32 kEscape = 0x1B;

// One frame of the overlay's work: the tab and the rows that it shows.
struct Pass {
  SettingsOverlayState& state;
  bool launcher;
  // Refers into the caller's list of tabs, so a Pass must not outlive that list and goes on
  // showing the old tab after state.tab changes.
  const SettingsTabRows& tab;

  i32 Count() const { return tab.Count(); }
  // Does not check the index; callers first compare it with Count(), since the row at Count() is
  // the reset button and has no SettingItem.
  const SettingItem& Row(i32 index) const { return *tab.rows[static_cast<size_t>(index)]; }

  // Only the launcher makes a sound.
  void Play(UiSound sound) const {
    if (launcher) PlayUiSound(sound);
  }

  void Notice(std::string text) const {
    state.notice = std::move(text);
    state.notice_is_warning = false;
    state.notice_until = state.frame_counter + kNoticeFrames;
  }
};

bool Focused() { return MenuInputWanted(); }

void StartCapture(const Pass& p, i32 row) {
  p.state.capture_row = row;
  // The button or click that began the capture may still be down, so no key is taken until
  // CaptureStep has seen them all up.
  p.state.capture_armed = false;
  p.state.capture_deadline = p.state.frame_counter + kCaptureFrames;
  p.Play(UiSound::Confirm);
}

void StepSetting(const Pass& p, i32 delta) {
  SettingsOverlayState& state = p.state;
  if (state.row < 0 || state.row >= p.Count()) return;
  const SettingItem& row = p.Row(state.row);
  switch (row.kind) {
    case SettingKind::KeyBinding: return StartCapture(p, state.row);
    case SettingKind::Range: {
      // In 64 bits: a stored value may lie anywhere in 32, and its step must still go its way.
      const i64 current = LeadingWholeNumber(SettingValueText(row, p.launcher));
      const i64 step = std::max(row.step, 1);
      // Counts steps from the minimum and rounds, so a value off the grid lands on it: with
      // minimum 0, step 5 and a stored 42, stepping up gives 47 / 5 = 9.4, so 9 steps and 45;
      // stepping down gives 37 / 5 = 7.4, so 35. The clamp lets the maximum be reached even if it
      // is off the grid.
      const float steps =
          static_cast<float>(current - row.min + delta * step) / static_cast<float>(step);
      const i64 value = std::clamp<i64>(row.min + std::llround(steps) * step, row.min, row.max);
      // At either end of the range the step changes nothing, so nothing is applied and no sound
      // plays.
      if (value == current) return;
      ApplySetting(row, std::to_string(value), p.launcher);
      return p.Play(UiSound::Adjust);
    }
    case SettingKind::Choice: {
      const i32 count = row.choice_count();
      if (count < 1) return;
      const std::string current = SettingValueText(row, p.launcher);
      // A stored value that matches none of the choices counts as the first one.
      i32 index = 0;
      for (i32 i = 0; i < count; ++i) {
        if (current == row.choice_values[static_cast<size_t>(i)]) {
          index = i;
          break;
        }
      }
      // The remainder of a negative number is negative in C++, hence the second one: from index 0
      // of 4, a step of -1 gives -1, then 3.
      const i32 next = ((index + delta) % count + count) % count;
      ApplySetting(row, row.choice_values[static_cast<size_t>(next)], p.launcher);
      if (count >= 2) p.Play(UiSound::Adjust);
      return;
    }
    case SettingKind::Path: return;
  }
}

void ResetSettingsTab(const Pass& p) {
  for (const SettingItem* row : p.tab.rows) ResetSetting(*row, p.launcher);
  p.Notice(std::string(p.tab.tab->title) + " settings are back to their defaults.");
  p.Play(UiSound::Confirm);
  ps2host::Log("[settings] reset tab %s", p.tab.tab->title);
}

void ResetSelectedSetting(const Pass& p) {
  // One past the last setting the reset button is selected, and there the reset covers the whole
  // tab.
  if (p.state.row >= p.Count()) return ResetSettingsTab(p);
  if (p.state.row < 0) return;
  const SettingItem& row = p.Row(p.state.row);
  ResetSetting(row, p.launcher);
  p.Notice(std::string(row.label) + " reset to default.");
  p.Play(UiSound::Confirm);
}

void StepSettingsTab(const Pass& p, i32 count, i32 delta) {
  if (count == 0) return;
  SettingsOverlayState& state = p.state;
  const i32 next = ((state.tab + delta) % count + count) % count;
  if (next != state.tab) p.Play(UiSound::Page);
  state.tab = next;
  state.row = 0;
  state.scroll = 0;
  // Both hold row numbers of the tab being left, which would point at other settings in the new
  // one.
  state.EndCaptureAndDrag();
}

// Maps x along the slider track to a fraction, then to the nearest step from the minimum. For a
// range of 0 to 100 in steps of 10, a pointer at 0.37 of the track wants 37, which is 3.7 steps,
// so 4 and a value of 40. Outside the track the nearer end counts.
void SetSliderFromPointer(const Pass& p, i32 index, float x, const SettingsOverlayLayout& l) {
  if (index < 0 || index >= p.Count()) return;
  const SettingItem& row = p.Row(index);
  if (row.kind != SettingKind::Range) return;
  const float t =
      std::clamp((x - l.slider_x0) / std::max(l.slider_x1 - l.slider_x0, 1.0f), 0.0f, 1.0f);
  const i32 step = std::max(row.step, 1);
  const float wanted = static_cast<float>(row.min) + static_cast<float>(row.max - row.min) * t;
  const i32 value =
      std::clamp(row.min + static_cast<i32>(std::lround((wanted - static_cast<float>(row.min)) /
                                                        static_cast<float>(step))) *
                               step,
                 row.min, row.max);
  const std::string text = std::to_string(value);
  // A drag comes here each frame; without this check a still pointer would apply the same value
  // and sound again every time.
  if (text == SettingValueText(row, p.launcher)) return;
  ApplySetting(row, text, p.launcher);
  p.Play(UiSound::Adjust);
}

// Escape counts too, because it cancels a capture and must also have been let go before one is
// armed.
bool AnyBindableKeyDown() {
  return std::ranges::any_of(ps2host::KeyNameTable,
                             [](const ps2host::NamedKey& key) {
                               return ps2host::KeyDown(static_cast<u32>(key.code));
                             }) ||
         ps2host::KeyDown(kEscape);
}

void Rebind(const Pass& p, i32 key) {
  SettingsOverlayState& state = p.state;
  const SettingItem& row = p.Row(state.capture_row);
  // Cleared before the setting's key is parsed, so the capture ends even if parsing fails and
  // nothing is bound.
  state.capture_row = SettingsOverlayState::kNoRow;
  p.Play(UiSound::Confirm);
  std::string profile;
  int button = 0;
  if (!ParseKeyBindingKey(row.key, profile, button)) return;

  BindKeyboardKey(profile, button, key);

  const std::optional<std::string_view> name = ps2host::KeyNameOfCode(key);
  p.Notice(std::string(row.label) + " bound to " + std::string(name.value_or("KEY")) + ".");
  ps2host::Log("[settings] %s = %s", row.key, std::string(name.value_or("?")).c_str());
}

// Runs in place of the other input while a row waits for its key. A right click, Escape or the
// deadline cancels with the Back sound; a row that is no longer in the tab ends it silently. The
// deadline is tested before the focus, so a capture also runs out while the window is not taking
// menu input.
void CaptureStep(const Pass& p, const ps2gpu::MouseInput& pointer) {
  SettingsOverlayState& state = p.state;
  const auto end = [&](bool sound) {
    state.capture_row = SettingsOverlayState::kNoRow;
    if (sound) p.Play(UiSound::Back);
  };
  if (pointer.valid && (pointer.pressed & ps2gpu::mouse_button::kRight) != 0) {
    return end(state.capture_row < p.Count());
  }
  if (state.capture_row >= p.Count()) return end(false);
  if (state.frame_counter > state.capture_deadline) return end(true);
  if (!Focused()) return;
  if (!state.capture_armed) {
    // Arming takes a frame of its own with the keys up, so the key that confirmed the row is not
    // bound at once.
    state.capture_armed = !AnyBindableKeyDown();
    return;
  }
  // Tested before the table, so Escape cancels whatever the table holds. Of several keys down
  // together, the first in table order is bound.
  if (ps2host::KeyDown(kEscape)) return end(true);
  for (const ps2host::NamedKey& key : ps2host::KeyNameTable) {
    if (ps2host::KeyDown(static_cast<u32>(key.code))) return Rebind(p, key.code);
  }
}

// What the pointer does; true when it leaves the overlay.
bool PointerStep(const Pass& p, std::span<const SettingsTabRows> tabs,
                 const ps2gpu::MouseInput& pointer, i32 width, i32 height) {
  SettingsOverlayState& state = p.state;
  const i32 n = p.Count();
  if (pointer.pressed != 0 || pointer.wheel != 0) NoteKeyboardActivity();
  if ((pointer.pressed & ps2gpu::mouse_button::kRight) != 0) {
    p.Play(UiSound::Back);
    return true;
  }
  const SettingsOverlayLayout l =
      LayoutSettingsOverlay(width, height, tabs, CurrentPromptFamily(), !p.launcher);
  const float x = pointer.x, y = pointer.y;

  if (state.drag_active) {
    // A drag goes on until the left button is up, even outside the canvas, since this comes before
    // the bounds check. While it lasts, the wheel and the other targets are ignored.
    state.drag_active = (pointer.held & ps2gpu::mouse_button::kLeft) != 0;
    if (state.drag_active) {
      SetSliderFromPointer(p, state.drag_row, x, l);
      return false;
    }
    state.drag_row = SettingsOverlayState::kNoRow;
  }

  if (pointer.wheel != 0 && n > l.visible_rows) {
    state.scroll = std::clamp(state.scroll - static_cast<i32>(std::lround(pointer.wheel)), 0,
                              n - l.visible_rows);
    // Pulls the selection into the visible rows: with 9 visible and the scroll moved from 3 to 4,
    // rows 4 to 12 show and a selected row 3 becomes 4. The reset button does not scroll, so it
    // stays selected.
    if (state.row < n) {
      const i32 before = state.row;
      const i32 last = std::min(state.scroll + l.visible_rows - 1, n - 1);
      state.row = state.row > last ? last : std::max(state.row, state.scroll);
      if (state.row != before) p.Play(UiSound::Move);
    }
  }

  if (x < 0 || y < 0 || x >= static_cast<float>(l.width) || y >= static_cast<float>(l.height)) {
    return false;
  }
  const bool click = (pointer.pressed & ps2gpu::mouse_button::kLeft) != 0;
  const i32 tab_count = static_cast<i32>(tabs.size());
  if (click) {
    if (l.prev_tab_prompt.Contains(x, y)) {
      StepSettingsTab(p, tab_count, -1);
      return false;
    }
    if (l.next_tab_prompt.Contains(x, y)) {
      StepSettingsTab(p, tab_count, +1);
      return false;
    }
    if (const std::optional<i32> tab = l.TabAt(x, y)) {
      if (*tab != state.tab) {
        state.tab = *tab;
        state.row = 0;
        state.scroll = 0;
        p.Play(UiSound::Page);
      }
      return false;
    }
    if (l.back_hint.Contains(x, y)) {
      p.Play(UiSound::Back);
      return true;
    }
    if (l.default_hint.Contains(x, y)) {
      ResetSelectedSetting(p);
      return false;
    }
  }

  // Only a moving pointer selects by hovering; a resting one would otherwise take the selection
  // back from the buttons every frame.
  const bool hover = pointer.moved && !click;
  const auto select = [&](i32 row) {
    if (row != state.row) p.Play(UiSound::Move);
    state.row = row;
  };
  if (l.reset_tab_button.Contains(x, y)) {
    if (hover) select(n);
    if (click) {
      state.row = n;
      ResetSettingsTab(p);
    }
    return false;
  }
  const std::optional<i32> row = l.RowAt(x, y, state.scroll, n);
  if (!row) return false;
  if (hover) select(*row);
  if (!click) return false;
  state.row = *row;
  const SettingItem& item = p.Row(*row);
  if (item.kind == SettingKind::Range && l.InSliderZone(x)) {
    state.drag_active = true;
    state.drag_row = *row;
    // Sets the value at the press itself; later frames follow the pointer through the drag.
    SetSliderFromPointer(p, *row, x, l);
  } else if (item.kind == SettingKind::KeyBinding) {
    StepSetting(p, +1);
  } else {
    // A click anywhere else on the row steps forward; only the zone at the left arrow steps back.
    StepSetting(p, l.InPreviousValueZone(x) ? -1 : +1);
  }
  return false;
}

}  // namespace

bool HandleSettingsOverlayInput(SettingsOverlayState& state, bool launcher,
                                SettingsOverlayButtons went_down, SettingsOverlayButtons fired,
                                const ps2gpu::MouseInput& pointer, i32 canvas_width,
                                i32 canvas_height) {
  const std::vector<SettingsTabRows> tabs = BuildSettingsTabRows(launcher);
  if (tabs.empty()) {
    if (went_down[Back] && launcher) PlayUiSound(UiSound::Back);
    return went_down[Back];
  }
  const i32 tab_count = static_cast<i32>(tabs.size());
  state.tab = std::clamp(state.tab, 0, tab_count - 1);
  const Pass p{state, launcher, tabs[static_cast<size_t>(state.tab)]};
  const i32 n = p.Count();

  // Buttons are dropped during a capture, so the key being chosen cannot also move the selection
  // or close the overlay.
  if (state.capture_row >= 0) {
    CaptureStep(p, pointer);
    return false;
  }
  if (went_down[Back]) {
    p.Play(UiSound::Back);
    return true;
  }
  if (n >= 1) {
    if (fired[Up]) {
      // The n settings and the reset button make a ring of n + 1 places, and adding n moves one
      // back: with 5 settings, row 0 goes up to 5, the button, and 5 goes down to 0.
      state.row = (state.row + n) % (n + 1);
      p.Play(UiSound::Move);
    }
    if (fired[Down]) {
      state.row = (state.row + 1) % (n + 1);
      p.Play(UiSound::Move);
    }
  }
  if (fired[Left]) StepSetting(p, -1);
  if (fired[Right]) StepSetting(p, +1);
  if (went_down[Confirm]) {
    if (state.row < n) {
      StepSetting(p, +1);
    } else {
      ResetSettingsTab(p);
    }
  }
  if (went_down[Reset]) ResetSelectedSetting(p);
  if (went_down[PrevTab]) StepSettingsTab(p, tab_count, -1);
  if (went_down[NextTab]) StepSettingsTab(p, tab_count, +1);
  if (!pointer.valid) return false;
  // A tab change above leaves the rows of the old tab behind.
  const Pass now{state, launcher, tabs[static_cast<size_t>(state.tab)]};
  return PointerStep(now, tabs, pointer, canvas_width, canvas_height);
}

}  // namespace gv2::ui
