/*
 * Runs the host's steps at a frame's end and then gets the frame shown in one of two ways.
 * Normally HandOn passes it to the GS side and the EE goes on. When a dump, a GS step or the end
 * of a capture needs the finished state, or the GS side does not take the frame, FinishHere waits
 * for the GS and shows it on this thread. In both ways a closed window ends the run by an
 * exception.
 */
#include "port/frame/frame_end.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/profile.h"
#include "base/threads.h"
#include "base/timing.h"
#include "gpu/gpu_times.h"
#include "port/frame/hooks.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/core/exceptions.h"
#include "runtime/gs/ring/gs_ring.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/dma/counters.h"
#include "runtime/kernel/gif/path3.h"
#include "runtime/kernel/scheduler.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/vu/snapshot.h"

namespace ps2host {
namespace {

FrameCounters ReadCounters(u64 frame) {
  const TimingControls& timing = GetTimingControls();
  const DmaCounters& dma = GetDmaCounters();
  return {.frame = frame,
          .time_ns = MonotonicNanoseconds(),
          .blanks_lost = timing.blanks_lost,
          .ee_idle_ns = timing.ee_idle_ns,
          .worker_busy_us = static_cast<u64>(Vif1BusyMicros()),
          .gs_busy_us = static_cast<u64>(g_gsBusyMicros),
          .gpu_busy_us = ps2gpu::GpuBusyTime() / kNsPerUs,
          .join_wait_us = static_cast<u64>(g_vif1JoinWaitMicros),
          .frame_wait_us = static_cast<u64>(g_vif1FrameWaitMicros),
          .room_wait_us = static_cast<u64>(g_vif1RoomWaitMicros),
          .guessed_reads = dma.guessed_reads,
          .wrong_guesses = dma.wrong_guesses,
          .words_copied = dma.words_copied,
          .vif1_kicks = dma.vif1_kicks};
}

}  // namespace

// The object is made at the first call and never destroyed, so the reference stays good even while
// the process exits.
FrameHooks& GetFrameHooks() {
  static auto& hooks = *new FrameHooks;
  return hooks;
}

FrameEnd::FrameEnd(const HostOptions& options, Path3& path3)
    : path3_(path3),
      last_frame_(options.until_frame),
      statistics_interval_(options.frame_times),
      dumps_(options) {}

void FrameEnd::FrameDone(u64 frame) {
  if (statistics_interval_ != 0) LogStatistics(frame);
  GetFrameHooks().music_frame_step();
  ProfileFrame(frame);
  if (!SamplingActive && frame >= SampleFromFrame) SamplingActive = true;
  VuSnapshot().OnFrameEnd(frame);
  // This takes its turn in VIF1's queue behind the work already there. The lambda refers to the
  // Path3 itself and not to this FrameEnd, so the Path3 has to exist until the queue gets to it.
  Vif1Enqueue([&path3 = path3_] { path3.ReleaseHeldPath3AtFrame(); });
  if (last_frame_ != 0 && frame >= last_frame_) AbortRun();

  // Has to come before EndsAt is asked, so that the answer takes in a capture that starts now.
  capture_.StartIfRequested(frame);
  const bool needs_final_state =
      dumps_.DumpDue(frame) || dumps_.GsStepsDue(frame) || capture_.EndsAt(frame);
  // HandOn is not even tried when the final state is needed; otherwise the GS side would be given
  // a frame that FinishHere shows as well.
  if (needs_final_state || !HandOn(frame)) FinishHere(frame);
}

// With an interval of 60, lines come at frames 60, 120 and so on. The counters that end one line
// begin the next, so no growth is lost between them.
void FrameEnd::LogStatistics(u64 frame) {
  if (!statistics_start_) statistics_start_ = FrameCounters{.time_ns = MonotonicNanoseconds()};
  if (frame < statistics_start_->frame + statistics_interval_) return;
  const FrameCounters now = ReadCounters(frame);
  const PresentFigures presents = GetFrameHooks().present_figures();
  Log("%s", FrameStatisticsLine(*statistics_start_, now, presents, CpuUsageText()).c_str());
  statistics_start_ = now;
}

// The usual way: the GS side presents the frame when it gets there, and the EE waits for nothing.
// False when nobody there takes frames, as with the software GS.
bool FrameEnd::HandOn(u64 frame) {
  if (!GsFrame(frame)) return false;
  const FrameHooks& hooks = GetFrameHooks();
  if (!hooks.window_frame_work()) throw GuestExit{0};
  hooks.update_pad_area();
  return true;
}

void FrameEnd::FinishHere(u64 frame) {
  // The capture, the dumps and the picture below all read what the GS has drawn, so the wait comes
  // first.
  SyncGs("syncgs");
  if (capture_.EndsAt(frame)) capture_.Finish(frame);
  dumps_.RunGsSteps(frame);

  const FrameHooks& hooks = GetFrameHooks();
  hooks.update_pad_area();
  if (!hooks.show_frame_picture()) throw GuestExit{0};

  // Asked once and kept, because WriteDump lowers the count that the answer depends on. The report
  // gets the folder only on a frame that is dumped.
  const bool dump = dumps_.DumpDue(frame);
  if (hooks.gpu_frame_report) hooks.gpu_frame_report(frame, dump ? dumps_.folder() : "");
  if (dump) dumps_.WriteDump(frame);
}

}  // namespace ps2host
