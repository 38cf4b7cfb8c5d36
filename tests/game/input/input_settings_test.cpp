/*
 * Checks the input settings from both sides: through the menu items and binding pages that
 * RegisterInputOverrides adds to the shared registry, and through the stored text and the
 * functions that read it. A test finds an item by label, calls its get or set, and compares the
 * result with Settings or with queries such as IsModernLayout. The key tables need a reload before
 * they show a changed binding.
 */
#include "game/input/input_settings.h"

#include <gmock/gmock.h>

#include "base/settings.h"
#include "support/files/scratch.h"
#include "ui/settings/hooks.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2 {
namespace {

using ps2host::Settings;

class InputSettings : public testing::Test {
 protected:
  InputSettings() {
    // Each test loads from its own scratch directory, so values stored by one test do not become
    // the starting point of the next.
    Settings::Load(directory_ / "pc_settings.ini");
    // The item list outlives the fixture, so registering again for every test would add duplicates
    // and break the exact list and page counts below.
    if (ui::MenuItemList().empty()) RegisterInputOverrides();
  }
  static const ui::MenuItem& Item(const std::string& label) {
    for (const ui::MenuItem& item : ui::MenuItemList()) {
      if (item.label == label) return item;
    }
    // Throwing makes a renamed label fail the test by name, as there is no item to return a
    // reference to.
    throw std::runtime_error("no item " + label);
  }
  const test::ScratchDirectory directory_;
};

TEST_F(InputSettings, PutsTheControlsFirstOnTheirTabInOrder) {
  std::vector<std::string> labels;
  for (const ui::MenuItem& item : ui::MenuItemList()) {
    EXPECT_EQ(item.tab, "CONTROLS");
    labels.push_back(item.label);
  }
  EXPECT_THAT(labels, testing::ElementsAre("CONTROLLER LAYOUT", "INVERT LOOK Y", "MOUSE CAMERA",
                                           "MOUSE SENSITIVITY", "INVERT MOUSE Y"));
  const auto& pages = ui::BindingPageList();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].title, "KEYBOARD (PLAY)");
  EXPECT_EQ(pages[0].rows.size(), 14u);
  EXPECT_EQ(pages[1].profile, "game");
  EXPECT_EQ(pages[1].rows.size(), 16u);
  // Rebinding a key on the page has to refresh the cached play table, which does not follow the
  // settings by itself.
  EXPECT_EQ(pages[0].on_change, ReloadPlayKeys);
}

TEST_F(InputSettings, ShowsAndStoresTheMouseSensitivity) {
  const ui::MenuItem& item = Item("MOUSE SENSITIVITY");
  ASSERT_EQ(item.choices.size(), 20u);
  EXPECT_EQ(item.choices.front(), "10%");
  EXPECT_EQ(item.choices.back(), "200%");
  struct Case {
    const char* stored;
    i32 shown;
  };
  // The index counts tens from 10% at 0, rounded to the nearest: 155 becomes 160, index 15, and
  // 104 becomes 100, index 9. Numbers out of range stop at the ends, so 9000 shows index 19.
  const Case cases[] = {{"150", 14}, {"155", 15}, {"104", 9},   {"fast", 9},
                        {"", 0},     {" +70", 6}, {"9000", 19}, {"-5", 0}};
  for (const Case& c : cases) {
    Settings::Set("mouse_sensitivity", c.stored);
    EXPECT_EQ(item.get(), c.shown) << '"' << c.stored << '"';
  }
  item.set(0);
  EXPECT_EQ(Settings::Get("mouse_sensitivity", ""), "10");
  // An index past the last choice is clamped to 19 and stored as 200.
  item.set(40);
  EXPECT_EQ(Settings::Get("mouse_sensitivity", ""), "200");
}

TEST_F(InputSettings, TakesOnlyTheExactWordForTheModernLayout) {
  const ui::MenuItem& item = Item("CONTROLLER LAYOUT");
  // The comparison is case-sensitive, and a word that does not match shows the first choice.
  for (const char* word : {"Modern", "MODERN", "classic"}) {
    Settings::Set("controller_layout", word);
    EXPECT_FALSE(IsModernLayout()) << word;
    EXPECT_EQ(item.get(), 0);
  }
  item.set(1);
  EXPECT_EQ(Settings::Get("controller_layout", ""), "modern");
  EXPECT_TRUE(IsModernLayout());
}

TEST_F(InputSettings, TurningTheMouseCameraOffFreesThePointer) {
  int released = 0;
  ui::GetSettingsHooks().release_mouse_camera = [&] { ++released; };
  const ui::MenuItem& item = Item("MOUSE CAMERA");
  EXPECT_EQ(item.get(), 1);  // on by default
  item.set(1);
  EXPECT_EQ(released, 0);
  item.set(0);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(MouseLookOn());
  // The hook captures a local by reference, so it must be cleared before the test returns.
  ui::GetSettingsHooks().release_mouse_camera = nullptr;

  Item("INVERT MOUSE Y").set(1);
  Item("INVERT LOOK Y").set(1);
  EXPECT_TRUE(InvertMouseY());
  EXPECT_TRUE(InvertLookY());
  EXPECT_EQ(Settings::Get("invert_mouse_y", ""), "on");
}

TEST_F(InputSettings, ReadsTheKeyTablesWithTheirDefaultsAndReloadsThem) {
  EXPECT_EQ(PlayKeys()[ps2host::kPadUp], 87);  // W
  EXPECT_EQ(GameKeys()[ps2host::kPadUp], 38);  // the up arrow
  Settings::Set("bind.keyboard.play.up", "NONE");
  Settings::Set("bind.keyboard.game.cross", "Q");
  // The table still holds W because storing a binding alone does not rebuild it.
  EXPECT_EQ(PlayKeys()[ps2host::kPadUp], 87);  // until reloaded
  ReloadPlayKeys();
  ReloadGameKeys();
  EXPECT_EQ(PlayKeys()[ps2host::kPadUp], 0);
  EXPECT_EQ(GameKeys()[ps2host::kPadCross], 81);
}

}  // namespace
}  // namespace gv2
