// The speculation experiment's knowledge of a run file: what each run reads and writes, what a
// worker that starts ahead of time would predict, and whether that prediction holds.
#pragma once

#include <bitset>
#include <unordered_map>

#include "runtime/vu/tools/counts.h"
#include "runtime/vu/tools/spec_fields.h"

namespace ps2host {

// How far back a run of the same program is looked for.
inline constexpr size_t kVuSpecLookBack = 4096;

using VuCellSet = std::bitset<kVuCellCount>;

struct VuSpecRunInfo {
  u64 pairs = 0;
  u64 kick_hash = 0;
  std::vector<u32> lanes_read;  // before the run wrote them
  // The lanes that it wrote and the fields that it changed, with the values that it left there.
  std::unordered_map<u32, u32> results;
  // What changed between the previous run's end and this one's start: for lanes, the VIF's work.
  VuCellSet set_from_outside;
  u32 vif_lanes = 0;
  u64 vif_signature = 0;
};

// Runs `first` to `end` - 1, started from a state that is predicted from the start of run `source`.
struct VuSegment {
  size_t source;
  size_t first;
  size_t end;
};

// What the first difference was in each wrong prediction.
struct VuSpecFailures {
  Counts<std::string> by_reason;
  Counts<std::pair<VuProgramKey, u32>> by_program_and_lane;
};

class VuSpecModel {
 public:
  struct Options {
    // A run that has not finished is expected to write what its twin, an earlier like run, wrote.
    bool use_twins = true;
    bool twins_share_signature = true;
  };

  // Replays every run once. `runs` must outlive the model.
  VuSpecModel(std::span<const VuRunRecord> runs, VuLiveIns live_ins, Options options);

  size_t RunCount() const { return runs_.size(); }
  const VuRunRecord& Record(size_t run) const { return runs_[run]; }
  const VuSpecRunInfo& Info(size_t run) const { return infos_[run]; }
  u32 Recorded(size_t run, u32 cell) const {
    return ReadVuCell(runs_[run].header, runs_[run].data, cell);
  }
  u64 Pairs(size_t first, size_t end) const;

  // The cell's value at the segment's start, as a worker would guess it.
  u32 Predict(const VuSegment& segment, u32 cell);
  // Whether every input of the segment has its predicted value.
  bool VuSpecCheckSegment(const VuSegment& segment, VuSpecFailures* failures = nullptr);

 private:
  void Replay();
  void NoteOutsideWrites(size_t run, const VuRunHeader& registers, const VuDataImage& data);
  void VuSpecFindTwins(const VuSegment& segment);
  const VuSpecRunInfo* FindTwin(size_t run, size_t before) const;

  std::span<const VuRunRecord> runs_;
  VuLiveIns live_ins_;
  Options options_;
  std::vector<VuSpecRunInfo> infos_;

  // Of the runs from `twins_source_` on; null where there is none.
  std::vector<const VuSpecRunInfo*> twins_;
  size_t twins_source_ = 0;
};

}  // namespace ps2host
