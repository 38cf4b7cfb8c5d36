// What every native block does at its entry and its ends, so that the native loop, the JIT and the
// interpreter can go on from the state it leaves.
#pragma once

#include <utility>

#include "runtime/vu/vu.h"

namespace ps2host::native {

// The stretch guard: a block that could run past `max_pairs` before its next guard point returns
// at once and changes nothing, and the JIT or the interpreter, which can stop at any pair, go on.
inline bool Refuses(const VuRunState& state, u64 max_pairs, u64 stretch) {
  return state.pairs + stretch > max_pairs;
}

// VI00 reads 0; what a pair wrote there does not last.
[[gnu::always_inline]] inline void ClearVi00(auto& unit) { unit.regs.vi[0] = 0; }

struct EntryPair {
  u32 address;
  u64 issue;                   // the cycle at which it issued
  bool ends = false;           // it carries the E bit
  u32 own_target = kNoBranch;  // where its own branch goes, when it takes one
  bool marks_cold = true;      // false in programs without flagged entries
};

// After the entry pair: when that pair was the last of the program, or the delay pair of a branch
// taken before the block began, completes the state for whoever goes on and returns true.
inline bool LeavesAfterEntryPair(Vu& unit, VuRunState& state, const EntryPair& pair) {
  if (state.end_pending) {
    state.address = unit.Code().Next(pair.address);
    state.ended = true;
  } else if (state.branch_target != kNoBranch) {
    state.address = std::exchange(state.branch_target, pair.own_target);
    state.end_pending = pair.ends;
    if (pair.marks_cold) state.cold_entry = true;
  } else {
    return false;
  }
  ++state.pairs;
  unit.pipeline.cycle = pair.issue + 1;
  return true;
}

// The pair with the E bit and its delay pair have run; the next pair would be at `after`.
inline void EndProgram(Vu& unit, VuRunState& state, u32 after, u64 pairs, u64 cycle) {
  state.address = unit.Code().Wrap(after);
  state.ended = true;
  state.end_pending = true;
  state.pairs += pairs;
  unit.pipeline.cycle = cycle;
}

}  // namespace ps2host::native
