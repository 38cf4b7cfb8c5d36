#include "game/install/install.h"

#include "base/settings.h"
#include "gpu/texture_switches.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/tick.h"
#include "ui/settings/pc_menu/hooks.h"
#include "ui/settings/pc_menu/registry.h"

namespace gv2 {

bool HdFontsSettingOn() { return ps2host::Settings::GetBool("hd_fonts", true); }
void SetHdFontsSetting(bool on) { ps2host::Settings::SetBool("hd_fonts", on); }

void InstallGamePort() {
  ps2gpu::GetTextureSwitches().hdUpscalerAvailable = true;

  // The game's settings overlay takes the place of the PC menu.
  ui::OverlayTickHook = ui::SettingsOverlayTick;
  ui::OverlayOpenQuery = ui::IsSettingsOverlayOpen;
  ui::OverlayOpenHook = ui::OpenSettingsOverlay;
  ui::GetSettingsHooks().set_hd_fonts = SetHdFontsSetting;

  ui::RegisterButtonPromptSettings();
}

}  // namespace gv2
