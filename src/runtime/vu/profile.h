// PS2HOST_VU_PROFILE: where VU1's time goes, by the code at a run's start and the size of its
// input. Any thread.
#pragma once

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "runtime/vu/isa/micro_code.h"

namespace ps2host {

// The data words of the latest UNPACK to quadword 0, which is where the game puts a run's input.
inline std::atomic<u32> g_unpackWordsAtZero{0};

struct VuProfileEntry {
  u64 nanoseconds = 0;
  u64 runs = 0;
  u64 pairs = 0;
  u64 interpreted_pairs = 0;
  u32 start = 0;
  u32 words = 0;
  u64 code_hash = 0;
};

// One run that is about to start at `address`, without its time and pairs.
VuProfileEntry DescribeVuRun(vu::MicroCode code, u32 address);

class VuProfile {
 public:
  void Add(const VuProfileEntry& run);
  // Logs the entries with the most time; nothing when there are none.
  void Report();

 private:
  std::mutex mutex_;
  std::unordered_map<u64, VuProfileEntry> entries_;
};

// Null while the switch is off, and before frame PS2HOST_VU_PROFILE_FROM.
VuProfile* ActiveVuProfile();

void ReportVuProfile();

}  // namespace ps2host
