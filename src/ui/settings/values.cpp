/*
 * Turns settings into the text that a row shows. SettingValueText finds the current value of a
 * row, from the live state of the running game or, for the launcher, from the stored settings, and
 * FormatSettingValue turns that value into its label or adds its unit. The parsers for switches,
 * whole numbers and binding keys stand beside them, and key binding rows are resolved to key names
 * through the binding tables.
 */
#include "ui/settings/values.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "audio/mixer/audio_mode.h"
#include "audio/output/audio_output.h"
#include "base/settings.h"
#include "base/text.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/texture_switches.h"
#include "runtime/services/pad/key_names.h"
#include "ui/settings/hooks.h"

namespace gv2::ui {
namespace {

using ps2host::Settings;

constexpr std::string_view kBindingPrefix = "bind.keyboard.";

// By pad button: select, l3, r3, start, up, right, down, left, l2, r2, l1, r1, triangle, circle,
// cross, square.
constexpr ps2host::BindingTable kPlayKeys = {0x4D, 0xA0, 0x43, 0x0D, 0x57, 0x44, 0x53, 0x41,
                                             0,    0,    0x52, 0x58, 0x51, 0x45, 0x20, 0x46};
constexpr ps2host::BindingTable kMenuKeys = {0x08, 0,    0,    0x0D, 0x26, 0x27, 0x28, 0x25,
                                             0x31, 0x33, 0x51, 0x45, 0x56, 0x43, 0x58, 0x5A};

std::string OnOff(bool on) { return on ? "on" : "off"; }

// Rows whose readers take any value but one of the row's own for its default. A value of the file
// such as "Modern" would be drawn in capitals as the choice that it does not select.
constexpr std::string_view kChoicesOrDefault[] = {
    "resolution", "hud_layout", "menu_layout", "fullscreen_mode", "msaa", "controller_layout"};

// Compares exactly, case included, so "Modern" does not match a choice stored as "modern".
bool IsChoiceOf(const SettingItem& row, std::string_view value) {
  for (i32 i = 0; i < row.choice_count(); ++i) {
    if (value == row.choice_values[static_cast<size_t>(i)]) return true;
  }
  return false;
}

// Gives the name of the key in force for one button: the profile's table is loaded with its
// built-in keys as defaults, then indexed by the button. A key that does not parse, a code of 0
// and a code without a name all give "NONE".
std::string BoundKeyName(std::string_view key) {
  std::string profile;
  int button = 0;
  if (!ParseKeyBindingKey(key, profile, button)) return "NONE";
  const ps2host::BindingTable table = ps2host::LoadBindingTable(
      ps2host::BindingKind::kKeyboard, profile, BuiltInKeyBindings(profile), false);
  const i32 code = table[static_cast<size_t>(button)];
  if (code == 0) return "NONE";
  return std::string(ps2host::KeyNameOfCode(code).value_or("NONE"));
}

}  // namespace

// Text other than these four words, the empty text included, counts as off.
bool ParseBoolText(std::string_view text) {
  for (const std::string_view word : {"1", "on", "yes", "true"}) {
    if (ps2host::EqualsIgnoringCase(text, word)) return true;
  }
  return false;
}

// Reads an optional sign and the digits after leading blanks, and stops at the first other
// character: " -12px" gives -12, and text without digits gives 0.
i32 LeadingWholeNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  i64 value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // Clamping at each digit keeps the i64 from overflowing however long the number is. The lowest
    // result is therefore -2147483647, one above the smallest i32.
    value = std::min<i64>(value * 10 + (c - '0'), std::numeric_limits<i32>::max());
  }
  return static_cast<i32>(negative ? -value : value);
}

// Splits a key at the first dot after the prefix: "bind.keyboard.play.cross" gives the profile
// "play" and the place of "cross" among the button names. The profile is already written when an
// unknown button name makes it return false, so use the outputs only after true.
bool ParseKeyBindingKey(std::string_view key, std::string& profile, int& button) {
  if (!key.starts_with(kBindingPrefix)) return false;
  key.remove_prefix(kBindingPrefix.size());
  const size_t dot = key.find('.');
  if (dot == key.npos) return false;
  profile = std::string(key.substr(0, dot));
  const std::string_view name = key.substr(dot + 1);
  const auto found = std::ranges::find(ps2host::ButtonSettingNames, name);
  if (found == ps2host::ButtonSettingNames.end()) return false;
  button = static_cast<int>(found - ps2host::ButtonSettingNames.begin());
  return true;
}

// A profile other than "play" gets the menu keys, unknown names included.
const ps2host::BindingTable& BuiltInKeyBindings(std::string_view profile) {
  return profile == "play" ? kPlayKeys : kMenuKeys;
}

// The tests run from special to general, and a key that none of them answers falls through to its
// stored text at the end. With launcher set, the texture, volume and audio mode rows read the
// settings instead of the running game's state.
std::string SettingValueText(const SettingItem& row, bool launcher) {
  const std::string_view key = row.key;
  const ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  if (key == "vrr" || key == "hdr" || key == "fps_counter" || key == "fps_detail" ||
      key == "invert_look_y" || key == "invert_mouse_y") {
    return OnOff(Settings::GetBool(key, false));
  }
  if (key == "vsync") return OnOff(ps2host::VsyncOn());
  if (key == "fullscreen") return OnOff(ps2host::FullscreenOn());
  if (key == "gpu_boost" || key == "frame_pacing" || key == "hd_fonts" || key == "refresh_lock" ||
      key == "update_check" || key == "mouse_look") {
    // These switches count as on when nothing is stored; the group above counts as off.
    return OnOff(Settings::GetBool(key, true));
  }
  // The brightness that the display is given, which a stored text out of range or not a number
  // does not change.
  if (key == "hdr_peak_nits") return std::to_string(ps2host::HdrPeakNits());
  if (key == "hdr_paper_white") return std::to_string(ps2host::HdrPaperWhiteNits());
  if (key == "mouse_sensitivity") {
    // Without a hook the row falls through to the stored text below.
    if (const auto& in_force = GetSettingsHooks().mouse_sensitivity)
      return std::to_string(in_force());
  }
  if (key == "hd_textures") {
    return OnOff(launcher ? Settings::GetBool(key, true) : textures.hdTexturesOn.load());
  }
  if (key == "texture_pack") {
    return OnOff(launcher ? Settings::GetBool(key, true) : textures.texturePackOn.load());
  }
  if (key == "hd_texture_scale") {
    if (launcher) return Settings::Get(key, "4x");
    // A live factor other than 2 is shown as 4x.
    return textures.hdUpscaleFactor == 2 ? "2x" : "4x";
  }
  if (key == "master_volume") {
    return launcher ? Settings::Get(key, "50") : std::to_string(ps2host::GetMasterVolume());
  }
  if (key == "audio_mode") {
    namespace mixer = sound::mixer;
    return mixer::AudioModeName(launcher ? mixer::ParseAudioMode(Settings::Get(key, "stereo"))
                                         : mixer::CurrentAudioMode());
  }
  if (row.kind == SettingKind::KeyBinding && key.starts_with(kBindingPrefix)) {
    std::string profile;
    int button = 0;
    // A binding key that does not parse goes on to the stored text instead of showing "NONE".
    if (ParseKeyBindingKey(key, profile, button)) return BoundKeyName(key);
  }
  std::string stored = Settings::Get(key, row.default_value);
  // Shows the default where the stored text is not one of the row's choices, so that the row
  // agrees with what its reader uses.
  if (std::ranges::count(kChoicesOrDefault, key) != 0 && !IsChoiceOf(row, stored)) {
    return row.default_value;
  }
  // The same for a ratio of one's own that cannot be read.
  if (key == "aspect" && stored != "auto" && !ps2host::ReadAspectRatio(stored)) {
    return row.default_value;
  }
  // The same, but for the supersampling that only the file can ask for, which stays as stored.
  if (key == "antialiasing" && !IsChoiceOf(row, stored) && ps2host::SupersamplingFactor() == 1) {
    return row.default_value;
  }
  return stored;
}

// Expects the value as stored, such as SettingValueText returns.
std::string FormatSettingValue(const SettingItem& row, std::string_view value) {
  switch (row.kind) {
    case SettingKind::Range: return std::string(value) + row.unit;
    case SettingKind::KeyBinding:
    case SettingKind::Path: return value.empty() ? "NONE" : std::string(value);
    case SettingKind::Choice:
      for (i32 i = 0; i < row.choice_count(); ++i) {
        if (value == row.choice_values[static_cast<size_t>(i)]) {
          return row.choice_labels[static_cast<size_t>(i)];
        }
      }
      // A value without a matching choice is shown as it stands, as a custom aspect ratio can be.
      return std::string(value);
  }
  return std::string(value);
}

}  // namespace gv2::ui
