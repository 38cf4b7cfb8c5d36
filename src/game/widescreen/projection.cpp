/*
 * Changes the arguments of the game's projection routines so that the matrices they build fit the
 * picture's shape. Each override reads the game's own distance, scales and centre, notes them in a
 * capture for the main or the menu matrix, scales the argument registers and then runs the game's
 * routine. The cutscene override works the other way round: the game writes first and the scales
 * are applied afterwards. The frame flip runs the widescreen sync.
 */
#include "game/widescreen/projection.h"

#include <bit>
#include <cmath>

#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "lifted/flow/match/routines.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/item_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/camera.h"
#include "lifted/script/mission/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/debug/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"

namespace gv2 {
namespace {

using lifted::Context;
namespace reg = lifted::reg;

constexpr u32 kViewScreenMatrixPc = lifted::BuildViewScreenMatrix.pc;
constexpr u32 kMenu3DProjectionPc = lifted::Menu3DProjection.pc;
constexpr u32 kSetCutsceneFovPc = lifted::SetCutsceneFov.pc;
constexpr u32 kFlipFramePc = lifted::FlipFrame.pc;

// Where the view-screen routine builds: the game's main matrix, and two that are never changed.
constexpr u32 kMainMatrix = lifted::AddressOf(lifted::ProjectionMatrix);
// Builds into these go to the game's routine with their arguments as they came, and are not
// captured.
constexpr u32 kUntouchedMatrices[] = {lifted::AddressOf(lifted::FlippedViewScreenMatrix),
                                      0x01C1B4B0};
constexpr u32 kMenuMatrix = lifted::AddressOf(lifted::MenuProjectionMatrix);

// The float argument registers: screen distance, X and Y scale, centre X and Y.
constexpr int kScrz = 12, kAx = 13, kAy = 14, kCx = 15, kCy = 16;

// The middle of the picture in GS coordinates, on both axes.
constexpr float kCentre = 2048.0f;
// The submenu's machine view is centred here.
constexpr float kSubmenuCentreX = 1856.0f;
constexpr float kSubmenuCentreY = 2096.0f;

struct GuestRange {
  u32 start;
  u32 bytes;
  // The subtraction is unsigned, so one comparison tests both ends. With start 100 and 50 bytes,
  // 149 is inside and 150 is not, and 99 wraps round to 0xFFFFFFFF and is outside too.
  bool Holds(u32 pc) const { return pc - start < bytes; }
};
// The machine view's callers of the menu projection, and the one whose view stays centred.
constexpr GuestRange kMachineViewCallers[] = {{lifted::DrawMachineModelView.pc, 616},
                                              {lifted::DrawGaragePreview.pc, 816},
                                              {lifted::DrawItemModelView.pc, 700}};
constexpr GuestRange kNearViewCaller = {lifted::MenuModelViewDraw.pc, 740};

// The FPU registers are kept as raw bits, so a float goes in and out by bit_cast; a plain
// conversion would change the number.
float Float(const Context& ctx, int r) { return std::bit_cast<float>(ctx.fpr[r]); }
void SetFloat(Context& ctx, int r, float value) { ctx.fpr[r] = std::bit_cast<u32>(value); }

// A centre away from the screen's middle keeps its place relative to the picture.
float Recentred(float c, float scale) { return kCentre + (c - kCentre) * scale; }
// The half-unit tolerance keeps rounding from counting as a shift: 2048.4 is still centred.
bool OffCentre(float c) { return std::fabs(c - kCentre) > 0.5f; }

}  // namespace

void ViewScreenMatrixOverride(Context& ctx) {
  const u32 matrix = ctx.Word(reg::a0);
  for (const u32 untouched : kUntouchedMatrices) {
    if (matrix == untouched) return ps2host::CallTranslatedFunction(ctx, kViewScreenMatrixPc);
  }
  // All five are read before any register is changed, so that the capture holds what the game
  // asked for and not the scaled values.
  const float scrz = Float(ctx, kScrz), ax = Float(ctx, kAx), ay = Float(ctx, kAy);
  const float cx = Float(ctx, kCx), cy = Float(ctx, kCy);
  const AspectScale scale = CurrentAspectScale();
  if (matrix == kMainMatrix) {
    // Noted even while no scale is active, so that a later change of shape has its base. The base
    // is distance times scale: 512 and 1.5 give 768.
    GetProjectionCapture() = {.captured = true,
                              .base_x = scrz * ax,
                              .base_y = scrz * ay,
                              .applied_x = scale.x_scale,
                              .applied_y = scale.y_scale};
  }
  if (scale.active) {
    SetFloat(ctx, kAx, ax * scale.x_scale);
    SetFloat(ctx, kAy, ay * scale.y_scale);
    if (SubmenuViewDepth > 0) {
      // Scaled about the submenu view's centre instead of the screen's: with a factor of 0.75, a
      // centre of 2048 becomes 1856 + 192 * 0.75 = 2000.
      SetFloat(ctx, kCx, kSubmenuCentreX + (cx - kSubmenuCentreX) * scale.x_scale);
      SetFloat(ctx, kCy, kSubmenuCentreY + (cy - kSubmenuCentreY) * scale.y_scale);
    } else if (matrix != kMainMatrix) {
      // The main matrix keeps its centre as given. For the others, 1888 at a factor of 0.75
      // becomes 2048 - 160 * 0.75 = 1928.
      if (OffCentre(cx)) SetFloat(ctx, kCx, Recentred(cx, scale.x_scale));
      if (OffCentre(cy)) SetFloat(ctx, kCy, Recentred(cy, scale.y_scale));
    }
  }
  ps2host::CallTranslatedFunction(ctx, kViewScreenMatrixPc);
}

void Menu3DProjectionOverride(Context& ctx) {
  // The return address tells which routine asked for the projection, since the arguments do not
  // say it. It must be read before the game's routine runs.
  const u32 ra = ctx.Word(reg::ra);
  for (const GuestRange& caller : kMachineViewCallers) {
    if (caller.Holds(ra)) EeMenuFrameCapture().menu_3d_view = 1;
  }
  // A view from this caller scales about the middle; the others are anchored by the edge, so the
  // flag is passed on inverted.
  const bool near = kNearViewCaller.Holds(ra);
  const u32 matrix = ctx.Word(reg::a0);
  const float scrz = Float(ctx, kScrz), ax = Float(ctx, kAx), ay = Float(ctx, kAy);
  const float cx = Float(ctx, kCx), cy = Float(ctx, kCy);
  const AspectScale scale = CurrentAspectScale();
  const bool extended = MenuLayoutExtended();
  // Only the menu's main matrix is captured, but the scaling below applies to whichever matrix is
  // built.
  if (matrix == kMenuMatrix) {
    GetMenuProjectionCapture() = {.captured = true,
                                  .base_x = scrz * ax,
                                  .base_y = scrz * ay,
                                  .centre_x = cx,
                                  .centre_y = cy,
                                  .edge_anchor = !near,
                                  .applied_x = scale.x_scale,
                                  .applied_y = scale.y_scale,
                                  .applied_extended = extended};
  }
  if (scale.active) {
    const float sx = scale.x_scale;
    SetFloat(ctx, kAx, ax * sx);
    SetFloat(ctx, kAy, ay * scale.y_scale);
    // X depends on the anchoring and on the extended layout, so it has its own rule; Y is simply
    // scaled about the middle.
    if (OffCentre(cx)) SetFloat(ctx, kCx, MenuCentreX(cx, sx, !near, extended));
    if (OffCentre(cy)) SetFloat(ctx, kCy, Recentred(cy, scale.y_scale));
  }
  ps2host::CallTranslatedFunction(ctx, kMenu3DProjectionPc);
}

void CutsceneFovOverride(Context& ctx) {
  const u32 arguments = ctx.Word(reg::a0);
  // Taken before the game's routine runs, which may change a0 or the arguments.
  const float fov =
      std::bit_cast<float>(static_cast<u32>(ps2host::GetBus().Read(arguments + 8, 4)));
  // The game must write its projection first, or it would overwrite the scales applied below.
  ps2host::CallTranslatedFunction(ctx, kSetCutsceneFovPc);
  // The vertical base is half the horizontal one: a value of 600 gives 600 and 300.
  GetProjectionCapture() = {.captured = true, .base_x = fov, .base_y = fov * 0.5f};
  // The factors recorded are 1, so an active scale is written at once.
  const AspectScale scale = CurrentAspectScale();
  ReapplyProjectionScales(scale.x_scale, scale.y_scale);
}

// The sync comes before the flip, so it is done when the game goes on to its next frame. Menu
// frames call the same sync from MenuFrameStartOverride.
void FlipFrameOverride(Context& ctx) {
  WidescreenFrameSync();
  ps2host::CallTranslatedFunction(ctx, kFlipFramePc);
}

// These PCs are the first four entries of the registrar's table, which are registered ahead of the
// HUD slots.
std::span<const OverrideAt> ProjectionOverrides() {
  static constexpr OverrideAt kOverrides[] = {
      {kViewScreenMatrixPc, ViewScreenMatrixOverride},
      {kMenu3DProjectionPc, Menu3DProjectionOverride},
      {kSetCutsceneFovPc, CutsceneFovOverride},
      {kFlipFramePc, FlipFrameOverride},
  };
  return kOverrides;
}

}  // namespace gv2
