// For tests that run the game's sines, arc tangents and roots.
#pragma once

namespace lifted {

// Plants the mathematical constants that would come with the disc, and a place for errno.
void PlantMathConstants();

}  // namespace lifted
