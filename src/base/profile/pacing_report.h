// The frame pacing report: how evenly pictures were shown, and what delayed the worst of them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/profile/trace.h"

namespace ps2host {

struct PictureRecord {
  u64 due_ns;
  u64 shown_ns;  // 0 for a dropped picture.
  bool dropped;
};

struct PacingRecords {
  std::vector<u64> blanks;       // When the EE took each blank, ascending.
  std::vector<u64> process_cpu;  // The process's CPU time in ns at each of those.
  std::vector<u64> lost_blanks;
  std::vector<PictureRecord> pictures;
};

// Whole lines. Times are printed relative to `origin_ns`.
std::string PacingReport(const PacingRecords& records, std::span<const TraceSnapshot> traces,
                         u64 origin_ns);

}  // namespace ps2host
