#include "ui/settings/pc_menu/hooks.h"

#include "runtime/services/pad/input_hooks.h"

namespace gv2::ui {

void PcMenuTick() {
  if (OverlayTickHook != nullptr) OverlayTickHook();
}

bool SettingsMenuOpen() {
  if (OverlayOpenQuery != nullptr) return OverlayOpenQuery();
  return ps2host::PcMenuOpen || ps2host::PcMenuKeysHeld;
}

}  // namespace gv2::ui
