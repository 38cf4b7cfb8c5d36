// Draws that reinterpret memory: a 16-bit view of a depth buffer drawn into a 16-bit view of a
// 32-bit target (a channel shuffle), and depth values written into colour memory. Drawn literally,
// both would address the wrong targets in the wrong layout. GS thread.
#pragma once

#include <span>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

struct PixelRect {
  u32 x0, x1, y0, y1;
};

// True when the sprite was a shuffle and went to the renderer as one.
bool TryShuffle(GpuFrontEndState& fe, const gs::DrawCall& draw);

// Z values as colour in the frame target's own layout, for a flat sprite. False when that cannot
// be done exactly; the pass below then draws them.
bool DrawZAsColourViews(GpuFrontEndState& fe, gpu_frontend::GpuTarget& frame,
                        const ps2gpu::DrawState& state, u32 zpsm,
                        std::span<const ps2gpu::DrawVertex> vertices, u32 column_offset,
                        u32 row_offset);

// The Z values as colours into a colour target at the Z base, in the Z format.
void DrawZAsColourPass(GpuFrontEndState& fe, const ps2gpu::DrawState& state, u32 zpsm,
                       std::span<const ps2gpu::DrawVertex> vertices, u32 column_offset,
                       const PixelRect& rect, u32 rows_needed);

}  // namespace ps2host
