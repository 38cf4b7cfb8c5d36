// What the tools attach to a unit of their own to watch or disturb its runs.
#pragma once

#include <unordered_map>
#include <vector>

#include "runtime/vu/native_registry.h"

namespace ps2host {

// Notes an integer register each time that the interpreter reaches `pc`, and on one arrival
// changes one lane of a VF register.
struct VuPerturbProbe {
  void Arrive(Vu& unit);

  u32 pc = 0;
  u64 target = 0;  // the arrival to disturb, counted from 1; 0 for none
  u32 vf = 0;
  u32 lane = 0;
  u32 vi = 0;
  std::vector<u32> vi_values;  // one for each arrival
};

struct VuBlockStats {
  u64 nanoseconds = 0;
  u64 entries = 0;
  u64 pairs = 0;
  u32 program_start = 0;
  u32 pc = 0;
};

struct VuBlockProfile {
  std::unordered_map<NativeBlock, VuBlockStats> blocks;
};

}  // namespace ps2host
