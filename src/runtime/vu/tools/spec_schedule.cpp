/*
 * Cuts the recorded runs into segments and works out when a pool of workers would finish them, had
 * each segment started from a predicted state. CutIntoSegments fixes the boundaries; Schedule then
 * walks the segments in order, takes a source run from SourceRun and asks the model whether the
 * prediction holds. Time is only added up from pairs and unit costs. The model needs at least one
 * run, because Schedule divides by the run count.
 */
#include "runtime/vu/tools/spec_schedule.h"

#include <cstdlib>

namespace ps2host {
namespace {

constexpr size_t kLongestPredictableSegment = 64;
constexpr size_t kPredictableSourceDistance = 16;
constexpr size_t kLongestVifSegment = 32;

bool BeginsSegment(VuSpecModel& model, int segmentation, size_t run, size_t since_last) {
  if (segmentation == VuSpecSetup::kWherePredictable) {
    // Run 40 is tested with a prediction from the start of run 24; runs below 16 are tested from
    // run 0.
    const size_t source = run - std::min(run, kPredictableSourceDistance);
    return since_last >= kLongestPredictableSegment ||
           model.VuSpecCheckSegment({source, run, run + 1});
  }
  if (segmentation > 0) return run % static_cast<size_t>(segmentation) == 0;
  // At -64 a segment begins where at least 64 lanes were written or after 32 runs. At 0 the bound
  // is 0 lanes, so every run begins one.
  return since_last >= kLongestVifSegment || model.Info(run).vif_lanes >= -i64{segmentation};
}

// The first run of each segment, and then the number of runs.
std::vector<size_t> CutIntoSegments(VuSpecModel& model, int segmentation) {
  // With the run count as the closing entry, segment i covers starts[i] to starts[i + 1] - 1, and
  // none is empty.
  std::vector<size_t> starts{0};
  for (size_t run = 1; run < model.RunCount(); ++run) {
    if (BeginsSegment(model, segmentation, run, run - starts.back())) starts.push_back(run);
  }
  starts.push_back(model.RunCount());
  return starts;
}

// The `nth` latest run before `before` that has the same program as `run`.
std::optional<size_t> LikeRunBefore(const VuSpecModel& model, size_t run, size_t before, int nth) {
  // Each match counts `nth` down, so 2 passes over the nearest like run. If `before` is 0 the loop
  // has no turns and there is no source.
  for (size_t back = 1; back <= std::min(before, kVuSpecLookBack); ++back) {
    if (model.Record(before - back).program == model.Record(run).program && --nth == 0) {
      return before - back;
    }
  }
  return std::nullopt;
}

std::optional<size_t> SourceRun(const VuSpecModel& model, const VuSpecSetup& setup, size_t first,
                                size_t finished_runs) {
  if (setup.oracle_distance != 0) return LikeRunBefore(model, first, first, setup.oracle_distance);
  if (setup.program_predictor) return LikeRunBefore(model, first, finished_runs, 1);
  return finished_runs;
}

struct Outcome {
  size_t right = 0;
  size_t unpredicted = 0;
  u64 finish = 0;
};

Outcome Schedule(VuSpecModel& model, const VuSpecSetup& setup, std::span<const size_t> starts,
                 VuSpecFindings* findings) {
  const size_t segments = starts.size() - 1;
  // The window is given in runs but applied in segments: 800 runs in 100 segments with a window of
  // 64 give 8. At least 1 keeps `index - window` below `index`, where `finish` is already filled.
  const size_t window =
      std::max<size_t>(segments * static_cast<size_t>(setup.window) / model.RunCount(), 1);
  std::vector<u64> free_at(std::min(static_cast<size_t>(setup.workers), segments));
  std::vector<u64> finish;  // segments finish in order
  size_t finished_segments = 0;
  u64 start = 0;
  Outcome outcome;

  for (size_t index = 0; index < segments; ++index) {
    const auto worker = std::ranges::min_element(free_at);
    // A segment waits for the earliest free worker, for the segment one window back, and for its
    // predecessor's start. Starts therefore never go back, which lets `finished_segments` only
    // move forward.
    start = std::max({start, *worker, index >= window ? finish[index - window] : 0});
    while (finished_segments < index && finish[finished_segments] <= start) ++finished_segments;

    const size_t first = starts[index], end = starts[index + 1];
    const std::optional<size_t> source = SourceRun(model, setup, first, starts[finished_segments]);
    const bool right = source && model.VuSpecCheckSegment({*source, first, end},
                                                          findings ? &findings->failures : nullptr);
    outcome.unpredicted += !source;
    outcome.right += right;
    if (right && findings != nullptr) findings->right_segments.push_back({*source, first, end});

    const u64 pairs = model.Pairs(first, end);
    *worker = start + static_cast<u64>(setup.unit_cost) + pairs;
    // A wrong segment runs again after all earlier ones have finished, without occupying its
    // worker. With 1000 pairs and a cost of 400 from time 0, the worker is free at 1400 but the
    // segment finishes at 2400.
    outcome.finish = std::max(outcome.finish, *worker) + (right ? 0 : pairs);
    finish.push_back(outcome.finish);
  }
  return outcome;
}

}  // namespace

void VuSpecSimulate(VuSpecModel& model, const VuSpecSetup& setup, VuSpecFindings* findings) {
  const std::vector<size_t> starts = CutIntoSegments(model, setup.segmentation);
  const Outcome outcome = Schedule(model, setup, starts, findings);
  const size_t segments = starts.size() - 1;
  PrintReport(
      "vu-spec: %d workers, %3d-run window, segments %s %3d (%.1f runs): %5.1f%% right "
      "(%4.1f%% unpredicted), %.2fx\n",
      setup.workers, setup.window,
      setup.segmentation > 0 ? "of" : "at VIF >=", std::abs(setup.segmentation),
      Ratio(model.RunCount(), segments), 100 * Ratio(outcome.right, segments),
      100 * Ratio(outcome.unpredicted, segments),
      Ratio(model.Pairs(0, model.RunCount()), outcome.finish));
}

}  // namespace ps2host
