/*
 * Carries a changed setting to the part of the program that obeys it and to the settings store.
 * ApplySetting passes the row's key through Route, a chain of tests in which the first match
 * returns and an unmatched key is just stored. With the launcher flag set, several keys are stored
 * without touching the textures, the volume or the game's hooks. Key bindings take their own path,
 * because changing one button can affect another.
 */
#include <string>

#include "audio/mixer/audio_mode.h"
#include "audio/output/audio_output.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/switches.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/display/window/window.h"
#include "gpu/gpu.h"
#include "gpu/texture_switches.h"
#include "runtime/services/pad/bindings.h"
#include "ui/settings/hooks.h"
#include "ui/settings/values.h"

namespace gv2::ui {
namespace {

using ps2host::Settings;

// A hook nobody has installed is skipped; calling an empty std::function would throw.
template <class Hook, class... Arguments>
void Call(const Hook& hook, Arguments... arguments) {
  if (hook) hook(arguments...);
}

// The sample count that "msaa" asks for, unless PS2HOST_MSAA says otherwise.
u32 MsaaSamples() {
  if (const std::optional<std::string> forced = ps2host::SwitchText("PS2HOST_MSAA")) {
    // The floor of 1 keeps zero or a negative number from reaching the unsigned cast.
    return static_cast<u32>(std::max(LeadingWholeNumber(*forced), 1));
  }
  const std::string value = Settings::Get("msaa", "off");
  if (value == "2x") return 2;
  if (value == "4x") return 4;
  if (value == "8x") return 8;
  return 1;
}

void SetTextureSwitch(std::atomic<bool>& which, bool on) {
  ps2gpu::GetTextureSwitches().Set(which, on);
}

void SetUpscaleFactor(std::string_view value) {
  ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  const u32 factor = value == "2x" ? 2 : 4;
  // The generation moves only on a real change while HD textures are on: going from 4 to "2x"
  // raises it once, and choosing "2x" again does not.
  if (textures.hdUpscaleFactor.exchange(factor) != factor && textures.hdTexturesOn) {
    ++textures.textureGeneration;
  }
}

// The rule of each key. The value is in stored form, not yet checked.
void Route(std::string_view key, const std::string& value, bool launcher) {
  // Parsed for every key, but only the on/off keys use the result.
  const bool on = ParseBoolText(value);
  ps2gpu::TextureSwitches& textures = ps2gpu::GetTextureSwitches();
  SettingsHooks& hooks = GetSettingsHooks();
  if (key == "vrr") return ps2host::SetVrrSetting(on);
  if (key == "hdr") return ps2host::SetHdrSetting(on);
  if (key == "hdr_peak_nits") return ps2host::SetHdrPeakNits(LeadingWholeNumber(value));
  if (key == "hdr_paper_white") return ps2host::SetHdrPaperWhite(LeadingWholeNumber(value));
  if (key == "vsync") return ps2host::SetVsyncSetting(on);
  if (key == "fullscreen") return ps2host::SetFullscreen(on);
  if (key == "fullscreen_mode") return ps2host::SetFullscreenModeSetting(value);
  if (key == "aspect") return ps2host::SetAspectSetting(value);
  if (key == "antialiasing") return ps2host::SetAntialiasingSetting(value);
  if (key == "gpu_boost") return ps2host::SetGpuBoostSetting(on);
  if (key == "frame_rate") {
    Settings::Set(key, value);
    // Taken from the new value: "60" and "120" do not ask for the screen's native refresh, the
    // other three choices do.
    const bool wants_native = value == "display" || value == "144" || value == "unlocked";
    if (ps2gpu::Display* display = ps2host::CurrentDisplay()) {
      display->SetNativeRefresh(ps2host::BorderlessFullscreenWanted(wants_native));
    }
    return;
  }
  if (key == "hud_layout") {
    // Stored before the hook runs, so a hook that reads the setting finds the new value.
    Settings::Set(key, value);
    if (!launcher) Call(hooks.hud_layout_changed);
    return;
  }
  if (key == "msaa") {
    // The store has to come first, since ApplyMsaaSetting reads "msaa" back from the settings.
    Settings::Set(key, value);
    if (!launcher) ApplyMsaaSetting();
    return;
  }
  if (key == "hd_textures" || key == "texture_pack") {
    if (!launcher)
      SetTextureSwitch(key == "hd_textures" ? textures.hdTexturesOn : textures.texturePackOn, on);
    return Settings::SetBool(key, on);
  }
  if (key == "hd_texture_scale") {
    if (!launcher) SetUpscaleFactor(value);
    return Settings::Set(key, value);
  }
  if (key == "hd_fonts") {
    if (!launcher) Call(hooks.set_hd_fonts, on);
    return Settings::SetBool(key, on);
  }
  if (key == "master_volume") {
    // The launcher only records the volume; otherwise the number goes to the audio output and this
    // branch stores nothing itself.
    if (launcher) return Settings::Set(key, value);
    return ps2host::SetMasterVolume(LeadingWholeNumber(value));
  }
  if (key == "audio_mode") {
    // Parsing and naming the mode again stores the mode's own name instead of whatever spelling
    // came in.
    const sound::mixer::AudioMode mode = sound::mixer::ParseAudioMode(value);
    Settings::Set(key, sound::mixer::AudioModeName(mode));
    return sound::mixer::SetAudioMode(mode);
  }
  if (key == "mouse_look") {
    Settings::SetBool(key, on);
    // Only switching off needs a call, to let go of a camera that may be held.
    if (!launcher && !on) Call(hooks.release_mouse_camera);
    return;
  }
  // These keys have nothing to apply here; SetBool stores them from the parsed value, not as the
  // raw text.
  if (key == "fps_counter" || key == "fps_detail" || key == "refresh_lock" ||
      key == "update_check" || key == "invert_look_y" || key == "invert_mouse_y") {
    return Settings::SetBool(key, on);
  }
  // Keys without a rule above, such as "resolution" and "menu_layout", are stored as the text they
  // came with.
  Settings::Set(key, value);
}

}  // namespace

SettingsHooks& GetSettingsHooks() {
  static SettingsHooks hooks;
  return hooks;
}

void ApplyMsaaSetting() { ps2gpu::SetMsaaSamples(MsaaSamples()); }

void ApplySetting(const SettingItem& row, std::string_view value, bool launcher) {
  // Route takes a std::string, and the log needs a terminated text, which a string_view does not
  // promise.
  const std::string text(value);
  Route(row.key, text, launcher);
  ps2host::Log("[settings] %s = %s", row.key, text.c_str());
}

void BindKeyboardKey(const std::string& profile, int button, i32 key) {
  using ps2host::BindingKind;
  const ps2host::BindingTable& defaults = BuiltInKeyBindings(profile);
  ps2host::BindingTable table =
      ps2host::LoadBindingTable(BindingKind::kKeyboard, profile, defaults, false);
  if (key == 0) {
    table[static_cast<size_t>(button)] = 0;  // Any number of buttons may have no key.
  } else {
    ps2host::SwapBinding(table, button, key);
  }
  // Goes over the whole table, not just the given button, so that any other entry changed by the
  // swap is stored too.
  for (int b = 0; b < ps2host::kPadButtonCount; ++b) {
    const std::string name = ps2host::BindingSettingKey(BindingKind::kKeyboard, profile, b);
    const auto i = static_cast<size_t>(b);
    // An entry equal to the built-in one is erased, so the settings hold only departures from the
    // defaults.
    if (table[i] == defaults[i]) {
      Settings::Erase(name);
    } else {
      Settings::Set(name, ps2host::BindingValueName(BindingKind::kKeyboard, table[i]));
    }
  }
  SettingsHooks& hooks = GetSettingsHooks();
  // Runs after the loop, so a reload that reads the settings finds all entries in place. Any
  // profile but "play" reloads the menu bindings.
  Call(profile == "play" ? hooks.reload_play_key_bindings : hooks.reload_menu_key_bindings);
}

void ResetSetting(const SettingItem& row, bool launcher) {
  std::string profile;
  int button = 0;
  if (row.kind == SettingKind::KeyBinding && ParseKeyBindingKey(row.key, profile, button)) {
    // Erasing the key alone would leave its built-in key on two buttons when another button had
    // been given it.
    BindKeyboardKey(profile, button, BuiltInKeyBindings(profile)[static_cast<size_t>(button)]);
    return;
  }
  ApplySetting(row, row.default_value, launcher);
  // Has to follow ApplySetting, which can store the default; erasing first would leave that value
  // in the settings.
  Settings::Erase(row.key);
}

}  // namespace gv2::ui
