// The widescreen layer's overrides, registered in one fixed order at start-up, with the HUD's two
// tables. Main thread, before any guest code runs; the tables are constant.
#pragma once

#include <array>
#include <string_view>

#include "base/types.h"
#include "runtime/core/context.h"

namespace gv2 {

// One of the game's HUD widgets: the routine that draws it, its label, its place on the 4:3 screen
// and its side (0 centre, 1 left, 2 right).
struct HudWidgetRow {
  u32 pc;
  std::string_view label;
  char anchor[3];
  u32 side;
};
extern const std::array<HudWidgetRow, 47> HudWidgetTable;
// The rows from here on are the versus widgets.
inline constexpr size_t kFirstVersusWidget = 34;

// The default sides of the "corners" HUD layout, by anchor key prefix "hud.OWNER.WIDGET.".
struct HudCornerRow {
  std::string_view key_prefix;
  u32 side;
};
extern const std::array<HudCornerRow, 28> HudCornerTable;

// Gives the body of one of the registrar's overrides that another file of the layer holds (the
// projection, scissor and menu overrides). Call it before RegisterWidescreenOverrides; false when
// the PC is none of those overrides. A PC given no body is left to the game's own routine.
bool ProvideWidescreenOverride(u32 pc, lifted::HostFunction body);

// Registers every widescreen override in its order, installs the menu DIRECT rewrite and puts the
// layout settings on the DISPLAY tab. Once, from the game port's install.
void RegisterWidescreenOverrides();

}  // namespace gv2
