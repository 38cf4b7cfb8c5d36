// What the host's options ask to be saved of certain frames: pictures and VU1's memories
// (--frames), GS local memory (--gs-dump-frame) and a stretch of the GS trace (--gs-trace-frame).
// For the EE thread, at frame ends; all but the questions need a SyncGs before them.
#pragma once

#include <optional>
#include <string>

#include "port/host_options.h"

namespace ps2host {

namespace gs {
class Gs;
}

// The GS model, with all that was drawn, by the CPU or the GPU, in its local memory.
gs::Gs& UpToDateGs();

class FrameDumps {
 public:
  explicit FrameDumps(const HostOptions& options);

  const std::string& folder() const { return folder_; }

  bool DumpDue(u64 frame) const;
  void WriteDump(u64 frame);

  bool GsStepsDue(u64 frame) const { return memory_frame_ == frame || trace_frame_; }
  void RunGsSteps(u64 frame) const;

 private:
  void DumpGsMemory(u64 frame) const;
  void MoveTraceWindow(u64 frame) const;

  std::string folder_;
  u64 every_;
  u64 from_;
  u32 dumps_left_;
  std::optional<u64> memory_frame_;
  std::optional<u64> trace_frame_;
};

}  // namespace ps2host
