// PS2HOST_VU_SPEC: could VU1 runs be executed ahead of time from a predicted state? Simulates
// several schedules, and then really runs the segments that were judged right from their
// prediction.
#include <cinttypes>
#include <cstdio>

#include "base/log.h"
#include "base/switches.h"
#include "runtime/vu/tools/spec_schedule.h"

namespace ps2host {
namespace {

constexpr u64 kReportedMismatches = 8;

// Only the first character counts: "0" and "0x1" both switch it off, while "off" leaves it on.
bool OnUnlessZero(const char* name) { return !SwitchText(name).value_or("").starts_with('0'); }

int SwitchInteger(const char* name, int fallback) {
  // The bound fits an int on both sides, so the cast loses nothing and the value can later be
  // negated.
  constexpr i64 kBound = 1 << 30;
  return static_cast<int>(std::clamp(SwitchNumber(name).value_or(fallback), -kBound, kBound));
}

// `numbers` is "workers,window,unit cost", or the start of that.
std::optional<VuSpecSetup> ReadSetup(const std::string& numbers) {
  VuSpecSetup setup;
  // Fields that are not reached keep their defaults: "8,128" sets workers and window and leaves
  // the unit cost at 400.
  std::sscanf(numbers.c_str(), "%d,%d,%d", &setup.workers, &setup.window, &setup.unit_cost);
  // Schedule picks the least busy of its workers, so it needs one, and it casts window and cost to
  // unsigned types, where a negative number would become huge.
  if (setup.workers < 1 || setup.window < 0 || setup.unit_cost < 0) {
    Log("vu-spec: PS2HOST_VU_SPEC needs at least 1 worker, and no negative window or cost");
    return std::nullopt;
  }
  setup.segmentation = SwitchInteger("PS2HOST_VU_SPEC_SEG", setup.segmentation);
  setup.oracle_distance = SwitchInteger("PS2HOST_VU_SPEC_BACK", 0);
  setup.program_predictor = SwitchText("PS2HOST_VU_SPEC_PRED") == "program";
  return setup;
}

// The findings are those of the standard pool.
VuSpecFindings SimulateAll(VuSpecModel& model, const VuSpecSetup& chosen) {
  constexpr VuSpecSetup kStandard;
  constexpr int kWideWindow = 128;
  // Varies the pool and the segmentation only; unit cost and the choice of source run stay as
  // chosen in every schedule.
  const auto with = [&](int workers, int window, int segmentation) {
    VuSpecSetup setup = chosen;
    setup.workers = workers;
    setup.window = window;
    setup.segmentation = segmentation;
    return setup;
  };

  VuSpecFindings findings;
  // Only this call collects findings. Passing them to the later ones too would mix the failures of
  // different schedules and have Verify run overlapping segments.
  VuSpecSimulate(model, with(kStandard.workers, kStandard.window, chosen.segmentation), &findings);
  for (const int segmentation : {1, 4, 16, -64, VuSpecSetup::kWherePredictable}) {
    for (const int workers : {4, 8}) {
      // Four workers at the chosen segmentation already have their line from the call above, there
      // with the 64-run window. With the default segmentation of 8 nothing is skipped, and the
      // loop prints ten lines.
      if (workers == kStandard.workers && segmentation == chosen.segmentation) continue;
      VuSpecSimulate(model, with(workers, kWideWindow, segmentation));
    }
  }
  if (chosen.workers != kStandard.workers || chosen.window != kStandard.window) {
    VuSpecSimulate(model, chosen);
  }
  return findings;
}

void PrintHeading(const VuSpecModel& model, const VuSpecSetup& setup) {
  u64 vif_lanes = 0;
  for (size_t run = 0; run < model.RunCount(); ++run) vif_lanes += model.Info(run).vif_lanes;
  PrintReport("vu-spec: %zu runs, %" PRIu64
              " pairs; the VIF wrote %.1f quadwords between runs on average; "
              "%d pairs a unit's cost%s\n",
              model.RunCount(), model.Pairs(0, model.RunCount()),
              Ratio(vif_lanes, model.RunCount()), setup.unit_cost,
              setup.oracle_distance != 0 ? " (oracle predictor)" : "");
}

// The heading can name 4 workers outright because SimulateAll collects failures from the standard
// pool alone. Each wrong prediction is counted under its first difference, so inputs that were
// also wrong behind that one do not show up here.
void PrintFailures(const VuSpecFailures& failures, int segmentation) {
  PrintReport(
      "vu-spec: wrong predictions (4 workers, segments of %d), by the first thing that differed:",
      segmentation);
  for (const auto& [reason, count] : failures.by_reason)
    PrintReport(" %s %" PRIu64, reason.c_str(), count);
  PrintReport("\nvu-spec: first wrong memory read, by program and field:");
  for (const auto& [where, count] : MostFrequent(failures.by_program_and_lane)) {
    // The lane index is split into a quadword address and a position in it: with four lanes to a
    // quadword, lane 18 is printed as address 004 and the letter of position 2.
    const auto& [program, lane] = where;
    PrintReport(" %s@%03X.%c %" PRIu64, program.Text().c_str(), lane / vu::kLaneCount,
                vu::LaneLetter(lane % vu::kLaneCount), count);
  }
  PrintReport("\n");
}

// Loads a run with every cell taken from `value_of`. TOP and ITOP stay the record's.
template <class ValueOf>
void VuSpecLoadRun(VuReplayer& replayer, const VuRunRecord& record, ValueOf value_of) {
  VuRunHeader registers = record.header;
  VuDataImage data(kVu1DataLanes);
  // Registers and data memory share one cell numbering, so this single loop fills both. Only the
  // microcode, and the header fields that are not cells, come straight from the record.
  for (u32 cell = 0; cell < kVuCellCount; ++cell)
    WriteVuCell(registers, data, cell, value_of(cell));
  replayer.LoadAfresh(registers, record.micro, data);
}

struct Mismatch {
  size_t run;
  const char* reason;
};

// Replays the segment as a worker would, carrying its own results from run to run, and returns the
// first difference found. XGKICK hashes are compared after every run, data memory once at the end.
std::optional<Mismatch> RunFromPrediction(VuSpecModel& model, VuReplayer& replayer,
                                          const VuSegment& segment) {
  // Shared by all runs of the segment, since the final comparison needs the lanes that any of them
  // wrote.
  VuAccessTracker tracker;
  for (size_t run = segment.first; run < segment.end; ++run) {
    // Copied before the next load replaces the replayer's state, because the lambda below reads
    // the previous run's results from these copies.
    const VuRunHeader registers = replayer.Registers();
    const VuDataImage data = replayer.Data();
    VuSpecLoadRun(replayer, model.Record(run), [&](u32 cell) {
      if (run == segment.first) return model.Predict(segment, cell);
      // Between runs, what changed from outside is taken from the record, as a worker would
      // receive it. Everything else must be what the speculated runs left, or an error in them
      // would be hidden by the recorded values.
      return model.Info(run).set_from_outside[cell] ? model.Recorded(run, cell)
                                                    : ReadVuCell(registers, data, cell);
    });
    replayer.RunTracked(tracker);
    if (replayer.kick_hash != model.Info(run).kick_hash) return Mismatch{run, "XGKICKs"};
  }

  const VuDataImage speculated = replayer.Data();
  // The true result comes from the last run alone, started from its recorded state. That replaces
  // the speculated state, hence the copy taken first.
  replayer.LoadAfresh(model.Record(segment.end - 1));
  replayer.Run();
  const VuDataImage real = replayer.Data();
  const auto same = [&](u32 lane) { return speculated[lane] == real[lane]; };
  // Lanes that the segment did not write may still hold a wrong guess without making its result
  // wrong, so they are left out.
  if (std::ranges::all_of(tracker.writes, same)) return std::nullopt;
  return Mismatch{segment.end - 1, "data written"};
}

// Lists the start cells whose guess was wrong, whether or not the segment reads them. Register
// fields are named; data lanes are only counted, as there can be very many.
void PrintMismatch(VuSpecModel& model, const VuSegment& segment, Mismatch mismatch) {
  PrintReport(
      "vu-spec: segment %zu-%zu (from %zu) differs at run %zu (%s), %s; "
      "predicted registers other than the true start:",
      segment.first, segment.end - 1, segment.source, mismatch.run,
      model.Record(mismatch.run).program.Text().c_str(), mismatch.reason);
  u32 wrong_lanes = 0;
  for (u32 cell = 0; cell < kVuCellCount; ++cell) {
    if (model.Predict(segment, cell) == model.Recorded(segment.first, cell)) continue;
    if (cell >= kVuFieldCount) {
      ++wrong_lanes;
      continue;
    }
    PrintReport(" %s", VuFieldName(cell).c_str());
    // Cells below kFieldVi0 are parts of vectors, so the name alone would not tell which lane is
    // meant.
    if (cell < kFieldVi0) PrintReport("%c", vu::LaneLetter(cell % vu::kLaneCount));
  }
  PrintReport("; %u data fields\n", wrong_lanes);
}

// Returns how many gave a different result.
u64 Verify(VuSpecModel& model, std::span<const VuSegment> segments) {
  VuReplayer replayer;
  replayer.Observe();
  u64 mismatches = 0;
  for (const VuSegment& segment : segments) {
    const std::optional<Mismatch> mismatch = RunFromPrediction(model, replayer, segment);
    // The post-increment counts every mismatch, while only the first 8 are printed in detail.
    if (mismatch && mismatches++ < kReportedMismatches) PrintMismatch(model, segment, *mismatch);
  }
  PrintReport("vu-spec: %zu segments judged right run from their predictions: %" PRIu64
              " gave a different result\n",
              segments.size(), mismatches);
  return mismatches;
}

}  // namespace

// Text before the first comma of `settings` names the live-ins and the rest goes to ReadSetup. The
// numbers are checked before anything is loaded, so a bad switch is reported without reading the
// run file. The exit code tells a bad switch, a failed load and a mismatch apart; wrong
// predictions in the simulation do not count as a mismatch, only segments judged right that then
// replay differently.
int Vu::Speculate(const std::string& path, const std::string& settings) {
  const size_t comma = settings.find(',');
  const auto setup = ReadSetup(comma == std::string::npos ? "" : settings.substr(comma + 1));
  if (!setup) return kVuToolBadSwitch;
  const auto runs = LoadVuRunFile(path);
  if (!runs || runs->empty()) return kVuToolFailed;
  auto live_ins = LoadVuLiveIns(settings.substr(0, comma));
  if (!live_ins) return kVuToolFailed;

  // The model keeps a span over the runs, so `runs` has to stay alive until Verify is done; the
  // live-ins are handed over.
  VuSpecModel model(*runs, std::move(*live_ins),
                    {.use_twins = OnUnlessZero("PS2HOST_VU_SPEC_WRITES"),
                     .twins_share_signature = OnUnlessZero("PS2HOST_VU_SPEC_SIGNATURE")});
  PrintHeading(model, *setup);
  const VuSpecFindings findings = SimulateAll(model, *setup);
  PrintFailures(findings.failures, setup->segmentation);
  return Verify(model, findings.right_segments) == 0 ? kVuToolDone : kVuToolMismatch;
}

}  // namespace ps2host
