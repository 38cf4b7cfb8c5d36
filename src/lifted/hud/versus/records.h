// The words of the versus split screen's HUD: where its sprites lie and what its gauges count.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

// Where the versus AP readout's marker lies in HUD texture 0.
GLOBAL(0x4D6D20, ApMarkerTexCoords, TexCoordPair);
// The heat that fills the versus heat gauge.
GLOBAL(0x4D6D30, VsHeatGaugeFull, F32);
// Where the area lamp's search for the nearest side begins.
GLOBAL(0x4D6D34, AreaWarnDistanceStart, F32);

// Added to each player's share before it is shown.
GLOBAL(0x4D6D38, VsShareOffset, F32);

}  // namespace lifted
