// The "[frames]" line of --frame-times: what the growth of the runtime's counters says about a
// stretch of frames.
#pragma once

#include <string>

#include "base/types.h"

namespace ps2host {

// The counters at one frame end. All of them only grow.
struct FrameCounters {
  u64 frame = 0;
  u64 time_ns = 0;
  u64 blanks_lost = 0;
  u64 ee_idle_ns = 0;
  u64 worker_busy_us = 0;
  u64 gs_busy_us = 0;
  u64 gpu_busy_us = 0;
  u64 join_wait_us = 0;  // The EE's three waits for the VIF1 worker.
  u64 frame_wait_us = 0;
  u64 room_wait_us = 0;
  u64 guessed_reads = 0;
  u64 wrong_guesses = 0;
  u64 words_copied = 0;
  u64 vif1_kicks = 0;
};

// The display's presents in the same stretch.
struct PresentFigures {
  u64 count = 0;
  double mean_ms = 0;
  double jitter_ms = 0;
  double longest_ms = 0;
};

std::string FrameStatisticsLine(const FrameCounters& before, const FrameCounters& after,
                                const PresentFigures& presents, const std::string& cpu_usage);

}  // namespace ps2host
