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

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4CE900, TextRecordBodiesC, u32[kMenuDataClasses]);
GLOBAL(0x4CE940, NamedFileBodies, u32[kMenuDataClasses]);
GLOBAL(0x4CE980, GarageStepBodies, u32[kMenuDataClasses]);

}  // namespace lifted
