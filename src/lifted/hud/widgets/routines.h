// The HUD's sprites and widgets.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

struct HudElementRecord : Record {
  SIZE(0x40);
  FIELD(0x00, enabled, u8);
  FIELD(0x01, flag, u8);        // The element's own switch.
  FIELD(0x10, x, i32);          // 0 to 639
  FIELD(0x14, y, i32);          // 0 to 447
  FIELD(0x20, values, i32[4]);  // each 0 to 255
};
GLOBAL(0x43E820, HudElementTable, HudElementRecord[34]);
inline constexpr i32 kStartBannerElement = 27;
inline constexpr i32 kNoticeElement = 25;  // Under the notice box.

// What the drivers leave for the widgets: the sheet that the player's HUD uses, and where the
// radar is centred.
GLOBAL(0x4D9F20, HudSheetSelector, i32);
GLOBAL(0x4D9F24, HudRadarX, i32);
GLOBAL(0x4D9F28, HudRadarY, i32);

// Each player's radar, filled from a template before its blips are drawn.
struct HudRadarSlot : Record {
  SIZE(0x20);
  FIELD(0x00, value, F32);
  FIELD(0x08, height_scale, F32);  // The height at which a blip takes its full up or down colour.
};
GLOBAL(0x1C14EB0, HudRadarSlots, HudRadarSlot[2]);

// The top-left corner of a HUD piece, in the GS's 12.4 words.
struct HudOrigin : Record {
  SIZE(8);
  FIELD(0x0, x, i32);
  FIELD(0x4, y, i32);
};

// Where a HUD text begins: x in pixels, y in frame lines.
struct HudTextPosition : Record {
  SIZE(8);
  FIELD(0x0, x, i32);
  FIELD(0x4, y, i32);
};
// The HUD's text drawers, one for each glyph style, each drawing in a HUD packet of its own.
using HudTextDrawer = Fn<void(Ptr<FlatColourWords>, Ptr<HudTextPosition>, Ptr<char>)>;
GLOBAL(0x43E6E8, HudTextDrawerTable, HudTextDrawer[7]);

// A player's frame timers, of which the HUD uses the first eight (indicators) or six (alerts).
inline constexpr i32 kTimerSlots = 12;
struct HudPlayerTimers : Record {
  SIZE(24);
  FIELD(0, slots, i16[kTimerSlots]);
};
GLOBAL(0x1C14DE0, IndicatorTimers, HudPlayerTimers[4]);
GLOBAL(0x1C14E40, AlertTimers, HudPlayerTimers[4]);
inline constexpr i32 kIndicators = 8, kAlerts = 6;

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
