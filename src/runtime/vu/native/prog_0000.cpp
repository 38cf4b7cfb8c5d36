// VU1 at 0x0: the strip program's end pairs, NOP[E] at 0x4A0 and its delay pair NOP at 0x4A8.
// The program at 0x0 and its second start at 0x4B0 both end here. The two pairs read and write no
// register and set no flag, so one native serves every set of both starts.
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/protocol.h"

namespace ps2host {

void Vu1Prog0000End(Vu& unit, VuRunState& state, u64 max_pairs) {
  constexpr u32 kEnd = 0x4A0;
  constexpr u64 kPairs = 2;
  if (native::Refuses(state, max_pairs, kPairs)) return;
  const u64 cycle = unit.pipeline.cycle;
  native::ClearVi00(unit);
  // The program has flagged entries, so a branch that ends here leaves its target cold.
  if (native::LeavesAfterEntryPair(unit, state, {.address = kEnd, .issue = cycle, .ends = true}))
    return;
  native::EndProgram(unit, state, kEnd + kPairs * vu::kPairBytes, kPairs, cycle + kPairs);
}

}  // namespace ps2host
