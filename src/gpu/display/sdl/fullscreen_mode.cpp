/*
 * Picks the mode for a full-screen window, looking for a refresh rate at which 60 pictures a
 * second are evenly spaced. SelectFullscreenMode asks SDL for the screen's modes, lets
 * ChooseExclusiveMode pick one and hands the result, which may be null, to the window.
 */
#include "gpu/display/sdl/fullscreen_mode.h"

#include <cmath>
#include <memory>

#include "base/log.h"

namespace ps2gpu {
namespace {

// Within one per cent, so that 59.94 Hz counts.
bool IsMultipleOf60(float hz) {
  const float multiple = std::round(hz / 60);
  // 119.88 Hz is 0.12 from 120 and passes, as 1.2 is allowed; 144 Hz is 24 away and fails. Rates
  // under 30 Hz round to no multiple.
  return multiple >= 1 && std::abs(hz - 60 * multiple) < 0.6f * multiple;
}

}  // namespace

const SDL_DisplayMode* ChooseExclusiveMode(const SDL_DisplayMode& desktop,
                                           std::span<const SDL_DisplayMode* const> modes) {
  if (IsMultipleOf60(desktop.refresh_rate)) return nullptr;
  const SDL_DisplayMode* best = nullptr;
  for (const SDL_DisplayMode* mode : modes) {
    const bool suits = mode->w == desktop.w && mode->h == desktop.h &&
                       IsMultipleOf60(mode->refresh_rate) &&
                       mode->refresh_rate <= desktop.refresh_rate + 0.5f;
    if (suits && (!best || mode->refresh_rate > best->refresh_rate)) best = mode;
  }
  return best;
}

void SelectFullscreenMode(SDL_Window* window, bool keep_desktop_mode) {
  const SDL_DisplayID screen = SDL_GetDisplayForWindow(window);
  const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(screen);
  if (keep_desktop_mode || !desktop) {
    // A null mode makes SDL use a borderless window in the desktop's mode.
    SDL_SetWindowFullscreenMode(window, nullptr);
    if (!desktop) return;
    ps2host::Log("[display] fullscreen at the screen's own %.2f Hz (frame rate DISPLAY)",
                 desktop->refresh_rate);
    return;
  }

  int count = 0;
  // The chosen mode points into this list, so it must not be used after the list is freed on
  // return.
  const std::unique_ptr<SDL_DisplayMode*, decltype(&SDL_free)> modes(
      SDL_GetFullscreenDisplayModes(screen, &count), SDL_free);
  const SDL_DisplayMode* mode =
      ChooseExclusiveMode(*desktop, {modes.get(), modes ? static_cast<size_t>(count) : 0});
  SDL_SetWindowFullscreenMode(window, mode);
  if (!mode) return;
  ps2host::Log("[display] fullscreen at %dx%d, %.2f Hz", mode->w, mode->h, mode->refresh_rate);
}

}  // namespace ps2gpu
