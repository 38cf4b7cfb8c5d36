// The first part of menu screen F: the spot screen's records, loads, queries and model views.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/screen_f1/records.h"

namespace lifted {

#include "lifted/menu/screen_f1/routines.def"

}  // namespace lifted
