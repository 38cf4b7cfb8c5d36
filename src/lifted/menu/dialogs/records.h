// The work records of the shared dialogs.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x4DA0E0, ModelViewWorkPointer, Ptr<void>);
GLOBAL(0x4DA0EC, ChoiceCursorPointer, Ptr<void>);

}  // namespace lifted
