// What the settings need of the game port, which lies above them: it fills these when it installs
// itself. An empty hook is skipped. For the main thread.
#pragma once

#include <functional>

namespace gv2::ui {

struct SettingsHooks {
  std::function<void()> hud_layout_changed;  // Installs the HUD layout provider again.
  std::function<void(bool on)> set_hd_fonts;
  std::function<void()> release_mouse_camera;  // Gives the pointer back.
  std::function<void()> reload_play_key_bindings;
  std::function<void()> reload_menu_key_bindings;
};

SettingsHooks& GetSettingsHooks();

}  // namespace gv2::ui
