// The runtime library's data that would come with the disc, for tests that run its routines.
#pragma once

namespace lifted {

// For sines, arc tangents and roots. Also gives errno and the random seed a place.
void PlantMathConstants();

// For the heap, the streams and the number conversions. The heap grows from CurrentBreak.
void PlantLibraryData();

}  // namespace lifted
