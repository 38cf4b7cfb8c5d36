// The dialogs that several menu screens share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

#include "lifted/menu/dialogs/routines.def"

}  // namespace lifted
