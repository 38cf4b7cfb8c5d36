#include "ui/settings/overlay/input.h"

#include <gtest/gtest.h>

#include <set>

#include "base/settings.h"
#include "gpu/display/window/window.h"
#include "runtime/services/pad/input_script.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/layout.h"
#include "ui/settings/overlay/tick.h"
#include "ui/settings/values.h"

namespace gv2::ui {
namespace {

using enum MenuButton;
using ps2host::Settings;

constexpr i32 kDisplayTab = 0, kAudioTab = 2, kControlsTab = 3, kKeyboardTab = 4;

// Keys held by the test. A script of keys, here one that never presses, stands in for a focused
// window.
std::set<u32>& HeldKeys() {
  static std::set<u32> keys;
  return keys;
}

void HoldKeysForTheTest() {
  ASSERT_TRUE(ps2host::AddScriptedKey("0x77", 1000000, 1000000));
  ps2host::GetWindowHooks().scripted_key = [](u32 key) -> std::optional<bool> {
    return HeldKeys().contains(key);
  };
}

class OverlayInput : public testing::Test {
 protected:
  void SetUp() override {
    Settings::Load(directory_ / "pc_settings.ini");
    HoldKeysForTheTest();
  }
  void TearDown() override { HeldKeys().clear(); }

  // One frame with these buttons pressed anew.
  bool Press(SettingsOverlayButtons buttons, ps2gpu::MouseInput pointer = {}) {
    ++state.frame_counter;
    return HandleSettingsOverlayInput(state, true, buttons, buttons, pointer, 1280, 720);
  }
  bool Idle(ps2gpu::MouseInput pointer = {}) { return Press({}, pointer); }

  void Select(i32 tab, i32 row) {
    state.tab = tab;
    state.row = row;
  }

  test::ScratchDirectory directory_;
  test::LogCapture log_;
  SettingsOverlayState state;
};

TEST_F(OverlayInput, TheCursorWrapsThroughTheResetTabButton) {
  Select(kAudioTab, 0);
  Press({Up});
  EXPECT_EQ(state.row, 2);  // RESET TAB, after the two audio rows.
  Press({Down});
  EXPECT_EQ(state.row, 0);
  Press({NextTab});
  EXPECT_EQ(state.tab, kAudioTab + 1);
  Press({PrevTab, PrevTab});  // Both in one frame count once.
  EXPECT_EQ(state.tab, kAudioTab);
  state.tab = 0;
  Press({PrevTab});
  EXPECT_EQ(state.tab, 5);
  EXPECT_TRUE(Press({Back}));
}

TEST_F(OverlayInput, RangesStepOnTheirGridAndChoicesCycle) {
  const SettingItem& volume = *SettingLabel("master_volume");
  Select(kAudioTab, 0);
  Press({Right});
  EXPECT_EQ(SettingValueText(volume, true), "55");
  Press({Left});
  Press({Left});
  EXPECT_EQ(SettingValueText(volume, true), "45");
  Settings::Set("master_volume", "100");
  log_.Take();
  Press({Right});
  EXPECT_EQ(log_.Take(), "");  // Nothing to apply at the top.

  Settings::Set("hdr_peak_nits", "1050");  // Off the grid of 100 from 400.
  Select(kDisplayTab, 11);
  Press({Right});
  EXPECT_EQ(Settings::Get("hdr_peak_nits", ""), "1200");
  Settings::Set("hdr_peak_nits", "1050");
  Press({Left});
  EXPECT_EQ(Settings::Get("hdr_peak_nits", ""), "1000");

  Settings::Set("aspect", "7:5");  // Not a choice: stepping starts from the first.
  Select(kDisplayTab, 2);
  Press({Right});
  EXPECT_EQ(Settings::Get("aspect", ""), "16:10");
  Settings::Set("aspect", "7:5");
  Press({Left});
  EXPECT_EQ(Settings::Get("aspect", ""), "auto");
  Press({Confirm});  // Confirm steps forward too.
  EXPECT_EQ(Settings::Get("aspect", ""), "4:3");
}

// A step starts from the value in force and goes its way, whatever the file holds.
TEST_F(OverlayInput, AStepFromAValueOutOfRangeGoesItsWay) {
  struct Case {
    i32 tab, row;
    const char* key;
    const char* stored;
    MenuButton button;
    const char* after;
  };
  const Case cases[] = {
      {kControlsTab, 3, "mouse_sensitivity", "99999999999999999999", Right, "200"},
      {kControlsTab, 3, "mouse_sensitivity", "-99999999999999999999", Left, "10"},
      {kDisplayTab, 11, "hdr_peak_nits", "abc", Right, "1100"},  // 1000 is in force.
      {kDisplayTab, 11, "hdr_peak_nits", "12000", Left, "2000"},
      {kDisplayTab, 12, "hdr_paper_white", "nan", Right, "225"},
  };
  for (const Case& c : cases) {
    Settings::Set(c.key, c.stored);
    Select(c.tab, c.row);
    Press({c.button});
    EXPECT_EQ(Settings::Get(c.key, ""), c.after) << c.key << " = " << c.stored;
  }

  // The game says what speed the mouse camera takes from a text that is no number.
  GetSettingsHooks().mouse_sensitivity = [] { return 100; };
  Settings::Set("mouse_sensitivity", "fast");
  Select(kControlsTab, 3);
  Press({Right});
  EXPECT_EQ(Settings::Get("mouse_sensitivity", ""), "110");
  GetSettingsHooks().mouse_sensitivity = nullptr;
}

TEST_F(OverlayInput, ResetsPostWhatTheyDid) {
  Settings::Set("master_volume", "80");
  Settings::Set("audio_mode", "hrtf");
  Select(kAudioTab, 1);
  Press({Reset});
  EXPECT_EQ(state.notice, "Output mode reset to default.");
  EXPECT_EQ(Settings::Get("master_volume", ""), "80");
  EXPECT_FALSE(Settings::Has("audio_mode"));

  state.row = 2;  // RESET TAB
  Press({Confirm});
  EXPECT_EQ(state.notice, "AUDIO settings are back to their defaults.");
  EXPECT_EQ(state.notice_until, state.frame_counter + 240);
  EXPECT_FALSE(state.notice_is_warning);
  EXPECT_FALSE(Settings::Has("master_volume"));
  EXPECT_NE(log_.Take().find("[settings] reset tab AUDIO\n"), std::string::npos);
}

TEST_F(OverlayInput, ARebindSwapsAKeyThatAnotherButtonHeld) {
  Select(kKeyboardTab, 0);  // Move forward, W.
  HeldKeys() = {0x0D};
  Press({Right});  // Starts the capture as Confirm would.
  EXPECT_EQ(state.capture_row, 0);
  Idle();
  EXPECT_FALSE(state.capture_armed);  // Enter is still down.
  Idle();
  HeldKeys().clear();
  Idle();
  EXPECT_TRUE(state.capture_armed);
  HeldKeys() = {'D'};  // Strafe right's key.
  log_.Take();
  Idle();
  EXPECT_EQ(state.capture_row, SettingsOverlayState::kNoRow);
  EXPECT_EQ(Settings::Get("bind.keyboard.play.up", ""), "D");
  EXPECT_EQ(Settings::Get("bind.keyboard.play.right", ""), "W");
  EXPECT_EQ(state.notice, "Move forward bound to D.");
  EXPECT_EQ(log_.Take(), "[settings] bind.keyboard.play.up = D\n");

  // Binding W back to it restores both built-in keys, which leave the file.
  HeldKeys().clear();
  Press({Confirm});
  Idle();
  HeldKeys() = {'W'};
  Idle();
  EXPECT_FALSE(Settings::Has("bind.keyboard.play.up"));
  EXPECT_FALSE(Settings::Has("bind.keyboard.play.right"));
  EXPECT_EQ(test::ReadText(directory_ / "pc_settings.ini").find("bind."), std::string::npos);
}

TEST_F(OverlayInput, ResettingASwappedKeyGivesTheOtherButtonItsKeyBack) {
  Settings::Set("bind.keyboard.play.up", "D");  // As after the rebind above.
  Settings::Set("bind.keyboard.play.right", "W");
  Select(kKeyboardTab, 0);
  Press({Reset});
  EXPECT_EQ(state.notice, "Move forward reset to default.");
  // Move forward has W again and strafe right D: W is not left on two buttons.
  EXPECT_FALSE(Settings::Has("bind.keyboard.play.up"));
  EXPECT_FALSE(Settings::Has("bind.keyboard.play.right"));
  EXPECT_EQ(SettingValueText(*SettingLabel("bind.keyboard.play.right"), false), "D");
}

TEST_F(OverlayInput, ACaptureEndsByEscapeARightClickOrTimeOut) {
  Select(kKeyboardTab, 3);
  Press({Confirm});
  Idle();  // Arms.
  HeldKeys() = {0x1B};
  Idle();
  EXPECT_EQ(state.capture_row, SettingsOverlayState::kNoRow);
  EXPECT_FALSE(Settings::Has("bind.keyboard.play.right"));

  HeldKeys().clear();
  Press({Confirm});
  EXPECT_FALSE(Idle({.valid = true, .x = 5, .y = 5, .pressed = ps2gpu::mouse_button::kRight}));
  EXPECT_EQ(state.capture_row, SettingsOverlayState::kNoRow);

  Press({Confirm});
  state.frame_counter += 361;
  Idle();
  EXPECT_EQ(state.capture_row, SettingsOverlayState::kNoRow);
}

TEST_F(OverlayInput, ThePointerPicksTabsRowsAndValues) {
  const std::vector<SettingsTabRows> tabs = BuildSettingsTabRows(true);
  const SettingsOverlayLayout l =
      LayoutSettingsOverlay(1280, 720, tabs, PromptFamily::Keyboard, false);
  const auto click = [&](float x, float y) {
    return Idle({.valid = true, .x = x, .y = y, .pressed = ps2gpu::mouse_button::kLeft});
  };
  click(l.tabs[kKeyboardTab].x + 2, l.tabs[kKeyboardTab].y + 2);
  EXPECT_EQ(state.tab, kKeyboardTab);

  // The wheel scrolls, and pulls the selection into the rows in view.
  state.scroll = 10;
  state.row = 10;
  Idle({.valid = true, .x = 2000, .y = 2000, .wheel = 1});
  EXPECT_EQ(state.scroll, 9);
  EXPECT_EQ(state.row, 10);
  Idle({.valid = true, .x = 2000, .y = 2000, .wheel = -5});
  EXPECT_EQ(state.scroll, 14);
  EXPECT_EQ(state.row, 14);

  // A click on a value's left arrow steps back; elsewhere on the row it steps on.
  click(l.tabs[kDisplayTab].x + 2, l.tabs[kDisplayTab].y + 2);
  const float fullscreen_y = l.rows.y + 5.5f * l.row_height;
  Settings::Set("frame_pacing", "on");
  click(l.value_x + 4, l.rows.y + 9.5f * l.row_height);  // Out of view: row 9 is the last shown.
  click(l.value_x + 4, fullscreen_y);
  EXPECT_EQ(state.row, 5);
  EXPECT_EQ(Settings::Get("fullscreen", ""), "on");

  // A slider follows the pointer while the button is held.
  click(l.tabs[kAudioTab].x + 2, l.tabs[kAudioTab].y + 2);
  const float volume_y = l.rows.y + l.row_height / 2;
  click(l.slider_x1, volume_y);
  EXPECT_EQ(Settings::Get("master_volume", ""), "100");
  EXPECT_TRUE(state.drag_active);
  Idle({.valid = true, .x = l.slider_x0, .y = 0, .held = ps2gpu::mouse_button::kLeft});
  EXPECT_EQ(Settings::Get("master_volume", ""), "0");
  Idle({.valid = true, .x = l.slider_x1, .y = 0});
  EXPECT_FALSE(state.drag_active);
  EXPECT_EQ(Settings::Get("master_volume", ""), "0");

  EXPECT_TRUE(click(l.back_hint.x + 1, l.back_hint.y + 1));
  EXPECT_TRUE(Idle({.valid = true, .x = -50, .y = -50, .pressed = ps2gpu::mouse_button::kRight}));
}

TEST(SettingsOverlayTick, ThePanelTakesPartOfTheWindow) {
  struct Case {
    i32 window_w, window_h, panel_w, panel_h;
  };
  for (const Case c :
       {Case{1920, 1080, 810, 1080}, Case{400, 300, 320, 300}, Case{1280, 200, 320, 240},
        Case{1280, 720, 540, 720}, Case{200, 720, 200, 720}}) {
    const PanelSize size = SettingsPanelSize(c.window_w, c.window_h);
    EXPECT_EQ(size.width, c.panel_w) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(size.height, c.panel_h) << c.window_w << "x" << c.window_h;
  }
}

TEST(SettingsOverlayTick, HeldButtonsRepeatAfterAPause) {
  MenuButtonRepeat repeat;
  constexpr u64 kMs = 1'000'000;
  EXPECT_TRUE(repeat.Update({Down}, 0).went_down[Down]);
  EXPECT_FALSE(repeat.Update({Down}, 339 * kMs).fired[Down]);
  const MenuButtonEvents first = repeat.Update({Down}, 340 * kMs);
  EXPECT_TRUE(first.fired[Down]);
  EXPECT_FALSE(first.went_down[Down]);
  EXPECT_FALSE(repeat.Update({Down}, 434 * kMs).fired[Down]);
  EXPECT_TRUE(repeat.Update({Down}, 435 * kMs).fired[Down]);
  EXPECT_FALSE(repeat.Update({}, 436 * kMs).fired.Any());
  EXPECT_TRUE(repeat.Update({Down}, 437 * kMs).went_down[Down]);
}

TEST(SettingsOverlayTick, F9OpensOnceAndTheClosingKeysNeverReachTheGame) {
  const test::ScratchDirectory directory;
  Settings::Load(directory / "pc_settings.ini");
  HoldKeysForTheTest();
  test::LogCapture log;
  HeldKeys() = {0x78};
  for (int i = 0; i < 120; ++i) SettingsOverlayTick();
  EXPECT_TRUE(IsSettingsOverlayOpen());
  EXPECT_EQ(log.Take(), "[settings] open\n");

  HeldKeys() = {};
  SettingsOverlayTick();
  GameOverlayState().row = 2;
  HeldKeys() = {0x1B};  // Esc closes, but counts as open while it is held.
  SettingsOverlayTick();
  SettingsOverlayTick();
  EXPECT_TRUE(IsSettingsOverlayOpen());
  HeldKeys() = {};
  SettingsOverlayTick();
  EXPECT_FALSE(IsSettingsOverlayOpen());

  OpenSettingsOverlay();  // Where it was left.
  EXPECT_EQ(GameOverlayState().row, 2);
  EXPECT_TRUE(GameOverlayState().notice.empty());
}

}  // namespace
}  // namespace gv2::ui
