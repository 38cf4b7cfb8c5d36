// Menu screens G, the versus link settings: the link's settings screen G1 and the machine entry
// screen G2.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/link_settings/records.h"

namespace lifted {

#include "lifted/menu/link_settings/routines.def"

}  // namespace lifted
