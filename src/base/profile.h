// Where the time goes. Any thread may call anything here unless it says otherwise.
//
// Zones are always on: a ProfileZone charges the time inside its scope to one kind of work, and
// the host report prints the shares. When PS2HOST_PROFILE names a file, zones, spans and markers
// are also recorded on a timeline, which WriteProfile turns into a trace and a frame pacing report.
// Times are on the monotonic clock. Event names must be string literals: only the pointer is kept.
#pragma once

#include <atomic>
#include <string>

#include "base/types.h"

namespace ps2host {

enum class Zone : u8 {
  kGsDrawing,
  kGsImageTransfers,
  kVu1,
  kVu0,
  kGpuBookkeeping,
  kGpuDrawing,
  kGpuMemoryInStep,
  kDmaAndVif,
  kIop,
  kSpu2,
  kWaitingForGsThread,
};

// Zones nest, and time counts for the innermost alone. A zone ends on the thread that began it.
void ProfileZoneBegin(Zone zone);
void ProfileZoneEnd(Zone zone);

class ProfileZone {
 public:
  explicit ProfileZone(Zone zone) : zone_(zone) { ProfileZoneBegin(zone); }
  ~ProfileZone() { ProfileZoneEnd(zone_); }
  ProfileZone(const ProfileZone&) = delete;
  ProfileZone& operator=(const ProfileZone&) = delete;

 private:
  Zone zone_;
};

// "time: 61.2 s; GS drawing 23.5%, ...": every zone's share of the run, over all threads.
std::string ProfileZoneReport();

// Set while the timeline is being recorded.
inline std::atomic<bool> ProfilingActive{false};

// Events on the calling thread's timeline; they do nothing while ProfilingActive is clear. A span
// that closely follows one of the same name extends it.
void AppendTraceSpan(const char* name, u64 start_ns, u64 end_ns);
void AppendTraceInstant(const char* name, u64 time_ns, u64 value);

// Records its own scope as a span. It reads no clock while ProfilingActive is clear.
class TraceSpan {
 public:
  explicit TraceSpan(const char* name);
  ~TraceSpan();
  TraceSpan(const TraceSpan&) = delete;
  TraceSpan& operator=(const TraceSpan&) = delete;

 private:
  const char* name_;
  u64 start_ns_;
};

// The name of the spans in which a thread had nothing to do; the pacing report leaves them out.
inline constexpr char kIdleSpanName[] = "idle";

// Markers for the frame pacing report. ProfileFrame (EE thread, at every blank taken) also starts
// the recording, at frame PS2HOST_PROFILE_FROM.
void ProfileFrame(u64 frame);
void ProfileBlankLost();
void ProfilePresent(u64 due_ns, u64 shown_ns);
void ProfilePictureDropped(u64 due_ns);

// Ends the recording, writes the trace file and logs the frame pacing report.
void WriteProfile();

}  // namespace ps2host
