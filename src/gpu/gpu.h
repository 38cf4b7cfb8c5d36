// The device that a GS renderer draws with, and what the rest of the system shares with the GPU
// side without knowing its API: device loss, the renderer's settings and the pipeline progress.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace ps2gpu {

enum class GpuKind : i32 { kVulkan, kD3D11 };

class Gpu {
 public:
  virtual ~Gpu() = default;

  virtual std::string Name() const = 0;
  virtual GpuKind Kind() const = 0;
};

// Whether PS2HOST_GPU, the player's choice of adapter, occurs in this name in any letter case.
bool IsPreferredGpu(std::string_view name);

// Direct3D 11 only presents, so this always fails and says so in `error` (which may be null).
std::unique_ptr<Gpu> CreateD3D11Gpu(std::string* error);

// Device loss; any thread. Once it is set, waits return at once and nothing is submitted, until
// whoever makes a new device clears it.
inline std::atomic<bool> DeviceLost{false};

inline bool IsDeviceLost() { return DeviceLost.load(); }
void MarkDeviceLost();
void ClearDeviceLost();

// What the front end hands over before it makes a renderer. Only the sample count may change while
// a renderer exists.
struct GpuSettings {
  std::function<void()> thread_hook;     // The GPU command thread runs it first thing.
  std::string cache_dir;                 // Of the pipeline cache files; empty for no files.
  std::vector<u32> extra_pipeline_keys;  // Prepared at the start, with those of earlier runs.
  std::atomic<u32> msaa_samples{1};
  // Which enhancements a mesh draw may ask for: bit value 1 per-pixel lighting, 2 no snapping.
  std::atomic<u32> enhancements{3};
};

const GpuSettings& GetGpuSettings();
void SetGpuThreadHook(std::function<void()> hook);
void SetGpuCacheDir(std::string path);
void SetExtraPipelineKeys(std::span<const u32> keys);
void SetMsaaSamples(u32 samples);
void SetEnhancements(u32 flags);

// The pipelines that a renderer prepares at its start. It sets `wanted`, its workers raise `made`.
struct PipelineCounts {
  std::atomic<size_t> wanted{0};
  std::atomic<size_t> made{0};
};

PipelineCounts& GetPipelineCounts();

// True while some are still missing. Any thread.
bool PipelineProgress(size_t& made, size_t& wanted);

}  // namespace ps2gpu
