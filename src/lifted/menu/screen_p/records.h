// Menu screen P's words.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x4D9A70, ScreenPWorkPointer, Ptr<void>);

}  // namespace lifted
