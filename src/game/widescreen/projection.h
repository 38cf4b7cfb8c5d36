// The game's 3D pictures for any aspect ratio: overrides of the routines that build its projections
// and of the frame flip, which keep the matrices in step with the picture's shape. They note what
// the game asked for, so that a later change of the shape can be applied without a new build.
// EE thread.
#pragma once

#include <span>

#include "base/types.h"
#include "runtime/core/context.h"

namespace gv2 {

// The VU0 view-screen matrix routine (a0 the matrix, f12 to f16 its distance, scales and centre).
void ViewScreenMatrixOverride(lifted::Context& ctx);
// The menu's own 3D projection, with the same arguments.
void Menu3DProjectionOverride(lifted::Context& ctx);
// The script command that sets a cutscene's field of view (the float at a0 + 8).
void CutsceneFovOverride(lifted::Context& ctx);
void FlipFrameOverride(lifted::Context& ctx);

// An override of this layer and the guest PC it belongs at.
struct OverrideAt {
  u32 pc;
  lifted::HostFunction body;
};
// The four above.
std::span<const OverrideAt> ProjectionOverrides();

}  // namespace gv2
