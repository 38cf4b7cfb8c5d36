#include "ui/settings/pc_menu/panel_model.h"

#include <algorithm>

#include "audio/output/audio_output.h"
#include "base/settings.h"
#include "gpu/display/window/display_settings.h"
#include "gpu/texture_switches.h"
#include "runtime/gpu_frontend/meshes/native_draws.h"
#include "runtime/services/pad/bindings.h"
#include "runtime/services/pad/input_hooks.h"
#include "runtime/services/pad/key_names.h"
#include "ui/settings/catalogue.h"
#include "ui/settings/hooks.h"
#include "ui/settings/pc_menu/panel.h"
#include "ui/settings/pc_menu/registry.h"
#include "ui/settings/values.h"

namespace gv2::ui {
namespace {

using ps2host::Settings;

// Down the pad's buttons in the order the fallback KEYBOARD tab lists them.
constexpr i32 kPadKeyOrder[] = {4, 6, 7, 5, 14, 13, 15, 12, 10, 11, 8, 9, 1, 2, 3, 0};

// The PC/AT scan codes of the letter keys of a US keyboard, A to Z.
constexpr u32 kLetterScanCodes[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::string OnOff(bool on) { return on ? "on" : "off"; }

// Stores the value and puts it into effect as the settings overlay would.
void Apply(const char* key, const std::string& value) {
  if (const SettingItem* item = SettingLabel(key)) {
    ApplySetting(*item, value, false);
  } else {
    Settings::Set(key, value);
  }
}

std::vector<std::string> Numbers(i32 first, i32 last, i32 step, const char* unit) {
  std::vector<std::string> texts;
  for (i32 n = first; n <= last; n += step) texts.push_back(std::to_string(n) + unit);
  return texts;
}

const std::vector<std::string> kOnOff = {"off", "on"};
const std::vector<std::string> kOnOffTexts = {"Off", "On"};
const std::vector<std::string> kOnFirst = {"on", "off"};
const std::vector<std::string> kOnFirstTexts = {"On", "Off"};

std::vector<DisplayItem> MakeDisplayItems() {
  return {
      {"Resolution",
       {"original", "2x", "3x", "4x", "5x", "6x", "display"},
       {"Original (640x448)", "2x", "3x", "4x", "5x", "6x (4K)", "The screen's"},
       [] { return Settings::Get("resolution", "original"); },
       [](const std::string& v) { Settings::Set("resolution", v); },
       "The resolution the game is drawn at (6X: 4K)."},
      {"Aspect ratio",
       {"4:3", "16:9", "auto"},
       {"4:3", "16:9", "Fill the window"},
       [] { return Settings::Get("aspect", "4:3"); },
       [](const std::string& v) { ps2host::SetAspectSetting(v); },
       "The picture's shape: 4:3, 16:9 or the window's."},
      {"Fullscreen", kOnOff, kOnOffTexts, [] { return OnOff(ps2host::FullscreenOn()); },
       [](const std::string& v) { ps2host::SetFullscreen(v == "on"); },
       "Play in a window or on the whole screen."},
      {"Fullscreen mode",
       {"borderless", "exclusive"},
       {"Borderless", "Exclusive (60/120 Hz)"},
       [] { return Settings::Get("fullscreen_mode", "borderless"); },
       [](const std::string& v) { ps2host::SetFullscreenModeSetting(v); },
       "Borderless: no flicker, other screens usable. Exclusive: 60 or 120 Hz, no judder."},
      {"V-sync", kOnOff, kOnOffTexts, [] { return OnOff(ps2host::VsyncOn()); },
       [](const std::string& v) { ps2host::SetVsyncSetting(v == "on"); },
       "Wait for the screen's refresh: no tearing."},
      {"Frame pacing", kOnFirst, kOnFirstTexts,
       [] { return OnOff(Settings::GetBool("frame_pacing", true)); },
       [](const std::string& v) { Settings::SetBool("frame_pacing", v == "on"); },
       "Frame pacing: pictures shown at an even pace."},
      {"Frame rate",
       {"30", "60", "120", "144", "display", "unlocked"},
       {"30 (the game's)", "60", "120", "144", "The screen's", "Unlocked"},
       [] { return Settings::Get("frame_rate", "30"); },
       [](const std::string& v) { Apply("frame_rate", v); },
       "Pictures a second; the game still steps at its own pace."},
      {"Frame rate ",
       {"60", "120", "144", "display", "unlocked"},
       {"60 (the game's)", "120", "144", "The screen's", "Unlocked"},
       [] { return Settings::Get("frame_rate", "60"); },
       [](const std::string& v) { Apply("frame_rate", v); },
       "Pictures a second; the game still steps at its own pace."},
      {"HD textures", kOnFirst, kOnFirstTexts,
       [] { return OnOff(ps2gpu::GetTextureSwitches().hdTexturesOn.load()); },
       [](const std::string& v) {
         ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
         switches.Set(switches.hdTexturesOn, v == "on");
         Settings::SetBool("hd_textures", v == "on");
       },
       "Built-in HD texture mod: neural/edge-aware GPU upscaling."},
      {"HD texture scale",
       {"2x", "4x"},
       {"2x", "4x"},
       [] { return std::string(ps2gpu::GetTextureSwitches().hdUpscaleFactor == 2 ? "2x" : "4x"); },
       [](const std::string& v) {
         ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
         const u32 scale = v == "2x" ? 2 : 4;
         if (switches.hdUpscaleFactor.exchange(scale) != scale && switches.hdTexturesOn) {
           ++switches.textureGeneration;
         }
         Settings::Set("hd_texture_scale", v);
       },
       "Upscale factor for the built-in HD texture pack mod."},
      {"Texture pack", kOnFirst, kOnFirstTexts,
       [] { return OnOff(ps2gpu::GetTextureSwitches().texturePackOn.load()); },
       [](const std::string& v) {
         ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
         switches.Set(switches.texturePackOn, v == "on");
         Settings::SetBool("texture_pack", v == "on");
       },
       "The texture pack's textures, or the game's own."},
      {"VRR", kOnOff, kOnOffTexts, [] { return OnOff(ps2host::GetVrrSetting()); },
       [](const std::string& v) { ps2host::SetVrrSetting(v == "on"); },
       "A G-Sync or FreeSync screen: its refresh follows the pictures."},
      {"GPU boost", kOnFirst, kOnFirstTexts, [] { return OnOff(ps2host::GpuBoostSetting()); },
       [](const std::string& v) { ps2host::SetGpuBoostSetting(v == "on"); },
       "The GPU's clocks kept up: no hitch at a new scene. Off saves battery."},
      {"Native renderer", kOnFirst, kOnFirstTexts,
       [] { return OnOff(Settings::GetBool("native_renderer", true)); },
       [](const std::string& v) {
         Settings::SetBool("native_renderer", v == "on");
         ps2host::ApplyNativeDrawSetting();
       },
       "The GPU draws rooms and characters itself: lit per pixel, less CPU."},
      {"HDR", kOnOff, kOnOffTexts, [] { return OnOff(ps2host::HdrSettingOn()); },
       [](const std::string& v) { ps2host::SetHdrSetting(v == "on"); },
       "High dynamic range (HDR10 / scRGB) where the display supports it; falls back to SDR "
       "otherwise."},
      {"HDR peak brightness", Numbers(400, 2000, 100, ""), Numbers(400, 2000, 100, " nits"),
       [] { return std::to_string(ps2host::HdrPeakNits()); },
       [](const std::string& v) { ps2host::SetHdrPeakNits(LeadingWholeNumber(v)); },
       "Peak display luminance in nits for HDR highlights and HDR10 metadata."},
      {"HDR paper white", Numbers(100, 400, 25, ""), Numbers(100, 400, 25, " nits"),
       [] { return std::to_string(ps2host::HdrPaperWhiteNits()); },
       [](const std::string& v) { ps2host::SetHdrPaperWhite(LeadingWholeNumber(v)); },
       "Reference SDR diffuse white and UI brightness in nits when HDR is active."},
  };
}

std::vector<DisplayItem>& Items() {
  static std::vector<DisplayItem> items = MakeDisplayItems();
  return items;
}

std::string KeyTableName(i32 code) {
  for (const ps2host::NamedKey& key : ps2host::KeyNameTable) {
    if (key.code == code) return std::string(key.name);
  }
  return "NONE";
}

const BindingPage* PageOf(const TabRef& tab) {
  if (tab.kind != TabKind::Bindings) return nullptr;
  const std::vector<BindingPage>& pages = BindingPageList();
  return tab.index >= 0 && tab.index < static_cast<i32>(pages.size()) ? &pages[tab.index] : nullptr;
}

}  // namespace

void BuildDisplayTab() { Items(); }
const std::vector<DisplayItem>& DisplayItemList() { return Items(); }

bool DisplayItemShown(size_t index) {
  const auto& base_rate = GetSettingsHooks().high_fps_base_rate;
  const double base = base_rate ? base_rate() : 0;
  switch (index) {
    case 6: return base == 30;
    case 7: return base == 60;
    case 8:
    case 9: return ps2gpu::GetTextureSwitches().hdUpscalerAvailable;
    case 10: return ps2gpu::GetTextureSwitches().texturePackImageCount > 0;
    case 15:
    case 16: return ps2host::HdrSettingOn();
    default: return true;
  }
}

std::vector<std::string> ListItemTabNames() {
  std::vector<std::string> names;
  for (const MenuItem& item : MenuItemList()) {
    if (std::ranges::find(names, item.tab) == names.end()) names.push_back(item.tab);
  }
  return names;
}

std::vector<TabRef> ListPcMenuTabs() {
  std::vector<TabRef> tabs = {{TabKind::Display, 0, "DISPLAY"}, {TabKind::Audio, 0, "AUDIO"}};
  const std::vector<std::string> names = ListItemTabNames();
  for (size_t i = 0; i < names.size(); ++i) {
    tabs.push_back({TabKind::Items, static_cast<i32>(i), names[i]});
  }
  const std::vector<BindingPage>& pages = BindingPageList();
  for (size_t i = 0; i < pages.size(); ++i) {
    tabs.push_back({TabKind::Bindings, static_cast<i32>(i), pages[i].title});
  }
  if (ps2host::KeyboardPadHook == nullptr) tabs.push_back({TabKind::Keyboard, 0, "KEYBOARD"});
  return tabs;
}

TabRef CurrentPcMenuTab() {
  const std::vector<TabRef> tabs = ListPcMenuTabs();
  PcMenuState& state = GetPcMenuState();
  state.tab = std::clamp(state.tab, 0, static_cast<i32>(tabs.size()) - 1);
  return tabs[static_cast<size_t>(state.tab)];
}

std::vector<RowRef> ListPcMenuRows() {
  const TabRef tab = CurrentPcMenuTab();
  std::vector<RowRef> rows;
  switch (tab.kind) {
    case TabKind::Display:
      BuildDisplayTab();
      for (size_t i = 0; i < DisplayItemList().size(); ++i) {
        if (DisplayItemShown(i)) rows.push_back({RowKind::Display, static_cast<i32>(i)});
      }
      break;
    case TabKind::Audio: rows.push_back({RowKind::Volume, 0}); break;
    case TabKind::Items: {
      const std::vector<MenuItem>& items = MenuItemList();
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].tab == tab.name) rows.push_back({RowKind::Item, static_cast<i32>(i)});
      }
      break;
    }
    case TabKind::Bindings:
      if (const BindingPage* page = PageOf(tab)) {
        for (size_t i = 0; i < page->rows.size(); ++i) {
          rows.push_back({RowKind::Binding, static_cast<i32>(i)});
        }
      }
      rows.push_back({RowKind::Defaults, 0});
      break;
    case TabKind::Keyboard:
      for (const i32 bit : kPadKeyOrder) rows.push_back({RowKind::PadKey, bit});
      break;
  }
  return rows;
}

std::string ControllerButtonName(i32 code) {
  return code >= 0 && code < 16 ? kControllerButtonNames[code] : "NONE";
}

void DescribeRow(RowView& view, const RowRef& row) {
  view = RowView{};
  const PcMenuState& state = GetPcMenuState();
  // Whether this row waits for its key or button.
  const auto waiting = [&] {
    if (state.capture_row < 0) return false;
    const std::vector<RowRef> rows = ListPcMenuRows();
    if (state.capture_row >= static_cast<i32>(rows.size())) return false;
    const RowRef& captured = rows[static_cast<size_t>(state.capture_row)];
    return captured.kind == row.kind && captured.index == row.index;
  };

  switch (row.kind) {
    case RowKind::Display: {
      BuildDisplayTab();
      const DisplayItem& item = DisplayItemList().at(static_cast<size_t>(row.index));
      view.label = item.label;
      view.value = item.get();
      const auto at = std::ranges::find(item.values, view.value);
      if (at != item.values.end()) view.value = item.texts[at - item.values.begin()];
      view.description = item.description != nullptr ? item.description : "";
      view.arrows = 1;
      return;
    }
    case RowKind::Volume: {
      const i32 volume = ps2host::GetMasterVolume();
      view.label = "Master volume";
      view.value = std::to_string(volume) + "%";
      view.description =
          "The game's sound, from silent to full. Left / Right, or click or drag the bar.";
      view.arrows = 1;
      view.bar = volume;
      return;
    }
    case RowKind::Item: {
      const MenuItem& item = MenuItemList().at(static_cast<size_t>(row.index));
      const i32 index = item.get != nullptr ? item.get() : 0;
      view.label = item.label;
      view.value = index >= 0 && index < static_cast<i32>(item.choices.size())
                       ? item.choices[static_cast<size_t>(index)]
                       : "?";
      view.description = item.description;
      view.arrows = 1;
      return;
    }
    case RowKind::Binding: {
      const BindingPage* page = PageOf(CurrentPcMenuTab());
      if (page == nullptr || row.index < 0 || row.index >= static_cast<i32>(page->rows.size())) {
        return;
      }
      const bool keyboard = page->device == ps2host::BindingKind::kKeyboard;
      const BindingRow& binding = page->rows[static_cast<size_t>(row.index)];
      view.label = binding.label;
      if (waiting()) {
        view.value = keyboard ? "PRESS A KEY" : "PRESS A BUTTON";
      } else {
        const ps2host::BindingTable table =
            ps2host::LoadBindingTable(page->device, page->profile, page->defaults, false);
        const i32 code = table[static_cast<size_t>(binding.button)];
        view.value = keyboard ? KeyDisplayName(code) : ControllerButtonName(code);
      }
      view.description = keyboard ? "Enter (or a click), then the key for it. Esc leaves it as it "
                                    "was; a key another action had swaps them."
                                  : "Cross (or a click), then the button for it.";
      return;
    }
    case RowKind::PadKey:
      view.label = ControllerButtonName(row.index);
      view.value =
          waiting()
              ? "PRESS A KEY"
              : KeyDisplayName(
                    ps2host::GameKeyBindings()[static_cast<size_t>(std::clamp(row.index, 0, 15))]);
      view.description = "Enter (or a click), then the key for it. Esc leaves it as it was.";
      return;
    case RowKind::Defaults:
      view.label = "Defaults";
      view.value = "RESET";
      view.description = "Every binding on this tab as it was at first.";
      return;
  }
}

std::string KeyDisplayName(i32 code) {
  if (code == 0) return "NONE";
  const std::string name = KeyTableName(code);
  if (name == "NONE") return name;
  u32 scan = 0;
  if (code >= 'A' && code <= 'Z') scan = kLetterScanCodes[code - 'A'];
  if (code >= '1' && code <= '9') scan = static_cast<u32>(code - 47);
  if (code == '0') scan = 11;
  if (scan == 0) return name;
  const std::string layout = KeyboardLayoutName(scan);
  return layout.empty() ? name : layout;
}

}  // namespace gv2::ui
