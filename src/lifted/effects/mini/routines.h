// The pool of small effects and the emitters.
#pragma once

#include "lifted/effects/mini/records.h"
#include "lifted/kit/kit.h"
#include "lifted/library/math/routines.h"

namespace lifted {

struct ModelPart;
struct ObjectRecord;
struct TaskRecord;

#include "lifted/effects/mini/routines.def"

// A distance from its sum of squares: the FPU's root, and the library's where the FPU gives no
// number, which a sum of squares never makes it do.
inline F32 RootOfSquares(F32 squares) {
  const F32 root = Sqrt(squares);
  const bool no_number = (root.bits & 0x7F800000) == 0x7F800000 && (root.bits & 0x7FFFFF) != 0;
  return no_number ? FloatSquareRoot(squares) : root;
}

// Jump tables of the game's data that this module's routines dispatch through.
GLOBAL(0x4CA270, FogPresetBlocks, u32[6]);        // Entered for each level below 6.
GLOBAL(0x4CA250, PairedMoverStateTable, u32[5]);  // a handler for each state

}  // namespace lifted
