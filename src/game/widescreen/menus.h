// The menus for any aspect ratio: overrides inside the menu code that note, during each menu frame,
// which packet bytes each window, text span and backdrop wrote and whether the machine's 3D view is
// shown, and hand that record to the VIF1 worker at each menu kick. EE thread.
#pragma once

#include <span>

#include "game/widescreen/projection.h"
#include "runtime/core/context.h"

namespace gv2 {

void MenuFrameStartOverride(lifted::Context& ctx);
void MenuVif1Kick1Override(lifted::Context& ctx);
void MenuVif1Kick2Override(lifted::Context& ctx);
void Menu3SliceWindowOverride(lifted::Context& ctx);
void MenuBorderedWindowOverride(lifted::Context& ctx);
void MenuAltWindowOverride(lifted::Context& ctx);
void MenuStringSpanOverride(lifted::Context& ctx);
void MenuBackdropVignetteOverride(lifted::Context& ctx);
void MenuClippedVignetteOverride(lifted::Context& ctx);
void Garage3DGvDetectOverride(lifted::Context& ctx);
void AltMenu3DGvDetectOverride(lifted::Context& ctx);
void VsMenu3DGvDetectOverride(lifted::Context& ctx);

// The overrides above.
std::span<const OverrideAt> MenuOverrides();

}  // namespace gv2
