// What the DMA path counts for the frame statistics. Any thread.
#pragma once

#include <atomic>

#include "base/types.h"

namespace ps2host {

struct DmaCounters {
  std::atomic<u64> vif1_kicks{0};
  std::atomic<u64> words_copied{0};   // For the VIF1 worker.
  std::atomic<u64> guessed_reads{0};  // Of GIF_STAT.
  std::atomic<u64> wrong_guesses{0};
};

inline DmaCounters& GetDmaCounters() {
  static constinit DmaCounters counters;
  return counters;
}

}  // namespace ps2host
