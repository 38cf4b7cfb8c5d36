// The machine model views that several menu screens share, and their other shared screen
// routines: the slide-in panels, the corner sprite, the shared loader and the work-area set-ups.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MenuModelNode;
struct PlayerDataRecord;
struct ScreenModelWork;
struct SlidePanelDesc;

#include "lifted/menu/machine_models/routines.def"

}  // namespace lifted
