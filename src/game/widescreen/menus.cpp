/*
 * Wraps the menu's frame start, its two VIF1 kicks and the drawing routines between them. The
 * frame start empties the EE-side capture, each drawing override runs the game's routine and adds
 * a packet range or sets the 3D view flag, and each kick publishes what has gathered so far. The
 * placing itself is done later, from the published copy.
 */
#include "game/widescreen/menus.h"

#include <algorithm>
#include <utility>

#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/menu_capture.h"
#include "game/widescreen/projection.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"

namespace gv2 {
namespace {

using ps2host::ReadGuestFloat;
using ps2host::ReadGuestWord;

using lifted::Context;
namespace reg = lifted::reg;

constexpr u32 kMenuFrameStartPc = lifted::MenuFrameStart.pc;
constexpr u32 kMenuVif1Kick1Pc = lifted::MenuVif1Kick1.pc;
constexpr u32 kMenuVif1Kick2Pc = lifted::MenuVif1Kick2.pc;
constexpr u32 kMenu3SliceWindowPc = lifted::Menu3SliceWindow.pc;
constexpr u32 kMenuBorderedWindowPc = lifted::MenuBorderedWindow.pc;
constexpr u32 kMenuAltWindowPc = lifted::MenuAltWindow.pc;
constexpr u32 kMenuStringSpanGroupingPc = lifted::MenuStringSpanGrouping.pc;
constexpr u32 kMenuBackdropVignettePc = lifted::MenuBackdropVignette.pc;
constexpr u32 kMenuClippedBackdropVignettePc = lifted::MenuClippedBackdropVignette.pc;
constexpr u32 kGarageMachineViewPc = lifted::GaragePreviewDrawMachine.pc;
constexpr u32 kAltMenuMachineViewPc = lifted::DrawScreenModelBodyTree.pc;
constexpr u32 kVsMenuMachineViewPc = lifted::DrawModelViewBodyTree.pc;

// Where a laid-out string's other end is left.
constexpr u32 kSpanOtherEnd = 0x01CD19E0;

void RunGame(Context& ctx, u32 pc) { ps2host::CallTranslatedFunction(ctx, pc); }

// A backdrop stays exactly as drawn.
void KeepAsDrawn(Context& ctx, u32 pc) {
  // The range is recorded with no kind or edges given, so those fields keep their defaults. A
  // routine that wrote nothing leaves no range.
  const auto [begin, end] = RunAndMeasureMenuPacket(ctx, pc);
  if (end > begin) {
    EeMenuFrameCapture().ranges.push_back({.begin = begin, .end = end});
  }
}

// The flag holds for the whole menu frame, not for one range, and goes to the worker with the next
// kick.
void NoteMachineView(Context& ctx, u32 pc) {
  EeMenuFrameCapture().menu_3d_view = 1;
  RunGame(ctx, pc);
}

}  // namespace

// The reset must come before the game's routine, or ranges from the last frame would be published
// with this one's. A layout change that follows the reset still arrives, since each publish reads
// the layout again.
void MenuFrameStartOverride(Context& ctx) {
  ResetMenuFrameCaptures();
  WidescreenFrameSync();
  RunGame(ctx, kMenuFrameStartPc);
}

// The publish must come first: its job has to stand in the VIF1 queue ahead of the data that this
// kick sends.
void MenuVif1Kick1Override(Context& ctx) {
  PublishMenuFrameToVif();
  RunGame(ctx, kMenuVif1Kick1Pc);
}

void MenuVif1Kick2Override(Context& ctx) {
  PublishMenuFrameToVif();
  RunGame(ctx, kMenuVif1Kick2Pc);
}

// The three window routines differ only in their PC; each takes the window in a0, which
// SnapshotMenuWindow uses to find the record.
void Menu3SliceWindowOverride(Context& ctx) { SnapshotMenuWindow(ctx, kMenu3SliceWindowPc); }
void MenuBorderedWindowOverride(Context& ctx) { SnapshotMenuWindow(ctx, kMenuBorderedWindowPc); }
void MenuAltWindowOverride(Context& ctx) { SnapshotMenuWindow(ctx, kMenuAltWindowPc); }

void MenuStringSpanOverride(Context& ctx) {
  const u32 span = ctx.Word(reg::a0);
  // One end of the string is read before the game's routine runs, as the routine may change a0 or
  // the span. A null span is not read, but the routine still runs.
  const float x_a = span != 0 ? ReadGuestFloat(span) : 0.0f;
  const auto [begin, end] = RunAndMeasureMenuPacket(ctx, kMenuStringSpanGroupingPc);
  if (end <= begin || span == 0) return;
  // Read only after the routine has laid the string out; before that, the word may belong to an
  // earlier string.
  const float x_b = ReadGuestFloat(kSpanOtherEnd);
  // The two ends can come in either order: with x_a 400 and x_b 250, x_min is 250 and x_max 400.
  EeMenuFrameCapture().ranges.push_back({.begin = begin,
                                         .end = end,
                                         .kind = PacketRange::kByPosition,
                                         .x_min = std::min(x_a, x_b),
                                         .x_max = std::max(x_a, x_b)});
}

void MenuBackdropVignetteOverride(Context& ctx) { KeepAsDrawn(ctx, kMenuBackdropVignettePc); }
void MenuClippedVignetteOverride(Context& ctx) { KeepAsDrawn(ctx, kMenuClippedBackdropVignettePc); }

// Three routines draw a machine in different menus; any one of them marks the frame as showing a
// 3D view.
void Garage3DGvDetectOverride(Context& ctx) { NoteMachineView(ctx, kGarageMachineViewPc); }
void AltMenu3DGvDetectOverride(Context& ctx) { NoteMachineView(ctx, kAltMenuMachineViewPc); }
void VsMenu3DGvDetectOverride(Context& ctx) { NoteMachineView(ctx, kVsMenuMachineViewPc); }

// The array is static, so the span stays valid after the return. A row added here also needs an
// entry with a null body in the registrar's table.
std::span<const OverrideAt> MenuOverrides() {
  static constexpr OverrideAt kOverrides[] = {
      {kMenuFrameStartPc, MenuFrameStartOverride},
      {kMenuVif1Kick1Pc, MenuVif1Kick1Override},
      {kMenuVif1Kick2Pc, MenuVif1Kick2Override},
      {kMenu3SliceWindowPc, Menu3SliceWindowOverride},
      {kMenuBorderedWindowPc, MenuBorderedWindowOverride},
      {kMenuAltWindowPc, MenuAltWindowOverride},
      {kMenuStringSpanGroupingPc, MenuStringSpanOverride},
      {kMenuBackdropVignettePc, MenuBackdropVignetteOverride},
      {kMenuClippedBackdropVignettePc, MenuClippedVignetteOverride},
      {kGarageMachineViewPc, Garage3DGvDetectOverride},
      {kAltMenuMachineViewPc, AltMenu3DGvDetectOverride},
      {kVsMenuMachineViewPc, VsMenu3DGvDetectOverride},
  };
  return kOverrides;
}

}  // namespace gv2
