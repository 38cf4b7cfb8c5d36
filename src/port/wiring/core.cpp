/*
 * Host options become process-wide state here. StartCore has to come before StartSampling, because
 * both set the one GPU thread hook and the later call is the one that stands.
 */
#include "port/wiring/core.h"

#include "base/clock.h"
#include "base/notes.h"
#include "base/switches.h"
#include "base/threads.h"
#include "base/timing.h"
#include "gpu/gpu.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/core/diagnostics/thread_stack.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/guest_memory.h"
#include "runtime/kernel/vblank.h"

namespace ps2host {
namespace {

void ConfigureTime(const HostOptions& options) {
  GetEmulationClock().Start(options.virtual_time);
  SetRealTimeStartFrame(options.real_time_from);
  SetPacedBlanks(options.paced);
  GetTimingControls().fast_forward.until_frame = options.fast_until;
  GetTimingControls().fast_forward.multiplier = options.fast_multiplier;
}

}  // namespace

void StartCore(const HostOptions& options) {
  platform::SetCrashHandler(CrashExceptionFilter);
  ps2gpu::SetGpuThreadHook(GpuThreadStartHook);  // StartSampling may take its place
  ConfigureTime(options);
  SetCallTracing(options.trace);
  SetRepeatNotes(options.notes);
  for (const u32 address : options.watch_write) WatchGuestWrites(address);
  for (const u32 pc : options.watch) WatchGuestFunction(pc);
  // Virtual time with real_time_from 0 turns counting on; with real_time_from 300 the run changes
  // to real time, and only the switch can turn it on.
  const bool never_in_real_time = options.virtual_time && options.real_time_from == 0;
  CallCounting = never_in_real_time || SwitchPresent("PS2HOST_CALL_COUNTS");
}

void StartSampling(const HostOptions& options) {
  if (!options.sample) return;
  SampleFromFrame = static_cast<u64>(options.sample_from);
  // From frame 0 sampling is active at once; for a start at 600 it stays off here and
  // SampleFromFrame holds the 600.
  SamplingActive = options.sample_from == 0;
  // One choice at most takes effect: sample_gs wins over sample_vif1, and that over
  // sample_renderer.
  if (options.sample_gs) {
    SampleGsThread = true;
  } else if (options.sample_vif1) {
    SampleVif1Worker = true;
  } else if (options.sample_renderer) {
    SampleRendererThread = true;
    ps2gpu::SetGpuThreadHook(SampledRendererThreadHook);
  } else {
    StartSampler();
  }
}

}  // namespace ps2host
