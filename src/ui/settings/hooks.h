// What the settings need of the game port, which lies above them: it fills these when it installs
// itself. An empty hook is skipped. For the main thread.
#pragma once

#include <atomic>
#include <functional>

#include "base/types.h"

namespace gv2::ui {

struct SettingsHooks {
  std::function<void()> hud_layout_changed;  // Installs the HUD layout provider again.
  std::function<void(bool on)> set_hd_fonts;
  std::function<void()> release_mouse_camera;  // Gives the pointer back.
  std::function<void()> reload_play_key_bindings;
  std::function<void()> reload_menu_key_bindings;
  // The mouse camera's speed in force, in percent, which a stored text need not say.
  std::function<i32()> mouse_sensitivity;
  // The game's own step rate that the high frame rate driver serves, or 0 when it is not set up.
  std::function<double()> high_fps_base_rate;
};

SettingsHooks& GetSettingsHooks();

// Kept by the game port: a mission is running, and it holds the mission while a settings menu is
// open. Read once a frame by the overlay's header.
inline std::atomic<bool> MissionLoopActive{false};
inline std::atomic<bool> MissionPausedForMenu{false};

}  // namespace gv2::ui
