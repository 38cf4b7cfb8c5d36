// The HUD's sprites and widgets.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct HudElementRecord : Record {
  SIZE(0x40);
  FIELD(0x00, enabled, u8);
  FIELD(0x10, x, i32);          // 0 to 639
  FIELD(0x14, y, i32);          // 0 to 447
  FIELD(0x20, values, i32[4]);  // each 0 to 255
};
GLOBAL(0x43E820, HudElementTable, HudElementRecord[34]);
inline constexpr i32 kStartBannerElement = 27;
inline constexpr i32 kNoticeElement = 25;  // Under the notice box.

// The players' HUD colours, chosen by their profiles' colour bytes.
struct HudColourEntry : Record {
  SIZE(0x10);
  FIELD(0x0, r, i32);
  FIELD(0x4, g, i32);
  FIELD(0x8, b, i32);
};
GLOBAL(0x43E7A0, HudColourTable, HudColourEntry[8]);

#include "lifted/hud/widgets/routines.def"

}  // namespace lifted
