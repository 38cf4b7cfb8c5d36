// --vu-snapshot: from a chosen frame on, writes VU1's whole state at the start of each run into a
// run file, which the tools replay.
#pragma once

#include <atomic>
#include <string>

#include "runtime/core/context.h"
#include "runtime/vu/owned_stream.h"
#include "runtime/vu/pipeline.h"

namespace ps2host {

class Vu;

// A run file is a series of records: this header, VU1's micro memory, VU1's data memory.
struct VuRunHeader {
  static VuRunHeader Capture(const Vu& unit, u32 start);
  // Everything but `start`.
  void Restore(Vu& unit) const;

  u32 start;
  VuFlags flags;
  u32 p;
  u32 top;
  u32 itop;
  std::array<lifted::VuVector, vu::kVfCount> vf;
  std::array<u32, 32> vi;
  lifted::VuVector acc;
};
static_assert(sizeof(VuRunHeader) == 684);

class VuSnapshotSink {
 public:
  // Before the game starts. When the file does not open, that is logged and nothing is recorded.
  void Open(const std::string& path, i64 first_frame, u32 run_count);

  // On the EE thread.
  void OnFrameEnd(u64 frame);
  // On the thread that runs VU1, which alone touches the file from here on.
  void OnRunStart(const Vu& unit, u32 start) {
    if (armed_.load() && runs_left_ != 0) Record(unit, start);
  }

 private:
  void Record(const Vu& unit, u32 start);

  std::string path_;
  vu::OwnedStream file_;
  i64 first_frame_ = 0;
  u32 runs_left_ = 0;
  std::atomic<bool> open_{false};
  std::atomic<bool> armed_{false};
  std::atomic<u32> runs_recorded_{0};
};

VuSnapshotSink& VuSnapshot();

}  // namespace ps2host
