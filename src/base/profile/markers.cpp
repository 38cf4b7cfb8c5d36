/*
 * Collects frame pacing markers while the timeline is recorded and writes out the results at the
 * end. ProfileFrame switches the recording on; the other marker functions return at once while it
 * is off. Markers go to the calling thread's timeline, and the times the report needs go into one
 * shared record under a mutex. WriteProfile stops the recording, takes a snapshot of the
 * timelines, saves them as a trace and prints the pacing report.
 */
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/profile.h"
#include "base/profile/pacing_report.h"
#include "base/profile/trace_json.h"
#include "base/switches.h"
#include "base/text.h"
#include "platform/cpu_time.h"

namespace ps2host {
namespace {

constexpr u64 kPresentSpanNs = 2 * kNsPerMs;  // Not measured: just long enough to be seen.
// The margin before a picture is marked late: due at 100.0 ms, one shown at 100.8 ms gets no
// marker, and one shown at 101.5 ms gets a marker with the value 1500.
constexpr u64 kShownLateNs = kNsPerMs;

struct Pacing {
  std::mutex mutex;
  PacingRecords records;
  // Atomic because ProfileBlankLost reads it without the mutex.
  std::atomic<u64> last_frame{0};
  std::atomic<bool> written{false};
};

Pacing& GetPacing() {
  static auto& pacing = *new Pacing;
  return pacing;
}

void RecordPicture(const PictureRecord& picture) {
  Pacing& pacing = GetPacing();
  const std::lock_guard lock(pacing.mutex);
  pacing.records.pictures.push_back(picture);
}

// When the first event began, if there is one.
std::optional<u64> Origin(const std::vector<TraceSnapshot>& traces) {
  std::optional<u64> origin_ns;
  for (const TraceSnapshot& trace : traces) {
    if (trace.events.empty()) continue;
    const u64 start_ns = trace.events.front().start;
    origin_ns = std::min(origin_ns.value_or(start_ns), start_ns);
  }
  return origin_ns;
}

}  // namespace

void ProfileFrame(u64 frame) {
  if (ProfilePath().empty()) return;
  static const auto first_frame =
      static_cast<u64>(SwitchNumber("PS2HOST_PROFILE_FROM").value_or(0));
  Pacing& pacing = GetPacing();
  pacing.last_frame = frame;
  if (frame >= first_frame && !pacing.written) ProfilingActive = true;
  if (!ProfilingActive) return;

  const u64 now = MonotonicNanoseconds();
  const u64 cpu_ns = platform::ProcessCpuNs();
  AppendTraceInstant("frame", now, frame);
  const std::lock_guard lock(pacing.mutex);
  // Both lists grow under the same lock, so entry i of each belongs to the same blank. ProcessLoad
  // relies on that.
  pacing.records.blanks.push_back(now);
  pacing.records.process_cpu.push_back(cpu_ns);
}

void ProfileBlankLost() {
  if (!ProfilingActive) return;
  Pacing& pacing = GetPacing();
  const u64 now = MonotonicNanoseconds();
  AppendTraceInstant("blank lost", now, pacing.last_frame);
  const std::lock_guard lock(pacing.mutex);
  pacing.records.lost_blanks.push_back(now);
}

void ProfilePresent(u64 due_ns, u64 shown_ns) {
  if (!ProfilingActive) return;
  // The test keeps the unsigned start of the span from wrapping below zero.
  if (shown_ns > kPresentSpanNs) AppendTraceSpan("present", shown_ns - kPresentSpanNs, shown_ns);
  if (shown_ns > due_ns + kShownLateNs) {
    AppendTraceInstant("shown after its time (us)", shown_ns, (shown_ns - due_ns) / kNsPerUs);
  }
  RecordPicture({due_ns, shown_ns, false});
}

void ProfilePictureDropped(u64 due_ns) {
  if (!ProfilingActive) return;
  AppendTraceInstant("picture dropped", MonotonicNanoseconds(), 0);
  // The 0 is no time; the report goes by the dropped flag and leaves this entry out of its
  // intervals.
  RecordPicture({due_ns, 0, true});
}

void WriteProfile() {
  const std::string& path = ProfilePath();
  if (path.empty()) return;
  Pacing& pacing = GetPacing();
  // Set before ProfilingActive is cleared: in the other order, a ProfileFrame between the two
  // would start the recording again.
  pacing.written = true;
  ProfilingActive = false;

  const std::vector<TraceSnapshot> traces = ThreadTrace::SnapshotAll();
  const std::optional<u64> origin_ns = Origin(traces);
  if (!origin_ns) {
    Log("[profile] nothing recorded (PS2HOST_PROFILE_FROM past the run's end?)");
    return;
  }

  std::string error;
  const bool saved = WriteWholeFile(path, AsBytes(TraceJson(traces, *origin_ns)), error);
  const std::lock_guard lock(pacing.mutex);
  // Printed even when the trace could not be saved, since the report does not depend on the file.
  std::fputs(PacingReport(pacing.records, traces, *origin_ns).c_str(), stderr);
  if (saved) {
    Log("the timeline: %s (ui.perfetto.dev)", path.c_str());
  } else {
    Log("[profile] %s", error.c_str());
  }
}

}  // namespace ps2host
