/*
 * Both lookups share one ordered map: Find reports a missing key as null, while Get inserts a
 * target and stamps it with the key's fields.
 */
#include "runtime/gpu_frontend/targets/target_registry.h"

namespace ps2host::gpu_frontend {

GpuTarget* TargetRegistry::Find(const TargetKey& key) {
  const auto found = targets_.find(key);
  return found == targets_.end() ? nullptr : &found->second;
}

GpuTarget& TargetRegistry::Get(const TargetKey& key) {
  const auto [place, inserted] = targets_.try_emplace(key);
  GpuTarget& target = place->second;
  // A target found again keeps its state.
  if (inserted) {
    target.base = key.base;
    target.width = key.width;
    target.format = key.format;
    target.kind = key.kind;
  }
  return target;
}

}  // namespace ps2host::gpu_frontend
