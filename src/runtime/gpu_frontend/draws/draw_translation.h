// Turns the GS model's draws into renderer draws: the primitive into triangles, the registers into
// a `ps2gpu::DrawState`, the frame, depth and texture into GPU targets and textures. GS thread.
#pragma once

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// `rows_hint` is 0 for a single draw; a run passes its bottom row, so that the frame target is
// fetched once for all of the run.
void TranslateDraw(GpuFrontEndState& fe, const gs::DrawCall& draw, u32 rows_hint);

// A finished frame waits to be shown while the game draws into the buffer it displays; a draw into
// another buffer shows it first.
void ShowFrameBeforeOtherDrawing(GpuFrontEndState& fe, u32 fbp);

// Whether a buffer of this format is drawn as a frame: the colour formats and the Z formats.
bool IsFrameFormat(u32 psm);

// Modes 0 and 1: whether a frame drawn since the last texture upload lies over these blocks.
bool OverlapsDrawnFrame(const GpuFrontEndState& fe, u32 first_block, u32 blocks);

// The Z values that the depth format keeps: all ones for 32-bit Z.
u32 DepthMaximum(u32 zpsm);

}  // namespace ps2host
