// The host's work at the end of each frame, before the game's vertical blank handlers run. For the
// EE thread.
#pragma once

#include <optional>

#include "port/frame/capture.h"
#include "port/frame/dumps.h"
#include "port/frame/statistics.h"

namespace ps2host {

class Path3;

class FrameEnd {
 public:
  FrameEnd(const HostOptions& options, Path3& path3);

  // Throws GuestExit once the window has been closed.
  void FrameDone(u64 frame);

 private:
  void LogStatistics(u64 frame);
  static bool HandOn(u64 frame);
  void FinishHere(u64 frame);

  Path3& path3_;
  const u64 last_frame_;           // --until-frame; 0 for none.
  const u32 statistics_interval_;  // --frame-times; 0 for none.
  std::optional<FrameCounters> statistics_start_;
  FrameDumps dumps_;
  FrameCapture capture_;
};

}  // namespace ps2host
