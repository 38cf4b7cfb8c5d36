/*
 * Drives the PC menu one frame at a time through PcMenuTick, with held keys taken from a set
 * instead of a keyboard. The fixture registers a small set of items and a binding page, then reads
 * the results back from the menu state, the row values, the settings, the log and the pictures
 * written at each repaint. A key acts when it goes down, so the tests need a frame with it up
 * before pressing it again.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <set>

#include "audio/output/audio_output.h"
#include "base/settings.h"
#include "gpu/display/window/window.h"
#include "runtime/services/pad/input_script.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "ui/settings/pc_menu/hooks.h"
#include "ui/settings/pc_menu/panel.h"
#include "ui/settings/pc_menu/panel_model.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2::ui {
namespace {

using ps2host::Settings;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr u32 kF9 = 0x78, kDownKey = 0x28, kUpKey = 0x26, kLeftKey = 0x25, kRightKey = 0x27;
constexpr u32 kEnter = 0x0D, kEscape = 0x1B, kPageDown = 0x22;

std::set<u32>& HeldKeys() {
  static std::set<u32> keys;
  return keys;
}

// Globals, because the registered callbacks have no captures and the registry outlives each
// fixture.
i32 g_choice = 0;
int g_reloads = 0;

// The panel without the game port: two items of one tab, a keyboard page and no overlay.
class PcMenu : public testing::Test {
 protected:
  void SetUp() override {
    // The file makes the folder exist; Pictures leaves it out of its count.
    directory_.Write("pictures/.keep", "");
    setenv("PS2HOST_PANEL_DUMP", (directory_ / "pictures").c_str(), 1);
    Settings::Load(directory_ / "pc_settings.ini");
    ASSERT_TRUE(ps2host::AddScriptedKey("0x77", 1000000, 1000000));  // stands in for the focus
    // The optional is never empty, so every key gets a definite answer, up or down.
    ps2host::GetWindowHooks().scripted_key = [](u32 key) -> std::optional<bool> {
      return HeldKeys().contains(key);
    };
    // Registered items stay for the life of the process, and a second registration would append
    // them again.
    if (MenuItemList().empty()) {
      // BROKEN reports choice 1 but has only choice 0, and it has no setter.
      const MenuItem items[] = {
          {"CONTROLS",
           "CHOICE",
           "Picks one.",
           {"ONE", "TWO", "THREE"},
           [] { return g_choice; },
           [](i32 i) { g_choice = i; }},
          {"CONTROLS", "BROKEN", "Shows its fault.", {"A"}, [] { return 1; }, nullptr},
      };
      RegisterMenuItems(items);
      ps2host::BindingTable defaults{};
      defaults[4] = 'W';
      defaults[6] = 'S';
      RegisterBindingPage({"KEYBOARD (PLAY)",
                           "play",
                           ps2host::BindingKind::kKeyboard,
                           defaults,
                           {{ps2host::kPadUp, "Move forward"}, {ps2host::kPadDown, "Move back"}},
                           [] { ++g_reloads; }});
    }
  }
  void TearDown() override { HeldKeys().clear(); }

  // One frame with these keys down.
  void Frame(std::initializer_list<u32> keys = {}) {
    HeldKeys() = keys;
    PcMenuTick();
  }
  // Down for one frame, then up for one.
  void Tap(u32 key) {
    Frame({key});
    Frame();
  }
  // Values of the current tab's rows, top to bottom, built as the panel describes them; the panel
  // need not be open.
  std::vector<std::string> Values() {
    std::vector<std::string> values;
    for (const RowRef& row : ListPcMenuRows()) {
      RowView view;
      DescribeRow(view, row);
      values.push_back(view.value);
    }
    return values;
  }
  size_t Pictures() const { return test::ListDirectory(directory_ / "pictures").size() - 1; }
  // Pages forward through real key taps, so the menu must be open. The bound of 10 stops the loop
  // if the tab does not exist.
  void GoToTab(const std::string& name) {
    for (int i = 0; i < 10 && CurrentPcMenuTab().name != name; ++i) Tap(kPageDown);
    ASSERT_EQ(CurrentPcMenuTab().name, name);
  }

  test::ScratchDirectory directory_;
  test::LogCapture log_;
  PcMenuState& state_ = GetPcMenuState();
};

TEST_F(PcMenu, ListsTheFixedTabsThenTheRegisteredOnes) {
  std::vector<std::string> names;
  for (const TabRef& tab : ListPcMenuTabs()) names.push_back(tab.name);
  EXPECT_THAT(names, ElementsAre("DISPLAY", "AUDIO", "CONTROLS", "KEYBOARD (PLAY)", "KEYBOARD"));
}

TEST_F(PcMenu, OpensByF9WrapsTheSelectionAndHoldsTheGameUntilTheKeyIsUp) {
  Frame({kF9});
  ASSERT_TRUE(state_.open);
  Frame({kF9});  // held: acts once
  EXPECT_TRUE(state_.open);
  Frame();
  // Up from the first row goes round to the last.
  Tap(kUpKey);
  EXPECT_EQ(state_.selected, static_cast<i32>(ListPcMenuRows().size()) - 1);
  // A single frame rather than a tap, so that Esc is still down for the two checks that follow.
  Frame({kEscape});
  EXPECT_FALSE(state_.open);
  EXPECT_TRUE(SettingsMenuOpen());  // until Esc is up
  Frame();
  EXPECT_FALSE(SettingsMenuOpen());
  EXPECT_THAT(log_.Take(), HasSubstr("[pc menu] closed"));
}

TEST_F(PcMenu, StepsItemsAndTheVolumeAndShowsAnOutOfRangeChoice) {
  Tap(kF9);
  GoToTab("CONTROLS");
  g_choice = 0;
  // Left from the first choice goes round to the last, index 2.
  Tap(kLeftKey);
  EXPECT_EQ(g_choice, 2);
  EXPECT_THAT(Values(), ElementsAre("THREE", "?"));
  Tap(kDownKey);
  Tap(kRightKey);  // no setter: unchanged
  EXPECT_THAT(log_.Take(), HasSubstr("[pc menu] CONTROLS: CHOICE THREE"));

  GoToTab("AUDIO");
  // A step is 5, but 98 + 5 would pass the top, so the volume stops at 100.
  ps2host::SetMasterVolume(98);
  Tap(kRightKey);
  EXPECT_EQ(ps2host::GetMasterVolume(), 100);
  EXPECT_THAT(Values(), ElementsAre("100%"));
  Tap(kLeftKey);
  EXPECT_EQ(ps2host::GetMasterVolume(), 95);
}

TEST_F(PcMenu, CapturesAKeyOnlyAfterEveryKeyWasUpAndSwapsItsOldOwner) {
  Tap(kF9);
  GoToTab("KEYBOARD (PLAY)");
  // Enter stays down on purpose: the key that starts a capture must not be taken as the new
  // binding.
  Frame({kEnter});
  ASSERT_EQ(state_.capture_row, 0);
  EXPECT_THAT(Values(), ElementsAre("PRESS A KEY", "S", "RESET"));
  Frame({kEnter, 'S'});  // not armed yet
  EXPECT_EQ(state_.capture_row, 0);
  Frame();  // every key up: armed
  // S belonged to Move back, which receives W in exchange, so no key sits on two buttons.
  Frame({'S'});
  EXPECT_EQ(state_.capture_row, -1);
  EXPECT_EQ(Settings::Get("bind.keyboard.play.up", ""), "S");
  EXPECT_EQ(Settings::Get("bind.keyboard.play.down", ""), "W");
  EXPECT_THAT(Values(), ElementsAre("S", "W", "RESET"));
  // One reload for the swap, although two bindings changed.
  EXPECT_EQ(g_reloads, 1);
  Frame();

  // The Defaults row puts the page back.
  Tap(kDownKey);
  // The second Down reaches row 2, after the two bindings.
  Tap(kDownKey);
  Tap(kEnter);
  EXPECT_THAT(Values(), ElementsAre("W", "S", "RESET"));
  EXPECT_EQ(g_reloads, 2);

  // Esc leaves a binding as it was; so does waiting 300 frames.
  Tap(kUpKey);
  Tap(kUpKey);
  Tap(kEnter);
  Frame();
  // Esc ends only the capture here; the menu itself stays open.
  Frame({kEscape});
  EXPECT_EQ(state_.capture_row, -1);
  EXPECT_TRUE(state_.open);
  Frame();
  Tap(kEnter);
  // One frame more than the limit of 300, with no key down.
  for (int i = 0; i < 301; ++i) Frame();
  EXPECT_EQ(state_.capture_row, -1);
  EXPECT_THAT(log_.Take(), HasSubstr("Move forward: left as it was"));
  EXPECT_THAT(Values(), ElementsAre("W", "S", "RESET"));
}

TEST_F(PcMenu, AnIdlePanelIsPaintedOnceAndAChangeRepaintsIt) {
  Tap(kF9);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Pictures(), 1u);
  // A tap is two frames, yet only the moved selection causes a repaint.
  Tap(kDownKey);
  EXPECT_EQ(Pictures(), 2u);
  Settings::Set("resolution", "4x");  // a value on the tab
  Frame();
  EXPECT_EQ(Pictures(), 3u);
}

TEST_F(PcMenu, ScalesWithTheWindowsHeight) {
  const PcMenuMetrics small = PcMenuMetricsFor(1280, 720);
  // 784 and 462 are 0.7 of the 1080 sizes below, more than 720 / 1080 = 0.667, so the panel does
  // not shrink in full proportion to the window.
  EXPECT_EQ(small.width, 784);
  EXPECT_EQ(small.height, 462);
  EXPECT_EQ(small.header, 50);
  EXPECT_EQ(small.row_height, 33);
  EXPECT_EQ(small.footer, 64);
  // 462 - 50 - 64 leaves 348, room for ten rows of 33 but not eleven.
  EXPECT_EQ(small.visible_rows, 10);
  const PcMenuMetrics full = PcMenuMetricsFor(1920, 1080);
  EXPECT_EQ(full.width, 1120);
  EXPECT_EQ(full.height, 660);
  EXPECT_EQ(full.visible_rows, 10);
}

TEST_F(PcMenu, ShowsDisplayValuesInTheirOwnWordsAndStrangeOnesAsStored) {
  Settings::Set("resolution", "8x");
  Settings::Set("aspect", "auto");
  const std::vector<std::string> values = Values();
  ASSERT_GE(values.size(), 2u);
  EXPECT_EQ(values[0], "8x");
  EXPECT_EQ(values[1], "Fill the window");
  Settings::Set("hdr", "on");
  // The row list follows the setting at once, so a row index kept from before may no longer fit.
  EXPECT_GT(ListPcMenuRows().size(), values.size());  // the two HDR rows join
  EXPECT_EQ(KeyDisplayName(0x70), "NONE");            // F1 cannot be bound
  EXPECT_EQ(KeyDisplayName('Q'), "Q");
  EXPECT_EQ(ControllerButtonName(13), "CIRCLE");
  EXPECT_EQ(ControllerButtonName(-1), "NONE");
}

}  // namespace
}  // namespace gv2::ui
