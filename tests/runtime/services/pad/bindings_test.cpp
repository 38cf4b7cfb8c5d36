/*
 * Checks how bindings pass between the settings, which hold names, and tables indexed by button,
 * which hold codes. Loading starts from the defaults and replaces the entries whose names it
 * knows; saving writes names back. A change to a game key goes into both the live table and the
 * settings.
 */
#include "runtime/services/pad/bindings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/settings.h"
#include "runtime/services/pad/key_names.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

TEST(Bindings, LoadOnlyWhatTheyRecognise) {
  Settings::Set("bind.keyboard.play.cross", "LEFT SHIFT");
  Settings::Set("bind.keyboard.play.circle", "left shift");
  Settings::Set("bind.keyboard.play.start", "NONE");
  Settings::Set("bind.controller.play.start", "NONE");
  Settings::Set("bind.controller.play.l1", "DPAD UP");
  Settings::Set("bind.controller.play.r1", "UP");
  BindingTable defaults;
  defaults.fill(9);

  test::LogCapture log;
  BindingTable keys = defaults, buttons = defaults;
  // The lower-case name for circle and the UP for r1 are unknown and leave the 9; NONE becomes 0
  // for a key and -1 for a controller's button.
  keys[14] = 0xA0, keys[3] = 0;
  buttons[10] = 4, buttons[3] = -1;
  EXPECT_EQ(LoadBindingTable(BindingKind::kKeyboard, "play", defaults, false), keys);
  EXPECT_EQ(LoadBindingTable(BindingKind::kController, "play", defaults, true), buttons);
  EXPECT_EQ(log.Take(),
            "[controls] controller play start: NONE (the settings')\n"
            "[controls] controller play l1: DPAD UP (the settings')\n");
}

TEST(Bindings, EveryKeySurvivesSavingAndAnyOtherBecomesNone) {
  for (i32 code = 0; code < 256; ++code) {
    SaveBindingTable(BindingKind::kKeyboard, "play", {code});
    const i32 loaded = LoadBindingTable(BindingKind::kKeyboard, "play", {-7}, false)[0];
    // Only a code with exactly one name comes back; the others are saved as NONE and load as 0,
    // not as the default -7.
    EXPECT_EQ(loaded, std::ranges::count(KeyNameTable, code, &NamedKey::code) == 1 ? code : 0);
  }
  for (const NamedKey& key : KeyNameTable) EXPECT_EQ(KeyNameOfCode(key.code), key.name);
}

TEST(Bindings, TakingAnotherButtonsKeyExchangesTheTwo) {
  // Z was square's key, so square gets the X that cross gives up.
  SetGameKeyBinding(kPadCross, 'Z');
  EXPECT_EQ(GameKeyBindings()[kPadCross], 'Z');
  EXPECT_EQ(GameKeyBindings()[kPadSquare], 'X');
  EXPECT_EQ(Settings::Get("bind.keyboard.game.square", ""), "X");
  EXPECT_EQ(Settings::Get("bind.keyboard.game.l3", ""), "NONE");
}

}  // namespace
}  // namespace ps2host
