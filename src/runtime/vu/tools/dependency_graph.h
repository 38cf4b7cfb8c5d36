// Which earlier runs of a run file each run needs. Memory reads are traced; registers are found by
// giving each a random value and seeing whether the run's results change.
#pragma once

#include "runtime/vu/tools/counts.h"
#include "runtime/vu/tools/run_file.h"

namespace ps2host {

struct VuDependencyGraph {
  struct Edge {
    size_t writer;
    // What was read could have been told from the program's earlier starts.
    bool predicted;
    std::string reasons;  // "VF01+memory"
  };
  struct Run {
    u32 start;
    u64 pairs;
    std::vector<Edge> edges;  // by ascending writer
  };

  std::vector<Run> runs;
  Counts<std::string> edges_by_reason;
  Counts<std::string> predicted_by_reason;
  Counts<std::string> changed_between_runs;  // by register
  u64 edges_to_previous = 0;
  u64 replays_at_limit = 0;
};

struct VuDependencyOptions {
  bool trace = false;
  bool compare_mac_and_status = false;
};

VuDependencyGraph FindVuDependencies(std::span<const VuRunRecord> runs,
                                     VuDependencyOptions options);

}  // namespace ps2host
