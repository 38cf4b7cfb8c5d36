// Reading and changing the settings of the catalogue. Values travel in their stored form ("on",
// "4x", "W"). For the main thread.
#pragma once

#include <string>
#include <string_view>

#include "runtime/services/pad/bindings.h"
#include "ui/settings/catalogue.h"

namespace gv2::ui {

// True for "1", "on", "yes" and "true" in any case.
bool ParseBoolText(std::string_view text);

// The number that the text begins with, after any blanks and a sign; 0 when there is none.
i32 LeadingWholeNumber(std::string_view text);

// Splits "bind.keyboard.<profile>.<button>". The profile is given out even when the button then
// turns out not to be one.
bool ParseKeyBindingKey(std::string_view key, std::string& profile, int& button);

// The keys that stand when the settings bind nothing: those of missions for "play", the menus'
// for any other profile.
const ps2host::BindingTable& BuiltInKeyBindings(std::string_view profile);

// From the running system where that keeps a state of its own, else from the store.
std::string SettingValueText(const SettingItem& row, bool launcher);

// What the player reads for a stored value.
std::string FormatSettingValue(const SettingItem& row, std::string_view value);

// Saves the value and puts it into effect. On the launcher only the window and the sound follow.
void ApplySetting(const SettingItem& row, std::string_view value, bool launcher);

// Puts the default into effect and takes the key out of the file. A key binding gets its built-in
// key back: a button of the same profile that had that key takes this one's key in exchange, so
// that no key is bound twice, and the profile is loaded again.
void ResetSetting(const SettingItem& row, bool launcher);

// Gives the button of the keyboard profile the key; a button that had it gets the button's old key.
// No key (0) leaves the other buttons as they are.
// Stores the profile (a binding that is its built-in one leaves the file) and loads it again.
void BindKeyboardKey(const std::string& profile, int button, i32 key);

// Passes the sample count of "msaa" to the GPU renderer; PS2HOST_MSAA overrides it.
void ApplyMsaaSetting();

}  // namespace gv2::ui
