// What the two list widgets share: bars and marks that glow by adding their colour, and the ramp
// and pulse of a lit one.
#pragma once

#include "lifted/menu/widgets/routines.h"

namespace lifted::menu_widgets {

// Blended, at depth 1, in the glow colour (255, 160, 128) and unlit; selectors A = Cs, B = 0,
// C = As, D = Cd add the colour by its alpha, the other bits of the ALPHA image stay.
void StartGlow(Ptr<MenuSpriteRecord> sprite);

// A lit sprite's alpha ramps up by `ramp` to full strength, then swings between 64 and 128 by
// `pulse`, falling first. The comparisons are strict.
void PulseGlow(Ptr<F32> alpha, Ptr<u8> full_strength, Ptr<u8> rising, F32 ramp, F32 pulse);

}  // namespace lifted::menu_widgets
