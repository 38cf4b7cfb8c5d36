// The game's one random sequence. A replay and a linked console stay in step only if every draw is
// made, in the same order.
#include "lifted/library/format/routines.h"
#include "lifted/library/state.h"

namespace lifted {

void RandomSeed::Body(u32 seed) { CurrentReentrancyRecord->random_seed = seed; }

i32 RandomNext::Body() {
  const u32 seed = CurrentReentrancyRecord->random_seed * 1103515245u + 12345u;
  CurrentReentrancyRecord->random_seed = seed;
  return seed & INT32_MAX;
}

}  // namespace lifted
