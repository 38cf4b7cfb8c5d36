// The book of the GPU's targets and depth buffers, by key. Targets are made on first use and never
// move or go away while the registry lives. GS thread.
#pragma once

#include <map>
#include <set>
#include <tuple>

#include "runtime/gpu_frontend/targets/gpu_target.h"

namespace ps2host::gpu_frontend {

class TargetRegistry {
 public:
  GpuTarget* Find(const TargetKey& key);
  // Inserts a new, empty target when the key is missing.
  GpuTarget& Get(const TargetKey& key);
  bool Has(const TargetKey& key) const { return targets_.contains(key); }

  std::map<TargetKey, GpuTarget>& all() { return targets_; }

  // ReloadImage's one-entry memory.
  GpuTarget* remembered = nullptr;
  // The keys whose container has been reported.
  std::set<std::tuple<u32, u32, u32>> reported_containers;

 private:
  std::map<TargetKey, GpuTarget> targets_;
};

}  // namespace ps2host::gpu_frontend
