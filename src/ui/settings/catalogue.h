// Every key of pc_settings.ini that the settings overlay and the launcher can show. The catalogue
// is constant, so any thread may read it.
//
// Here and throughout the menus, `launcher` is true while the launcher's pages are showing and the
// game has not started, and false in the overlay over the running game.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "base/types.h"

namespace gv2::ui {

enum class SettingKind : u8 {
  Choice,      // One of a list of stored texts.
  Range,       // A whole number.
  KeyBinding,  // The name of the key for one pad button of one profile.
  Path,        // A folder; never a row of the overlay.
};

struct SettingItem {
  static constexpr u8 kListed = 1 << 1;

  const char* key;
  const char* label;
  SettingKind kind;
  std::span<const char* const> choice_values = {};  // As stored, in the order shown.
  std::span<const char* const> choice_labels = {};
  i32 min = 0;
  i32 max = 0;
  i32 step = 1;
  const char* unit = "";
  const char* default_value = "";
  const char* description = "";
  const char* group = "";  // "mods" or "setup" for what the launcher shows on pages of its own.
  u8 flags = 0xFF;

  i32 choice_count() const { return static_cast<i32>(choice_values.size()); }
};

struct SettingsTab {
  const char* id;
  const char* title;
  std::span<const SettingItem> items;
};

extern const std::array<SettingsTab, 6> SettingsTabs;

// The row with this key; null if there is none.
const SettingItem* SettingLabel(const char* key);

struct SettingsTabRows {
  const SettingsTab* tab;
  std::vector<const SettingItem*> rows;

  i32 Count() const { return static_cast<i32>(rows.size()); }
};

// What each tab lists at this moment. A tab that lists nothing is left out.
std::vector<SettingsTabRows> BuildSettingsTabRows(bool launcher);

}  // namespace gv2::ui
