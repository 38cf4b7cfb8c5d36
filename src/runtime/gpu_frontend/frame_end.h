// The frame end in mode 2: the renderer submits the frame, the internal resolution follows the
// settings, and the frame buffer that the game displays is shown on the window, paced to the
// frame's time. A finished frame waits to be shown until the game draws into another buffer.
// GS consumer thread, except ReadShownPicture (any thread, through the renderer).
#pragma once

#include <optional>
#include <vector>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

void GpuFrameDone(u64 frame);
void GpuFrameDone(GpuFrontEndState& fe, u64 frame);

// The renderer's part of a frame end, without showing the frame or following the settings: what a
// replay of captured GS input needs.
void EndRendererFrame(GpuFrontEndState& fe, u64 frame);

// Shows the waiting frame, if there is one.
void ShowPendingFrame(GpuFrontEndState& fe);

// Records the GS input of each frame from now on, and shows a picture between each two frames.
void StartPicturesBetween(GpuFrontEndState& fe);

// Changes the renderer's scale; every target is filled again from memory at its next use.
void SetInternalResolution(GpuFrontEndState& fe, u32 factor);

// The factor that the settings ask for.
u32 WantedInternalResolution();

bool ReadShownPicture(std::vector<u32>& pixels, u32& width, u32& height);

}  // namespace ps2host
