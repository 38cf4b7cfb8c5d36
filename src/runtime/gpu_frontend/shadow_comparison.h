// Beside the software GS: each frame, every frame buffer the GPU drew is held against the software
// GS's pixels, and the share of pixels that agree is logged. GS consumer thread, with the GS idle.
#pragma once

#include <string>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// Records a draw into a frame buffer beside the software GS; the ends are exclusive.
void NoteShadowFrameDrawn(GpuFrontEndState& fe, u32 fbp, u32 fbw, u32 psm, u32 x1, u32 y1);

// Compares this frame's frame buffers and forgets them. A folder that is not empty gets the GPU's
// and the software GS's pictures of each, this frame only. Returns the frame's line, empty when no
// pixel was compared.
std::string CompareShadowFrame(GpuFrontEndState& fe, u64 frame, const std::string& folder);

// Whether a GPU pixel and a software GS pixel, both RGBA words, agree in this format.
bool ShadowPixelsAgree(u32 gpu, u32 software, u32 psm);

}  // namespace ps2host
