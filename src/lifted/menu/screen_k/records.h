// Menu screen K's work records, which the layout of work area slot 15 places.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x4DA248, MenuScreenKWork, Ptr<void>);     // 4048 bytes
GLOBAL(0x4DA24C, MenuScreenK2Work, Ptr<void>);    // 848 bytes
GLOBAL(0x4DA250, ScreenKConfirmWork, Ptr<void>);  // 1216 bytes, the confirmation page's

}  // namespace lifted
