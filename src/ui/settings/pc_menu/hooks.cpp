#include "ui/settings/pc_menu/hooks.h"

#include "runtime/services/pad/input_hooks.h"
#include "ui/settings/pc_menu/panel.h"

namespace gv2::ui {

void PcMenuTick() {
  if (OverlayTickHook != nullptr) return OverlayTickHook();
  PcMenuPanelTick();
}

bool SettingsMenuOpen() {
  if (OverlayOpenQuery != nullptr) return OverlayOpenQuery();
  const PcMenuState& panel = GetPcMenuState();
  return panel.open || panel.held || ps2host::PcMenuOpen || ps2host::PcMenuKeysHeld;
}

}  // namespace gv2::ui
