// The options page's case tables as the game's data has them: for the kinds 7 to 13 (the two
// levels, on/off options 1 to 3, the leave item, on/off option 4), the body of each kind in the
// page's set-up, its update and its two draw routines.
#pragma once

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/option_pages/routines.h"

namespace lifted {

inline void PlantOptionsCases() {
  const u32 set_up[] = {0x298B3C, 0x298B60, 0x298BCC, 0x298C60, 0x298CE0, 0x298DD8, 0x298D60};
  const u32 closing[] = {0x298FFC, 0x299014, 0x29902C, 0x299058, 0x299088, 0x2990E0, 0x2990B8};
  const u32 action[] = {0x2992E0, 0x299364, 0x2993FC, 0x2993FC, 0x2993FC, 0x2994B0, 0x2993FC};
  const u32 control[] = {0x2995D0, 0x2995E8, 0x29960C, 0x299690, 0x299718, 0x299820, 0x2997A0};
  const u32 close[] = {0x29995C, 0x299970, 0x29998C, 0x2999C8, 0x299A00, 0x299A60, 0x299A30};
  const u32 draw[] = {0x299C44, 0x299C5C, 0x299C74, 0x299D10, 0x299DB0, 0x299EE8, 0x299E50};
  const u32 corners[] = {0x29A074, 0x29A08C, 0x29A0A4, 0x29A0D0, 0x29A100, 0x29A158, 0x29A130};
  for (i32 k = 0; k < 7; ++k) {
    OptionControlTable[k] = set_up[k];
    OptionsClosingCases[k] = closing[k];
    OptionsActionCases[k] = action[k];
    OptionsControlCases[k] = control[k];
    OptionsCloseStartCases[k] = close[k];
    OptionsDrawCases[k] = draw[k];
    OptionsCornerCases[k] = corners[k];
  }
}

}  // namespace lifted
