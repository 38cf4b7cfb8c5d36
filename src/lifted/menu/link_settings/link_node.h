// The versus link's node number, through its second copy of the routine.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

i32 ScreenG1LinkNode();

}  // namespace lifted
