/*
 * Checks the table of settings tabs against the rows the two menus build from it, and checks that
 * the menu item registry keeps its own copies. The first test walks the table itself. The second
 * calls BuildSettingsTabRows with true for the launcher and false for the game, changing the
 * shared texture switches between calls, so the order of its steps matters. Keys reduces a tab to
 * its row keys, which lets a failure show which rows differ and in what order.
 */
#include "ui/settings/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gpu/texture_switches.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2::ui {
namespace {

std::vector<std::string> Keys(const SettingsTabRows& tab) {
  std::vector<std::string> keys;
  for (const SettingItem* row : tab.rows) keys.push_back(row->key);
  return keys;
}

TEST(SettingsCatalogue, HoldsSixTabsOfUniqueKeysThatAreAllFound) {
  const size_t counts[] = {13, 8, 2, 6, 30, 5};
  std::set<std::string> keys;
  for (size_t t = 0; t < SettingsTabs.size(); ++t) {
    EXPECT_EQ(SettingsTabs[t].items.size(), counts[t]) << SettingsTabs[t].id;
    for (const SettingItem& row : SettingsTabs[t].items) {
      // The set spans the tabs, so a key repeated in another tab fails here too.
      EXPECT_TRUE(keys.insert(row.key).second) << row.key;
      // Compares addresses: the lookup must return the table's own row, not an equal one.
      EXPECT_EQ(SettingLabel(row.key), &row);
      EXPECT_EQ(row.choice_values.size(), row.choice_labels.size()) << row.key;
      EXPECT_EQ(row.kind == SettingKind::Choice, row.choice_count() > 0) << row.key;
      EXPECT_NE(std::string(row.description), "") << row.key;
      if (row.kind == SettingKind::Choice) {
        // The default is one of the choices.
        bool found = false;
        for (const char* value : row.choice_values)
          found |= std::string(value) == row.default_value;
        EXPECT_TRUE(found) << row.key;
      }
    }
  }
  // 13 + 8 + 2 + 6 + 30 + 5 = 64.
  EXPECT_EQ(keys.size(), 64u);
  EXPECT_STREQ(SettingLabel("bind.keyboard.game.select")->label, "Menu Select");
  EXPECT_EQ(SettingLabel(nullptr), nullptr);
  EXPECT_EQ(SettingLabel("bind.keyboard.play.l2"), nullptr);  // The play profile has no L2 row.
  EXPECT_EQ(SettingLabel("Resolution"), nullptr);
}

TEST(SettingsCatalogue, TheLauncherListsNoModRowsAndTheGameOnlyThoseThatApply) {
  ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  const std::vector<SettingsTabRows> launcher = BuildSettingsTabRows(true);
  ASSERT_EQ(launcher.size(), 6u);
  EXPECT_EQ(Keys(launcher[1]), (std::vector<std::string>{"antialiasing", "msaa", "gpu_boost"}));
  EXPECT_EQ(Keys(launcher[5]), (std::vector<std::string>{"fps_counter", "fps_detail",
                                                         "refresh_lock", "update_check"}));
  EXPECT_EQ(launcher[4].Count(), 30);

  // The switches are read at each build, so rows come and go without registering anything again.
  textures.hdUpscalerAvailable = false;
  textures.texturePackImageCount = 0;
  EXPECT_EQ(Keys(BuildSettingsTabRows(false)[1]),
            (std::vector<std::string>{"antialiasing", "msaa", "gpu_boost", "hd_fonts"}));
  textures.hdUpscalerAvailable = true;
  EXPECT_EQ(Keys(BuildSettingsTabRows(false)[1]),
            (std::vector<std::string>{"antialiasing", "msaa", "gpu_boost", "hd_textures",
                                      "hd_texture_scale", "hd_fonts"}));
  // With pack images present one row joins the six above, still one short of the tab's eight.
  textures.texturePackImageCount = 12;
  EXPECT_EQ(BuildSettingsTabRows(false)[1].Count(), 7);
  EXPECT_EQ(BuildSettingsTabRows(false)[5].Count(), 4);  // Never the save folder.
}

TEST(SettingsCatalogue, MenuItemsAreCopiedWhole) {
  MenuItem item{"CONTROLS", "NOTHING", "", {}, nullptr, nullptr};
  // The registry is shared by the whole process, so only the growth is checked, not the size.
  const size_t before = MenuItemList().size();
  RegisterMenuItems(std::span(&item, 1));
  item.label = "CHANGED";
  ASSERT_EQ(MenuItemList().size(), before + 1);
  EXPECT_EQ(MenuItemList().back().label, "NOTHING");
  EXPECT_TRUE(MenuItemList().back().choices.empty());
  EXPECT_EQ(MenuItemList().back().get, nullptr);
}

}  // namespace
}  // namespace gv2::ui
