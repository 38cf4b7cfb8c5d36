/*
 * Tests how well the state at the start of a segment of runs can be guessed from the recorded
 * state at an earlier run, its source. The constructor replays the recording and notes for each
 * run what it read, what it left behind and what was changed from outside before it. Predict
 * combines those notes with the results of twins, earlier runs of the same program, and
 * VuSpecCheckSegment compares the guesses with the recording for the cells that the segment needs.
 */
#include "runtime/vu/tools/spec_model.h"

#include "runtime/vu/hash.h"

namespace ps2host {
namespace {

// By quadword in the order of its first read, and from x to w within it.
std::vector<u32> GroupedByQuadword(std::vector<u32> lanes) {
  std::unordered_map<u32, size_t> order;
  // The size is taken before the insertion, so new quadwords are numbered 0, 1, 2 and repeats keep
  // theirs: lanes 9, 4, 8 come out as 8, 9, 4.
  for (const u32 lane : lanes) order.try_emplace(lane / vu::kLaneCount, order.size());
  std::ranges::sort(lanes, {},
                    [&](u32 lane) { return std::pair(order[lane / vu::kLaneCount], lane); });
  return lanes;
}

}  // namespace

VuSpecModel::VuSpecModel(std::span<const VuRunRecord> runs, VuLiveIns live_ins, Options options)
    : runs_(runs), live_ins_(std::move(live_ins)), options_(options), infos_(runs.size()) {
  Replay();
}

void VuSpecModel::Replay() {
  VuReplayer replayer;
  replayer.Observe();
  // The first run has no predecessor, so its own start stands in for what was left; there must be
  // at least one run.
  VuRunHeader registers = runs_.front().header;
  VuDataImage data = runs_.front().data;
  for (size_t run = 0; run < runs_.size(); ++run) {
    NoteOutsideWrites(run, registers, data);

    VuSpecRunInfo& info = infos_[run];
    VuAccessTracker tracker;
    replayer.LoadAfresh(runs_[run]);
    info.pairs = std::max<u64>(replayer.RunTracked(tracker), 1);
    info.kick_hash = replayer.kick_hash;
    info.lanes_read = GroupedByQuadword(tracker.reads);

    registers = replayer.Registers();
    data = replayer.Data();
    // Written lanes count as results even if their value stayed the same, whereas a register field
    // must differ from its recorded start.
    for (const u32 lane : tracker.writes) info.results[CellOfLane(lane)] = data[lane];
    for (u32 field = 0; field < kVuFieldCount; ++field) {
      const u32 value = ReadVuCell(registers, data, field);
      if (value != Recorded(run, field)) info.results[field] = value;
    }
  }
}

// `registers` and `data` are what the run before has left. A file that was recorded in fast mode
// has MAC and status flags that a replay does not give, so those never count.
void VuSpecModel::NoteOutsideWrites(size_t run, const VuRunHeader& registers,
                                    const VuDataImage& data) {
  VuSpecRunInfo& info = infos_[run];
  std::array<u64, kVu1DataLanes / 64> lane_bits{};
  for (u32 cell = 0; cell < kVuCellCount; ++cell) {
    if (cell == kFieldMac || cell == kFieldStatus) continue;
    if (ReadVuCell(registers, data, cell) == Recorded(run, cell)) continue;
    info.set_from_outside.set(cell);
    if (cell < kVuFieldCount) continue;
    const u32 lane = cell - kVuFieldCount;
    // Lane 70 sets bit 6 of word 1. The signature thus reflects which lanes were set from outside,
    // not their values.
    lane_bits[lane / 64] |= u64{1} << lane % 64;
    ++info.vif_lanes;
  }
  info.vif_signature = vu::kHashStart;
  for (const u64 bits : lane_bits) info.vif_signature = vu::HashStep(info.vif_signature, bits);
}

u64 VuSpecModel::Pairs(size_t first, size_t end) const {
  u64 pairs = 0;
  for (size_t run = first; run < end; ++run) pairs += infos_[run].pairs;
  return pairs;
}

const VuSpecRunInfo* VuSpecModel::FindTwin(size_t run, size_t before) const {
  if (!options_.use_twins) return nullptr;
  // Searches backwards, so the nearest match wins; the minimum keeps the index from going below 0.
  for (size_t back = 1; back <= std::min(before, kVuSpecLookBack); ++back) {
    const size_t earlier = before - back;
    if (runs_[earlier].program != runs_[run].program) continue;
    if (options_.twins_share_signature &&
        infos_[earlier].vif_signature != infos_[run].vif_signature) {
      continue;
    }
    return &infos_[earlier];
  }
  return nullptr;
}

void VuSpecModel::VuSpecFindTwins(const VuSegment& segment) {
  // For given options a run's twin depends on the source alone, so the list is kept while that
  // stays the same and grows when first moves on. twins_[i] belongs to run source + i.
  if (twins_source_ != segment.source) twins_.clear();
  twins_source_ = segment.source;
  while (segment.source + twins_.size() < segment.first) {
    twins_.push_back(FindTwin(segment.source + twins_.size(), segment.source));
  }
}

u32 VuSpecModel::Predict(const VuSegment& segment, u32 cell) {
  VuSpecFindTwins(segment);
  // Goes from the latest possible change to the oldest. With source 5 and first 8 it asks for
  // outside writes before run 8, then the twin of run 7 at twins_[2], and so on down to the twin
  // of run 5. A run without a twin is taken to have changed nothing.
  for (size_t run = segment.first; run > segment.source; --run) {
    if (infos_[run].set_from_outside[cell]) return Recorded(run, cell);
    const VuSpecRunInfo* twin = twins_[run - 1 - segment.source];
    if (twin == nullptr) continue;
    if (const auto result = twin->results.find(cell); result != twin->results.end())
      return result->second;
  }
  return Recorded(segment.source, cell);
}

bool VuSpecModel::VuSpecCheckSegment(const VuSegment& segment, VuSpecFailures* failures) {
  VuCellSet settled;  // by the segment itself, whatever was predicted
  const auto is_wrong = [&](u32 cell) {
    return !settled[cell] && Predict(segment, cell) != Recorded(segment.first, cell);
  };
  const auto fail = [&](const std::string& reason) {
    if (failures != nullptr) ++failures->by_reason[reason];
    return false;
  };

  for (size_t run = segment.first; run < segment.end; ++run) {
    const VuSpecRunInfo& info = infos_[run];
    // Outside writes before the first run are left to Predict, which already uses their recorded
    // values.
    if (run != segment.first) settled |= info.set_from_outside;
    for (const u32 lane : info.lanes_read) {
      if (!is_wrong(CellOfLane(lane))) continue;
      if (failures != nullptr) ++failures->by_program_and_lane[{runs_[run].program, lane}];
      return fail("memory");
    }
    const auto live_ins = live_ins_.find(runs_[run].program);
    if (live_ins == live_ins_.end()) return fail("no live-ins");
    for (const u32 field : live_ins->second) {
      if (is_wrong(field)) return fail(VuFieldName(field));
    }
    // Must come after the checks, as a run's own results cannot supply what it read before
    // writing; later runs of the segment can use them.
    for (const auto& [cell, value] : info.results) settled.set(cell);
  }
  return true;
}

}  // namespace ps2host
