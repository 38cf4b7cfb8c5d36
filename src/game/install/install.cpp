#include "game/install/install.h"

#include "base/settings.h"
#include "game/high_fps/driver.h"
#include "game/input/input_settings.h"
#include "game/save_import/overlay.h"
#include "game/widescreen/geometry.h"
#include "gpu/texture_switches.h"
#include "launcher/launcher.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/gs/ring/gs_threads.h"
#include "runtime/kernel/vif1/worker.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/tick.h"
#include "ui/settings/pc_menu/hooks.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2 {

bool HdFontsSettingOn() { return ps2host::Settings::GetBool("hd_fonts", true); }
void SetHdFontsSetting(bool on) { ps2host::Settings::SetBool("hd_fonts", on); }

namespace {

// The pacing of the port's high frame rates: steps by the clock, and no ramp.
HighFpsConfig HighFpsPortConfig() {
  HighFpsConfig config;
  config.defaultRate = "60";
  config.maxMove = 50.0f;
  config.stallLimit = 8;
  config.downSwitchPictures = 16;
  config.stopBlanks = 30;
  config.adaptive = false;
  config.timePacing = true;
  return config;
}

void DrainPendingWork() {
  if (ps2host::GetVif1Worker() != nullptr && !ps2host::OnVif1Worker) ps2host::Vif1Join("drain", 0);
  ps2host::GetGsThreads().Drain();
}

}  // namespace

void InstallGamePort() {
  ps2gpu::GetTextureSwitches().hdUpscalerAvailable = true;
  ConfigureHighFps(HighFpsPortConfig());
  GetHighFpsHooks().drain = DrainPendingWork;

  // The game's settings overlay takes the place of the PC menu.
  ui::OverlayTickHook = ui::SettingsOverlayTick;
  ui::OverlayOpenQuery = ui::IsSettingsOverlayOpen;
  ui::OverlayOpenHook = ui::OpenSettingsOverlay;
  ui::SettingsHooks& hooks = ui::GetSettingsHooks();
  hooks.set_hd_fonts = SetHdFontsSetting;
  hooks.hud_layout_changed = [] { RefreshHudLayout(HudLayoutCorners()); };
  hooks.reload_play_key_bindings = ReloadPlayKeys;
  hooks.reload_menu_key_bindings = ReloadGameKeys;

  // The sister port's saves appear on the first card once the game starts its card library.
  ResetSaveImportWrap();
  ps2host::RegisterOverride(
      kSceMcInitPc, SceMcInitOverride,
      "GV2:BH save import: read-through /BASLUS-27731* from Velmora/GV2 memcard on Slot 1");

  // The order of these fixes the order of their settings within a tab.
  RegisterInputOverrides();
  RegisterWidescreenSettings();
  ui::RegisterButtonPromptSettings();

  launcher::InstallLauncher();
}

}  // namespace gv2
