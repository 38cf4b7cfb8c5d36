#include "runtime/gs/ring/frame_timing.h"

#include <array>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "base/timing.h"
#include "runtime/gs/ring/due_time.h"
#include "runtime/gs/ring/gs_ring.h"
#include "runtime/gs/ring/hitch_report.h"

namespace ps2host {
namespace {

// A slot is handed from thread to thread together with its frame's end, so it needs no lock.
constexpr size_t kFrameSlots = 256;
std::array<u64, kFrameSlots> g_blankRing;
std::array<HitchRecord, kFrameSlots> g_hitchRing;

bool ReportsHitches() {
  static const bool enabled = SwitchPresent("PS2HOST_HITCH");
  return enabled;
}

// When the blank was due that ended the current frame.
u64 BlankTime(const TimingControls& timing) {
  if (!VirtualClockActive()) {
    if (const u64 taken = timing.taken_blank_ns) return taken;
    if (const u64 latest = timing.last_blank_ns) return latest;
  }
  return MonotonicNanoseconds();
}

std::optional<RefreshTiming> LockedRefresh(const RefreshLockStatus& lock) {
  if (!lock.locked) return std::nullopt;
  return RefreshTiming{lock.period_ns, lock.last_refresh_ns};
}

void ReportHitch(u64 frame, u64 gs_start_ns, u64 gs_done_ns) {
  static CompletedFrame previous;
  const CompletedFrame completed{.blank_ns = g_blankRing[frame % kFrameSlots],
                                 .gs_start_ns = gs_start_ns,
                                 .gs_done_ns = gs_done_ns,
                                 .gs_busy_total_us = g_gsBusyMicros,
                                 .road = g_hitchRing[frame % kFrameSlots]};
  previous.road = g_hitchRing[(frame - 1) % kFrameSlots];
  if (const auto line = DescribeHitch(frame, completed, previous)) Log("%s", line->c_str());
  previous = completed;
}

}  // namespace

// The hitch times are on the blanks' clock. The emulation clock is the same one in an ordinary run,
// but in or after virtual time its distance from a blank would mean nothing.
void NoteFrameSubmitted(u64 frame, u64 vif1_busy_total_us) {
  TimingControls& timing = GetTimingControls();
  ++timing.frames_handed;
  g_blankRing[frame % kFrameSlots] = BlankTime(timing);
  if (!ReportsHitches()) return;
  g_hitchRing[frame % kFrameSlots] = {.ee_end_ns = MonotonicNanoseconds(),
                                      .ee_idle_total_ns = timing.ee_idle_ns,
                                      .vif1_busy_total_us = vif1_busy_total_us};
}

void NoteFrameOnWorker(u64 frame) {
  if (ReportsHitches()) g_hitchRing[frame % kFrameSlots].vif1_end_ns = MonotonicNanoseconds();
}

void RunFrameHook(u64 frame) {
  if (GsFrameHook) GsFrameHook(frame);
  TimingControls& timing = GetTimingControls();
  ++timing.frames_finished;
  timing.wake.Signal();
}

void CompleteGsFrame(u64 frame) {
  if (!GsFrameHook || !ReportsHitches()) return RunFrameHook(frame);
  const u64 start_ns = MonotonicNanoseconds();
  RunFrameHook(frame);
  ReportHitch(frame, start_ns, MonotonicNanoseconds());
}

u64 FrameDueTime(u64 frame) {
  static DueTimePlanner planner;
  const TimingControls& timing = GetTimingControls();
  const u64 now_ns = MonotonicNanoseconds();
  if (timing.frame_rate.unlocked) return now_ns;
  return planner.Plan({.blank_ns = g_blankRing[frame % kFrameSlots],
                       .now_ns = now_ns,
                       .period_ns = timing.frame_rate.PeriodNs(),
                       .refresh = LockedRefresh(timing.refresh_lock)});
}

}  // namespace ps2host
