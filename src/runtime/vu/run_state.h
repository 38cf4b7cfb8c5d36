// Where a VU run stands. The native blocks, the JIT and the interpreter all work on this record,
// so that any of them can go on where another has stopped.
#pragma once

#include "base/types.h"

namespace ps2host {

inline constexpr u32 kNoBranch = 0xFFFFFFFF;

struct VuRunState {
  u32 address = 0;                // of the next pair
  u32 branch_target = kNoBranch;  // otherwise the next pair is a delay slot, and then this follows
  bool end_pending = false;       // the previous pair had the E bit, so the next is the last
  u64 pairs = 0;
  bool ended = false;
  // The next native block is entered cold: at a flagged entry, its second set runs.
  bool cold_entry = false;
  bool declined = false;  // no native blocks until the interpreter next offers a branch target

  bool CanRun(u64 max_pairs) const { return !ended && pairs < max_pairs; }
};

}  // namespace ps2host
