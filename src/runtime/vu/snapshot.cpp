/*
 * Saves and restores a unit's registers, and writes them with both memories as records of a run
 * file. Open must come first; a frame end then arms the sink, and from there each run start leads
 * to Record until the count is used up or a write fails. Both endings close the file and disarm
 * the sink.
 */
#include "runtime/vu/snapshot.h"

#include <cinttypes>
#include <utility>

#include "base/log.h"
#include "runtime/vu/vu.h"

namespace ps2host {

VuRunHeader VuRunHeader::Capture(const Vu& unit, u32 start) {
  // The values are matched to the fields by position, so both must keep the same order.
  return {start,
          unit.flags,
          unit.p,
          unit.top,
          unit.itop,
          std::to_array(unit.regs.vf),
          std::to_array(unit.regs.vi),
          unit.regs.acc};
}

void VuRunHeader::Restore(Vu& unit) const {
  unit.flags = flags;
  unit.p = p;
  unit.top = top;
  unit.itop = itop;
  std::ranges::copy(vf, unit.regs.vf);
  std::ranges::copy(vi, unit.regs.vi);
  unit.regs.acc = acc;
}

void VuSnapshotSink::Open(const std::string& path, i64 first_frame, u32 run_count) {
  file_ = vu::OpenOwnedStream(path, "wb");
  if (file_ == nullptr) return Log("vu: cannot write %s", path.c_str());
  path_ = path;
  first_frame_ = first_frame;
  runs_left_ = run_count;
  // Set last, so that a frame end that sees it also sees the fields above.
  open_ = true;
}

void VuSnapshotSink::OnFrameEnd(u64 frame) {
  // Compares a signed with an unsigned number by value, so a negative first frame arms the sink at
  // the first frame end.
  if (!open_ || std::cmp_less(frame, first_frame_)) return;
  armed_ = true;
  Log("[vu-snapshot] frame %" PRIu64 " at run %u", frame, runs_recorded_.load());
}

void VuSnapshotSink::Record(const Vu& unit, u32 start) {
  const auto write = [&](const void* bytes, size_t size) {
    return std::fwrite(bytes, size, 1, file_.get()) == 1;
  };
  const VuRunHeader header = VuRunHeader::Capture(unit, start);
  // Flushed, because the process may end without closing its files.
  if (write(&header, sizeof header) && write(unit.micro.data(), unit.micro.size()) &&
      write(unit.data, unit.Data().size_bytes()) && std::fflush(file_.get()) == 0) {
    ++runs_recorded_;
    // With a count of 3 this returns at 2 and at 1, and goes on to close the file at 0.
    if (--runs_left_ != 0) return;
  } else {
    Log("vu: cannot write %s", path_.c_str());
    runs_left_ = 0;
  }
  file_.reset();
  // A frame end that saw the sink still open may arm it again after this. The run count is 0 by
  // then, which keeps OnRunStart from using the closed file.
  open_ = false;
  armed_ = false;
}

VuSnapshotSink& VuSnapshot() {
  static VuSnapshotSink& sink = *new VuSnapshotSink;
  return sink;
}

}  // namespace ps2host
