// The settings menu's one entry point per frame and the question whether a menu holds the game.
// The game port may put its own settings overlay in the place of the PC menu by filling the slots
// before the first frame. For the main thread, which later is the EE thread.
#pragma once

namespace gv2::ui {

inline void (*OverlayTickHook)() = nullptr;
inline bool (*OverlayOpenQuery)() = nullptr;
inline void (*OverlayOpenHook)() = nullptr;

// Once per run of the window's per-frame work: the overlay's tick when there is one.
void PcMenuTick();

// Whether the game gets no input and the mouse is free; asked afresh at every use.
bool SettingsMenuOpen();

}  // namespace gv2::ui
