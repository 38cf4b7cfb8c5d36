// The fast path's memory of the previous fully translated draw, so that a run of draws with
// unchanged registers skips every lookup. GS thread.
#pragma once

#include "gpu/draw_records.h"
#include "runtime/gpu_frontend/draws/register_key.h"
#include "runtime/gpu_frontend/targets/gpu_target.h"

namespace ps2host::gpu_frontend {

struct LastDrawCache {
  bool valid = false;
  u64 register_writes = 0;  // the GS model's register generation
  u64 memory_generation = 0;
  u64 texture_settings = 0;  // the texture settings' generations, summed
  const gs::ContextRegisters* context = nullptr;
  RegisterKey key;
  u32 rows_needed = 0;
  u32 z_max = 0xFFFFFFFF;
  ps2gpu::DrawState state;
  u64 draws_issued = 0;  // the counter after that draw
  GpuTarget* frame = nullptr;
  GpuTarget* depth = nullptr;   // only when Z was written
  GpuTarget* source = nullptr;  // only when the texture was a target
  bool colour_written = false;
  u32 rows_down = 0;
  u32 texture_rows_down = 0;
  u32 texture_height = 1;

  void Clear() { valid = false; }
};

}  // namespace ps2host::gpu_frontend
