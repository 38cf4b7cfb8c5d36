/*
 * Wraps three of the game's menu routines, changing an argument or the drawing state and then
 * running the routine itself. It also passes its own overrides, with those of the projection and
 * menu layers, to the registrar, which puts them in force later.
 */
#include "game/widescreen/menu_view.h"

#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/menus.h"
#include "game/widescreen/projection.h"
#include "game/widescreen/registrar.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "runtime/core/function_table.h"

namespace gv2 {
namespace {

using lifted::Context;
namespace reg = lifted::reg;

constexpr u32 kMenuGsRegisterWritePc = lifted::MenuGsRegisterWrite.pc;
constexpr u32 kSubmenu3DGvProjectionPc = lifted::Submenu3DGvProjection.pc;
constexpr u32 kSubmenu3DGvSubmitPc = lifted::Submenu3DGvSubmit.pc;

// The GS addresses of SCISSOR_1 and SCISSOR_2, one for each drawing context.
constexpr u32 kScissor1 = 0x40;
constexpr u32 kScissor2 = 0x41;

void RunGame(Context& ctx, u32 pc) { ps2host::CallTranslatedFunction(ctx, pc); }

}  // namespace

void MenuScissorOverride(Context& ctx) {
  const u32 gs_register = ctx.Word(reg::a0);
  if (gs_register == kScissor1 || gs_register == kScissor2) {
    if (const AspectScale scale = CurrentAspectScale(); scale.active) {
      // The value is changed in a1, before the game's routine takes it from there; writes to other
      // GS registers pass unchanged.
      ctx.gpr[reg::a1] = RemapScissor(ctx.gpr[reg::a1], scale, kAnchorCentre);
    }
  }
  RunGame(ctx, kMenuGsRegisterWritePc);
}

void Submenu3DGvProjectionOverride(Context& ctx) {
  // While the depth is above 0, ViewScreenMatrixOverride scales about the submenu view's own
  // centre.
  const DepthGuard submenu_view(SubmenuViewDepth);
  RunGame(ctx, kSubmenu3DGvProjectionPc);
}

void Submenu3DGvSubmitOverride(Context& ctx) {
  // The machine view's own 2D packets are not anchored.
  const ScopedDrawScope scope(DrawScope{});
  const DepthGuard submenu_view(SubmenuViewDepth);
  RunGame(ctx, kSubmenu3DGvSubmitPc);
}

void ProvideMenuOverrides() {
  static constexpr OverrideAt kViewOverrides[] = {
      {kMenuGsRegisterWritePc, MenuScissorOverride},
      {kSubmenu3DGvProjectionPc, Submenu3DGvProjectionOverride},
      {kSubmenu3DGvSubmitPc, Submenu3DGvSubmitOverride},
  };
  for (const auto overrides :
       {ProjectionOverrides(), std::span<const OverrideAt>(kViewOverrides), MenuOverrides()}) {
    // Each PC needs an entry with a null body in the registrar's table; for another PC the call
    // stores nothing and answers false.
    for (const OverrideAt& entry : overrides) ProvideWidescreenOverride(entry.pc, entry.body);
  }
}

}  // namespace gv2
