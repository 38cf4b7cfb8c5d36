// The list screens' overlays and the shop's callbacks, the modal submenus, and the helpers and
// composite elements of the 2D element screens.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

struct ProfileValueReadoutRecord;
struct CaptionLineRecord;
struct CaptionValueReadoutRecord;
struct StatCompareMarksRecord;
struct GlowCursorElement;
struct GaugeBarElement;
struct CornerFrameElement;
struct GridCellElement;
struct CellDisplayElement;
struct LabelledWindowElement;
struct PaletteColorPanel;
struct Menu2DBoxRect;
struct CellTable;
struct Menu2DHeaderTextElement;

#include "lifted/menu/list_overlays/routines.def"

}  // namespace lifted
