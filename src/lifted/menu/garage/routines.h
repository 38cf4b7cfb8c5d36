// The machine assembly (garage) screen: its opening, its task and the widgets it builds.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"

namespace lifted {

struct TextListParams;
struct GaragePartsPanelWork;
struct GaragePreviewRecord;
struct MenuModelNode;
#include "lifted/menu/garage/routines.def"

}  // namespace lifted
