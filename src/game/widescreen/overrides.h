// The widescreen layer's 2D overrides: each takes the guest context at the overridden PC and runs
// the game's routine there, with the scope, counters or data that make it fit the picture. EE
// thread only.
#pragma once

#include <span>

#include "base/types.h"
#include "runtime/core/context.h"

namespace gv2 {

// The packets on their way to the GS.
void KickGifScratchpadPacketOverride(lifted::Context& ctx);
void MenuGifPath3Override(lifted::Context& ctx);
void Submenu2DGifPath3Override(lifted::Context& ctx);

// One per HUD widget, in the order of HudWidgetTable.
std::span<const lifted::HostFunction> HudSlotOverrides();

// The HUD drivers, reticles and screens around the widgets.
void RadarBlipsOverride(lifted::Context& ctx);
void VsSplitHudOverride(lifted::Context& ctx);
void VsSharedHudOverride(lifted::Context& ctx);
void ReplayHudOverride(lifted::Context& ctx);
void ReticlePivotOverride(lifted::Context& ctx);
void LockOnReticles0Override(lifted::Context& ctx);
void LockOnReticles1Override(lifted::Context& ctx);
void LockOnReticles2Override(lifted::Context& ctx);
void SecondaryLockReticlesOverride(lifted::Context& ctx);
void LockOnSpritesOverride(lifted::Context& ctx);
void MessageBoxTextOverride(lifted::Context& ctx);
void MessageBoxFrameOverride(lifted::Context& ctx);
void PauseMenuOverride(lifted::Context& ctx);
void TitleScreenOverride(lifted::Context& ctx);
void TitleMenuOverride(lifted::Context& ctx);
void SplashScreenOverride(lifted::Context& ctx);

// Movies at 4:3, and the texture coordinates of the game's 2D art.
void MoviePillarboxOverride(lifted::Context& ctx);
void SpriteNearestStOverride(lifted::Context& ctx);
void UiQuadStOverride(lifted::Context& ctx);
void MessageSpriteStOverride(lifted::Context& ctx);
void HudSpriteStOverride(lifted::Context& ctx);
void HudSetTextureOverride(lifted::Context& ctx);
void HudGlyphStOverride(lifted::Context& ctx);
void HudScaledSpriteStOverride(lifted::Context& ctx);
void MenuHeaderTextOverride(lifted::Context& ctx);
void MenuGlyphDecodeOverride(lifted::Context& ctx);

// Scales the four texture coordinates at `p` when each is between 0 and 1.01; false, writing
// nothing, when p is 0 or any is not.
bool ScaleTexRect(u32 p, float s_factor, float t_factor);
// Takes 255/256 of each normalised ST float of the sprite appended at `p`.
void FixGlyphSpriteSt(u32 p);

}  // namespace gv2
