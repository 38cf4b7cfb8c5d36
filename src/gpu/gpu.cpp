/*
 * Holds the settings and pipeline counters for the whole process in function-local statics, so
 * they exist from first use whatever order other static objects are made in. The setters write the
 * hook, path and keys without a lock, while the sample count, the enhancements and the device-loss
 * flag are atomic.
 */
#include "gpu/gpu.h"

#include <algorithm>

#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"

namespace ps2gpu {
namespace {

GpuSettings& MutableSettings() {
  static GpuSettings settings;
  return settings;
}

}  // namespace

bool IsPreferredGpu(std::string_view name) {
  const std::string wanted = ps2host::SwitchText("PS2HOST_GPU").value_or("");
  // An empty search text would occur in every name, so an unset or empty switch prefers no
  // adapter.
  return !wanted.empty() && ps2host::ToLower(name).find(ps2host::ToLower(wanted)) != name.npos;
}

std::unique_ptr<Gpu> CreateD3D11Gpu(std::string* error) {
  if (error) *error = "no Direct3D 11 in this build";
  return nullptr;
}

void MarkDeviceLost() {
  // The exchange lets only the call that changes the flag write the log line.
  if (!DeviceLost.exchange(true)) ps2host::Log("[ps2gpu] the GPU's device taken as lost");
}

void ClearDeviceLost() { DeviceLost = false; }

const GpuSettings& GetGpuSettings() { return MutableSettings(); }

void SetGpuThreadHook(std::function<void()> hook) {
  MutableSettings().thread_hook = std::move(hook);
}

void SetGpuCacheDir(std::string path) { MutableSettings().cache_dir = std::move(path); }

void SetExtraPipelineKeys(std::span<const u32> keys) {
  MutableSettings().extra_pipeline_keys.assign(keys.begin(), keys.end());
}

void SetMsaaSamples(u32 samples) { MutableSettings().msaa_samples = std::max(samples, 1u); }

void SetEnhancements(u32 flags) { MutableSettings().enhancements = flags; }

PipelineCounts& GetPipelineCounts() {
  static PipelineCounts counts;
  return counts;
}

bool PipelineProgress(size_t& made, size_t& wanted) {
  wanted = GetPipelineCounts().wanted;
  // Capped, so that wanted 40 and made 42 give 40 and false.
  made = std::min(GetPipelineCounts().made.load(), wanted);
  return made < wanted;
}

}  // namespace ps2gpu
