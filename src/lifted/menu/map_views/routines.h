// Menu screen F, the map of locations, first part: the spot screen's records, loads, queries and
// model views.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/map_views/records.h"

namespace lifted {

#include "lifted/menu/map_views/routines.def"

}  // namespace lifted
