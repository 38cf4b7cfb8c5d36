// Menu screens G.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/link_settings/records.h"

namespace lifted {

#include "lifted/menu/link_settings/routines.def"

}  // namespace lifted
