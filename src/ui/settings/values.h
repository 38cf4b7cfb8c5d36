// Reading and changing the settings of the catalogue. Values travel in their stored form ("on",
// "4x", "W"). For the main thread.
#pragma once

#include <string>
#include <string_view>

#include "ui/settings/catalogue.h"

namespace gv2::ui {

// True for "1", "on", "yes" and "true" in any case.
bool ParseBoolText(std::string_view text);

// From the running system where that keeps a state of its own, else from the store.
std::string SettingValueText(const SettingItem& row, bool launcher);

// What the player reads for a stored value.
std::string FormatSettingValue(const SettingItem& row, std::string_view value);

// Saves the value and puts it into effect. On the launcher only the window and the sound follow.
void ApplySetting(const SettingItem& row, std::string_view value, bool launcher);

// Puts the default into effect and takes the key out of the file.
void ResetSetting(const SettingItem& row, bool launcher);

}  // namespace gv2::ui
