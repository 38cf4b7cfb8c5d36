// VU1 at 0x2E00: kicks the GIF packets at TOP + 0x100 and TOP + 0x105 quadwords, and ends.
//
//   0x2E00  XTOP vi05               0x2E28  IADDIU vi07, vi06, 5
//   0x2E08  IADDIU vi06, vi05, 0x100    0x2E38  XGKICK vi07
//   0x2E18  XGKICK vi06             0x2E48  NOP[E], then one more pair
// and NOPs between. No float work: nothing stalls, nothing is in flight.
#include "runtime/vu/native/natives.h"
#include "runtime/vu/native/protocol.h"

namespace ps2host {

void Native14At2E00(Vu& unit, VuRunState& state, u64 max_pairs) {
  constexpr u32 kStart = 0x2E00;
  constexpr u64 kPairs = 11;
  if (native::Refuses(state, max_pairs, kPairs)) return;
  const u64 cycle = unit.pipeline.cycle;

  unit.SetVi(5, unit.top);
  native::ClearVi00(unit);
  if (native::LeavesAfterEntryPair(unit, state,
                                   {.address = kStart, .issue = cycle, .marks_cold = false})) {
    return;
  }

  unit.SetVi(6, unit.Vi(5) + 0x100);
  unit.XgKick(unit.Vi(6));
  unit.SetVi(7, unit.Vi(6) + 5);
  unit.XgKick(unit.Vi(7));
  native::EndProgram(unit, state, kStart + kPairs * vu::kPairBytes, kPairs, cycle + kPairs);
}

}  // namespace ps2host
