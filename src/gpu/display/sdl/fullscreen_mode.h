// The display mode of a full-screen window. The game draws 60 pictures a second, which move evenly
// only on a screen that refreshes at a multiple of that. For the window's thread.
#pragma once

#include <SDL3/SDL.h>

#include <span>

namespace ps2gpu {

// The fastest multiple of 60 Hz at the desktop's size and no faster than the desktop. Null when the
// desktop's own mode is one already, or when there is none.
const SDL_DisplayMode* ChooseExclusiveMode(const SDL_DisplayMode& desktop,
                                           std::span<const SDL_DisplayMode* const> modes);

// Sets the mode that the window takes when it goes full screen.
void SelectFullscreenMode(SDL_Window* window, bool keep_desktop_mode);

}  // namespace ps2gpu
