// The idle program: NOP ; NOP[E] ; NOP at 0x0. It touches nothing but the run's progress.
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/protocol.h"

namespace ps2host {

void VuProgNop(Vu& unit, VuRunState& state, u64 max_pairs) {
  constexpr u64 kPairs = 3;
  if (native::Refuses(state, max_pairs, kPairs)) return;
  const u64 cycle = unit.pipeline.cycle;
  native::ClearVi00(unit);
  // The program has no flagged entry, so a branch that ends here leaves the next entry warm.
  if (native::LeavesAfterEntryPair(unit, state,
                                   {.address = 0, .issue = cycle, .marks_cold = false}))
    return;
  native::EndProgram(unit, state, kPairs * vu::kPairBytes, kPairs, cycle + kPairs);
}

}  // namespace ps2host
