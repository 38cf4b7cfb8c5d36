/*
 * Checks who answers whether the settings menu is open: the two PC menu flags at first, either
 * being enough, then the overlay's query once it is set.
 */
#include "ui/settings/pc_menu/hooks.h"

#include <gtest/gtest.h>

#include "runtime/services/pad/input_hooks.h"

namespace gv2::ui {
namespace {

// Kept outside the test because the hooks below are lambdas without captures.
int ticks = 0;
bool overlay_open = false;

TEST(SettingsMenuHooks, TheOverlayTakesThePlaceOfThePcMenuOnceItsSlotsAreFilled) {
  ps2host::PcMenuOpen = true;
  EXPECT_TRUE(SettingsMenuOpen());
  ps2host::PcMenuOpen = false;
  ps2host::PcMenuKeysHeld = true;
  EXPECT_TRUE(SettingsMenuOpen());
  ps2host::PcMenuKeysHeld = false;
  EXPECT_FALSE(SettingsMenuOpen());
  PcMenuTick();  // No hook: nothing to run yet.

  OverlayTickHook = [] { ++ticks; };
  OverlayOpenQuery = [] { return overlay_open; };
  PcMenuTick();
  PcMenuTick();
  EXPECT_EQ(ticks, 2);
  ps2host::PcMenuOpen = true;
  EXPECT_FALSE(SettingsMenuOpen());  // The overlay alone answers.
  overlay_open = true;
  EXPECT_TRUE(SettingsMenuOpen());
}

}  // namespace
}  // namespace gv2::ui
