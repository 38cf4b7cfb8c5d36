// What the main thread does for the window while the game runs. At each frame's end it calls one of
// the first two functions, and then ends the run if the window is closed.
#pragma once

#include <atomic>

#include "gpu/display/display.h"

namespace ps2host {

// For a frame that the GPU front end presents: events, the window's keys and the text overlay.
// False when the window is closed.
bool WindowFrameWork();

// For a frame that the main thread presents itself: events, the window's keys and the text overlay,
// and the picture.
void PresentFrame();

// Black, for a frame that has no picture of the game's yet, so that the overlay and the settings
// panels show. False when the display could not present it.
bool PresentBlankPicture(ps2gpu::Display& display);

// Shows the loading picture while the GPU's pipelines are made and while `creating` (which may be
// null) says that another thread is still making the renderer.
void FirstStartWait(const std::atomic<bool>* creating);

// For wait loops, so that neither the system nor the freeze watchdog takes a long wait for a hang.
// Any thread may call it; it acts only on the window's.
void KeepWindowResponsive();

}  // namespace ps2host
