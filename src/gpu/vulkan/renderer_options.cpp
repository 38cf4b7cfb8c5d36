/*
 * Reads the environment switches into one options value and brings worker counts and periods into
 * range.
 */
#include "gpu/vulkan/renderer_options.h"

#include <algorithm>
#include <thread>

#include "base/switches.h"

namespace ps2gpu {
namespace {

using ps2host::SwitchNumber;

constexpr i64 kMaxWorkers = 64;
constexpr u32 kMaxDefaultWorkers = 8;

u32 PipelineWorkerCount() {
  if (const auto asked = SwitchNumber("PS2HOST_PIPELINE_WORKERS")) {
    // A negative number asks for the maximum, so -1 gives 64, while 0 gives 1 and 100 gives 64.
    return static_cast<u32>(*asked < 0 ? kMaxWorkers : std::clamp<i64>(*asked, 1, kMaxWorkers));
  }
  // The standard lets hardware_concurrency return 0 when unknown, which the lower bound turns into
  // 1. Six threads give 3 workers, and 32 give 8.
  return std::clamp(std::thread::hardware_concurrency() / 2, 1u, kMaxDefaultWorkers);
}

// Missing and negative values both become 0, before the conversion to unsigned could make a
// negative one huge.
u64 Period(const char* name) { return std::max<i64>(SwitchNumber(name).value_or(0), 0); }

}  // namespace

RendererOptions RendererOptions::FromEnvironment() {
  using ps2host::SwitchOn;
  using ps2host::SwitchPresent;
  // Fields not named here, the cache save interval and the replacement budget, keep their defaults
  // from the header.
  return {
      .defer_passes = ps2host::SwitchForced("PS2HOST_GPU_DEFER_PASSES").value_or(false),
      .no_logic_op = SwitchPresent("PS2HOST_GPU_NO_LOGIC_OP"),
      .ubershader = SwitchPresent("PS2HOST_GPU_UBERSHADER"),
      .no_draw = SwitchPresent("PS2HOST_GPU_NO_DRAW"),
      .pipeline_log = SwitchOn("PS2HOST_PIPELINE_LOG"),
      .pipeline_workers = PipelineWorkerCount(),
      .pipeline_slow_ms = SwitchNumber("PS2HOST_PIPELINE_SLOW_MS").value_or(0),
      .mesh_guard_by_clipping = ps2host::SwitchText("PS2HOST_MESH_GUARD") == "clip",
      .mesh_no_fma = SwitchOn("PS2HOST_MESH_NO_FMA"),
      .mesh_generated = SwitchOn("PS2HOST_MESH_GENERATED"),
      .mesh_pipeline_test = SwitchOn("PS2HOST_MESH_PIPELINE_TEST"),
      .keep_blocks = SwitchPresent("PS2HOST_GPU_KEEP_BLOCKS"),
      .memory_short_period = Period("PS2HOST_GPU_MEMORY_SHORT"),
      .memory_none_period = Period("PS2HOST_GPU_MEMORY_NONE"),
  };
}

}  // namespace ps2gpu
