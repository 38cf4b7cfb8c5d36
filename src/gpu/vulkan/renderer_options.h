// The switches of the Vulkan GS renderer, fixed when one is made. docs/vulkan-renderer.md lists the
// environment variable of each.
#pragma once

#include "base/clock.h"
#include "base/types.h"

namespace ps2gpu {

struct RendererOptions {
  // Drawing.
  bool defer_passes = false;
  bool no_logic_op = false;
  bool ubershader = false;
  bool no_draw = false;

  // Pipelines.
  bool pipeline_log = false;
  u32 pipeline_workers = 1;
  i64 pipeline_slow_ms = 0;
  u64 cache_save_interval_ns = 5 * ps2host::kNsPerSecond;

  // Native meshes.
  bool mesh_guard_by_clipping = false;
  bool mesh_no_fma = false;
  bool mesh_generated = false;
  bool mesh_pipeline_test = false;

  // Memory. The two periods count image creations; 0 is never.
  bool keep_blocks = false;
  u64 memory_short_period = 0;
  u64 memory_none_period = 0;
  u64 replacement_budget = u64{1536} << 20;

  static RendererOptions FromEnvironment();
};

}  // namespace ps2gpu
