// The menus' scissor and the submenu's 3D machine view for any aspect ratio, and the hand-over of
// this layer's projection and menu overrides to the widescreen registrar. EE thread.
#pragma once

#include "runtime/core/context.h"

namespace gv2 {

// A SCISSOR that the menu writes to the GS narrows about the centre with the picture.
void MenuScissorOverride(lifted::Context& ctx);
// While the submenu builds and submits its machine view, the view keeps its own centre and its
// own 2D packets stay as drawn.
void Submenu3DGvProjectionOverride(lifted::Context& ctx);
void Submenu3DGvSubmitOverride(lifted::Context& ctx);

// Gives the registrar the bodies of the projection, scissor, submenu and menu capture overrides.
// Before RegisterWidescreenOverrides.
void ProvideMenuOverrides();

}  // namespace gv2
