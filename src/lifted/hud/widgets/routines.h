// The HUD's sprites and widgets.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct HudElementRecord : Record {
  SIZE(0x40);
};
GLOBAL(0x43E820, HudElementTable, HudElementRecord[34]);
inline constexpr i32 kStartBannerElement = 27;

#include "lifted/hud/widgets/routines.def"

}  // namespace lifted
