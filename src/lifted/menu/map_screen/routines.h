// Menu screen F, the map of locations, second part: its entry, final and quit routines, the
// approach motion of its view and the lay-outs of its work area.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/map_views/records.h"

namespace lifted {

struct MenuModelEntryA;

#include "lifted/menu/map_screen/routines.def"

}  // namespace lifted
