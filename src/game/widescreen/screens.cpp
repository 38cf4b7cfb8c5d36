// The HUD drivers, reticles and full screens around the HUD widgets: each opens the scope under
// which the packets of the game's routine are placed.
#include "game/high_fps/reticles.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/overrides.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/markers/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/radar/routines.h"
#include "lifted/hud/versus/routines.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/addresses.h"
#include "lifted/render/objects/routines.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"

namespace gv2 {
namespace {

// Each override runs the game's own routine for its PC while a draw scope, a depth counter or both
// are held open, and the guards close them on return. Overrides nest as the guest routines call
// one another, so an outer one steers an inner one through shared state. VsSplitDepth decides
// which radar place the blips take, the current scope receives the reticle pivot, and the message
// frame and splash depths are read by the texture coordinate overrides.
constexpr u32 kRadarBlips = lifted::HudRadarBlips.pc;
constexpr u32 kVsSplitHud = lifted::HudDrawVsSplit.pc;
constexpr u32 kVsSharedHud = lifted::HudDrawVsShared.pc;
constexpr u32 kReplayHud = lifted::HudDrawReplay.pc;
constexpr u32 kProjectToScreen = lifted::ProjectToScreen.pc;
constexpr u32 kLockOnReticles[] = {lifted::DrawLockReticleType0.pc, lifted::DrawLockReticleType1.pc,
                                   lifted::DrawLockReticleType2.pc};
constexpr u32 kSecondaryLockReticles = lifted::DrawAimDiamond.pc;
constexpr u32 kLockOnSprites = lifted::SendReticleSprite.pc;
constexpr u32 kMessageBoxText = lifted::MessageBoxText.pc;
constexpr u32 kMessageBoxFrame = lifted::MessageBoxFrame.pc;
constexpr u32 kDrawPauseMenu = lifted::DrawPauseMenu.pc;
constexpr u32 kTitleScreen = lifted::TitleScreen.pc;
constexpr u32 kTitleMenu = lifted::TitleMenu.pc;
constexpr u32 kDrawSplashSprite = lifted::DrawSplashSprite.pc;
constexpr u32 kRadarWidget = lifted::HudRadar.pc;
constexpr u32 kVsRadarWidget = lifted::HudVsRadar.pc;

DrawScope RadarScope() {
  // The depth is above 0 only while VsSplitHudOverride is running, so blips drawn inside it take
  // the split radar's place and half width, and others the mission radar's.
  if (VsSplitDepth > 0) {
    return MakeDrawScope(DrawScope::kAnchored, kVsSplitHudOwner, kVsRadarWidget, "TR",
                         DrawScope::kSplitHalfWidth);
  }
  return MakeDrawScope(DrawScope::kAnchored, kMissionHudOwner, kRadarWidget, "TR");
}

// It names no owner or widget; ReticlePivotOverride fills in the pivot while the scope is open.
DrawScope ReticleScope() { return MakeDrawScope(DrawScope::kReticle, 0, 0, "??"); }
DrawScope MessageScope() {
  return MakeDrawScope(DrawScope::kAnchored, kMessageBoxOwner, kMessageBoxFrame, "BC");
}
DrawScope PauseScope() {
  return MakeDrawScope(DrawScope::kAnchored, kPauseMenuOwner, kDrawPauseMenu, "MC");
}

void RunIn(lifted::Context& ctx, const DrawScope& scope, u32 pc) {
  const ScopedDrawScope open(scope);
  ps2host::CallTranslatedFunction(ctx, pc);
}

// One plain function per PC, so it can be passed as a HostFunction with nothing captured.
template <u32 kPc>
void RunGame(lifted::Context& ctx) {
  ps2host::CallTranslatedFunction(ctx, kPc);
}

// At high frame rates the reticle glide may run the routine itself, for the picture's place.
void LockOnReticles(lifted::Context& ctx, lifted::HostFunction routine) {
  // Opened before the easing call, so the routine draws in this scope whichever of the two runs
  // it. A true answer must mean it has already run, or the reticle would be drawn twice.
  const ScopedDrawScope open(ReticleScope());
  if (!EaseLockOnReticles(ctx, routine)) routine(ctx);
}

}  // namespace

void RadarBlipsOverride(lifted::Context& ctx) {
  const DrawScope scope = RadarScope();
  if (HudEditorSkipsDraw(scope.element, false)) return;  // the blink only
  RunIn(ctx, scope, kRadarBlips);
}

// Opens no scope itself; the raised depth is what RadarScope reads when the blips are drawn within
// this call.
void VsSplitHudOverride(lifted::Context& ctx) {
  const DepthGuard split(VsSplitDepth);
  ps2host::CallTranslatedFunction(ctx, kVsSplitHud);
}

void VsSharedHudOverride(lifted::Context& ctx) {
  ps2host::CallTranslatedFunction(ctx, kVsSharedHud);
}

void ReplayHudOverride(lifted::Context& ctx) { ps2host::CallTranslatedFunction(ctx, kReplayHud); }

void ReticlePivotOverride(lifted::Context& ctx) {
  // The registers are read before the call because the guest routine may overwrite them; a1 is the
  // address where it leaves the projected x and y words.
  const u32 ra = ctx.Word(lifted::reg::ra);
  const u32 a0 = ctx.Word(lifted::reg::a0);
  const u32 a1 = ctx.Word(lifted::reg::a1);
  ps2host::CallTranslatedFunction(ctx, kProjectToScreen);
  InterpolateReticleProjection(ra, a0, a1);
  // A reference, so the pivot lands in the scope that is open now and not in a copy.
  DrawScope& scope = CurrentDrawScope();
  if (scope.mode != DrawScope::kReticle || a1 == 0) return;
  const u32 x = ps2host::GuestLoad<u32>(a1);
  const u32 y = ps2host::GuestLoad<u32>(a1 + 4);
  // The words are unsigned, so a negative result also fails here, and the scope keeps the pivot it
  // had.
  if (x > 0xFFFF || y > 0xFFFF) return;
  scope.pivot_valid = 1;
  // Clears the low four bits, rounding down to a multiple of 16: 30007 becomes 30000.
  scope.pivot_x = static_cast<i32>(x & ~0xFu);
  scope.pivot_y = static_cast<i32>(y & ~0xFu);
}

void LockOnReticles0Override(lifted::Context& ctx) {
  LockOnReticles(ctx, RunGame<kLockOnReticles[0]>);
}
void LockOnReticles1Override(lifted::Context& ctx) {
  LockOnReticles(ctx, RunGame<kLockOnReticles[1]>);
}
void LockOnReticles2Override(lifted::Context& ctx) {
  LockOnReticles(ctx, RunGame<kLockOnReticles[2]>);
}

void SecondaryLockReticlesOverride(lifted::Context& ctx) {
  RunIn(ctx, ReticleScope(), kSecondaryLockReticles);
}

void LockOnSpritesOverride(lifted::Context& ctx) {
  // Inside a reticle scope the sprites stay in it, since a fresh scope would not hold the pivot
  // already stored there.
  if (CurrentDrawScope().mode == DrawScope::kReticle) {
    ps2host::CallTranslatedFunction(ctx, kLockOnSprites);
    return;
  }
  RunIn(ctx, ReticleScope(), kLockOnSprites);
}

void MessageBoxTextOverride(lifted::Context& ctx) {
  // Text and frame build the same scope, keyed by the frame's PC, so the two are placed and
  // skipped as one element.
  const DrawScope scope = MessageScope();
  if (HudEditorSkipsDraw(scope.element, true)) return;
  RunIn(ctx, scope, kMessageBoxText);
}

void MessageBoxFrameOverride(lifted::Context& ctx) {
  const DrawScope scope = MessageScope();
  if (HudEditorSkipsDraw(scope.element, true)) return;
  const ScopedDrawScope open(scope);
  // While this is above 0, MessageSpriteStOverride may correct the coordinates of 256-texel
  // sheets.
  const DepthGuard frame(MessageFrameDepth);
  ps2host::CallTranslatedFunction(ctx, kMessageBoxFrame);
}

void PauseMenuOverride(lifted::Context& ctx) {
  const DrawScope scope = PauseScope();
  if (HudEditorSkipsDraw(scope.element, true)) return;
  RunIn(ctx, scope, kDrawPauseMenu);
}

void TitleScreenOverride(lifted::Context& ctx) {
  RunIn(ctx, MakeDrawScope(DrawScope::kAnchored, kTitleScreen, kTitleScreen, "MC"), kTitleScreen);
}

// Shares the title screen's owner but has its own widget and anchor, so it is placed separately.
void TitleMenuOverride(lifted::Context& ctx) {
  RunIn(ctx, MakeDrawScope(DrawScope::kAnchored, kTitleScreen, kTitleMenu, "BC"), kTitleMenu);
}

void SplashScreenOverride(lifted::Context& ctx) {
  const ScopedDrawScope open(
      MakeDrawScope(DrawScope::kAnchored, kDrawSplashSprite, kDrawSplashSprite, "MC"));
  // Makes SpriteNearestStOverride scale the sprite's texture rectangle by 255/256 for the call, so
  // a coordinate of 1.0 becomes 0.99609375.
  const DepthGuard splash(SplashSpriteDepth);
  ps2host::CallTranslatedFunction(ctx, kDrawSplashSprite);
}

}  // namespace gv2
