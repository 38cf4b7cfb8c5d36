// Menu screen D's colour editing: the colour ramp palettes and their GS upload, the colour list
// screen's set-up, the colour editor's widgets and model views, its exit and its dialogs' answers.
// All of it runs on the EE thread inside the menu frame.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ColourRamp;
struct MenuListParams;
struct MenuModelNode;
struct SwatchMarkerBlock;

#include "lifted/menu/colour_list/routines.def"

}  // namespace lifted
