// The screen routines that several menu screens share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MenuModelNode;
struct PlayerDataRecord;
struct ScreenModelWork;
struct SlidePanelDesc;

#include "lifted/menu/machine_models/routines.def"

}  // namespace lifted
