// --vu-bench: chooses the tool by the switches, and is itself the one that times the runs.
#include <algorithm>
#include <cinttypes>
#include <map>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "runtime/vu/hash.h"
#include "runtime/vu/probes.h"
#include "runtime/vu/tools/bench_modes.h"

namespace ps2host {
namespace {

constexpr size_t kReportedBlocks = 40;

// Of everything that a pass's runs leave behind. Fast mode may differ in MAC and status alone.
struct StateHashes {
  // Two words make one hash step, the high one in the upper half: low 1 and high 2 give
  // 0x200000001. Words marked as MAC and status go into the first hash only, so the second can be
  // compared between fast mode and normal mode.
  void Fold(u32 low, u32 high, bool mac_and_status = false) {
    const u64 word = u64{high} << 32 | low;
    all = vu::HashStep(all, word);
    if (!mac_and_status) but_flags = vu::HashStep(but_flags, word);
  }
  void Fold(std::span<const u32> words) {
    // Takes words in twos, so the span must have an even length, as four lanes and the 32 integer
    // registers have.
    for (size_t i = 0; i < words.size(); i += 2) Fold(words[i], words[i + 1]);
  }
  // The order of these steps is part of the result: moving or adding one changes the hashes, and
  // they no longer compare with those printed before.
  void Fold(const Vu& unit) {
    for (const VuVector& reg : unit.regs.vf) Fold(reg.lanes);
    Fold(unit.regs.vi);
    Fold(unit.regs.acc.lanes);
    Fold(unit.flags.mac, unit.flags.status, /*mac_and_status=*/true);
    // Clip shares its step with P and counts in both hashes, unlike the two flags above.
    Fold(unit.flags.clip, unit.p);
    for (const VuVector& quadword : unit.Data()) Fold(quadword.lanes);
  }

  u64 all = vu::kHashStart;
  u64 but_flags = vu::kHashStart;
};

struct Totals {
  u64 nanoseconds = 0;
  u64 runs = 0;
  u64 pairs = 0;
};

struct Pass {
  Totals totals;
  std::map<VuProgramKey, Totals> programs;
  StateHashes hashes;
};

using PcCountTables = std::map<VuProgramKey, VuPcCounts>;

// Replays each run once, with loading and hashing kept outside the timed part. The hashes carry on
// from run to run, so they depend on the order of the runs as well as on their results.
Pass RunPass(VuReplayer& replayer, VuRuns runs, PcCountTables* pc_counts) {
  Pass pass;
  for (const VuRunRecord& run : runs) {
    replayer.Load(run);
    if (pc_counts != nullptr) {
      // The first run of a program makes its table and later runs add to the same one. A std::map
      // doesn't move its elements, so the pointer stays valid while other tables are added. A set
      // pointer also keeps the run in the interpreter, see MayAccelerate.
      replayer.unit.pc_counts =
          &pc_counts->try_emplace(run.program, replayer.unit.Code().PairCount()).first->second;
    }
    const u64 began = MonotonicNanoseconds();
    const u64 pairs = replayer.Run();
    const u64 nanoseconds = MonotonicNanoseconds() - began;
    // The same figures go to the whole pass and to the run's program, so the programs' times add
    // up to the pass's time.
    for (Totals* totals : {&pass.totals, &pass.programs[run.program]}) {
      totals->nanoseconds += nanoseconds;
      totals->pairs += pairs;
      ++totals->runs;
    }
    pass.hashes.Fold(replayer.unit);
  }
  // The tables belong to the caller and may go before the unit does.
  replayer.unit.pc_counts = nullptr;
  return pass;
}

void PrintPrograms(const Pass& pass) {
  std::vector<std::pair<u64, VuProgramKey>> ranked;
  for (const auto& [key, totals] : pass.programs) ranked.emplace_back(totals.nanoseconds, key);
  // Sorts by time first; programs with equal times are ordered by their keys.
  std::ranges::sort(ranked, std::greater{});
  u64 so_far = 0;
  for (const auto& [nanoseconds, key] : ranked) {
    const Totals& totals = pass.programs.at(key);
    // A running sum down the ranking: times of 6, 3 and 1 ms show 60%, 90% and 100% so far.
    so_far += nanoseconds;
    PrintReport("  program %s: %.2f ms (%.1f%%, %.1f%% so far), %" PRIu64 " runs, %" PRIu64
                " pairs, %.2f ns a pair\n",
                key.Text().c_str(), nanoseconds / 1e6,
                100 * Ratio(nanoseconds, pass.totals.nanoseconds),
                100 * Ratio(so_far, pass.totals.nanoseconds), totals.runs, totals.pairs,
                Ratio(nanoseconds, totals.pairs));
  }
}

void WritePcCounts(const std::string& path, const PcCountTables& tables) {
  const vu::OwnedStream file = vu::OpenOwnedStream(path, "w");
  if (file == nullptr) return;
  for (const auto& [key, counts] : tables) {
    for (u32 index = 0; index < counts.size(); ++index) {
      // Pairs that never ran get no line. The others show the program's hash and start, the pair's
      // byte address and its count.
      if (counts[index] == 0) continue;
      std::fprintf(file.get(), "%08X %04X %04X %" PRIu64 "\n", key.hash, key.start,
                   index * vu::kPairBytes, counts[index]);
    }
  }
}

void PrintBlocks(const VuBlockProfile& profile, int passes) {
  std::vector<VuBlockStats> ranked;
  VuBlockStats total;
  for (const auto& [block, stats] : profile.blocks) {
    ranked.push_back(stats);
    // The totals take in every block before the list is cut, so the shares below are of the whole
    // and the last one listed may stay under 100% so far.
    total.nanoseconds += stats.nanoseconds;
    total.entries += stats.entries;
    total.pairs += stats.pairs;
  }
  std::ranges::sort(ranked, std::greater{}, &VuBlockStats::nanoseconds);
  ranked.resize(std::min(ranked.size(), kReportedBlocks));
  u64 so_far = 0;
  for (const VuBlockStats& stats : ranked) {
    so_far += stats.nanoseconds;
    PrintReport("  block %04X:%04X %.1f%% (%.1f%% so far), %" PRIu64
                " entries, %.1f pairs an entry, %.2f ns a pair\n",
                stats.program_start, stats.pc, 100 * Ratio(stats.nanoseconds, total.nanoseconds),
                100 * Ratio(so_far, total.nanoseconds), stats.entries,
                Ratio(stats.pairs, stats.entries), Ratio(stats.nanoseconds, stats.pairs));
  }
  // The blocks gather over all passes, so the entries are divided by the number of passes; the
  // ratios need no such step. The caller passes at least 1.
  PrintReport("  %zu blocks, %" PRIu64 " entries a pass, %.1f pairs an entry\n",
              profile.blocks.size(), total.entries / static_cast<u64>(passes),
              Ratio(total.pairs, total.entries));
}

}  // namespace

int TimeVuRuns(VuReplayer& replayer, VuRuns runs, int repeats) {
  const std::optional<std::string> pc_counts_path = SwitchText("PS2HOST_VU_PC_COUNTS");
  const bool by_block = SwitchPresent("PS2HOST_VU_BY_BLOCK");
  // The counts add up over passes, so with a count file there is one pass only, whatever was asked
  // for. Otherwise zero or fewer repeats still give one.
  const int passes = pc_counts_path ? 1 : std::max(repeats, 1);
  PcCountTables pc_counts;
  VuBlockProfile blocks;
  // The profile lives in this function while the unit belongs to the caller, so the pointer is
  // taken back after the last pass.
  if (by_block) replayer.unit.block_profile = &blocks;

  Pass best, last;
  for (int index = 0; index < passes; ++index) {
    last = RunPass(replayer, runs, pc_counts_path ? &pc_counts : nullptr);
    // Keeps the fastest pass whole, with its programs: passes of 12, 10 and 11 ms leave the second
    // here and the third in `last`.
    if (index == 0 || last.totals.nanoseconds < best.totals.nanoseconds) best = last;
  }
  replayer.unit.block_profile = nullptr;

  if (SwitchPresent("PS2HOST_VU_BY_PROGRAM")) PrintPrograms(best);
  if (pc_counts_path) WritePcCounts(*pc_counts_path, pc_counts);
  if (by_block) PrintBlocks(blocks, passes);
  // Time comes from the fastest pass, but the pair count and both hashes come from the last one.
  PrintReport("vu-bench: %zu runs, %" PRIu64
              " pairs, best pass %.1f ms, %.2f ns a pair; state hash %016" PRIX64
              " (but MAC and STATUS: %016" PRIX64 ")\n",
              runs.size(), last.totals.pairs, best.totals.nanoseconds / 1e6,
              Ratio(best.totals.nanoseconds, last.totals.pairs), last.hashes.all,
              last.hashes.but_flags);
  return kVuToolDone;
}

namespace {

// The order of the tests decides when several switches are set. The first two tools get the path
// and are chosen before any run is loaded here; the rest share one loaded file and one replayer.
int ChooseAndRunTool(const std::string& path, int repeats, bool fast) {
  if (SwitchPresent("PS2HOST_VU_DEPS")) return Vu::Dependencies(path);
  if (const auto settings = SwitchText("PS2HOST_VU_SPEC")) return Vu::Speculate(path, *settings);

  const auto runs = LoadVuRunFile(path);
  if (!runs) return kVuToolFailed;
  VuReplayer replayer;
  replayer.unit.fast_mode = fast;
  if (const auto settings = SwitchText("PS2HOST_VU_PERTURB")) {
    return PerturbVuRun(replayer, *runs, *settings);
  }
  if (const auto pattern = SwitchText("PS2HOST_VU_FIND")) {
    const auto steps = SwitchText("PS2HOST_VU_STEPS");
    // Steps are looked up only when the find switch has a text, and then they win and the pattern
    // goes unused.
    return steps ? StepVuRun(replayer, *runs, *steps) : FindVuStore(replayer, *runs, *pattern);
  }
  return TimeVuRuns(replayer, *runs, repeats);
}

}  // namespace

// Turns a refused file into an exit code of its own, apart from the one for a load that gives no
// runs. The exception is caught here for every tool that the chooser can call.
int Vu::Bench(const std::string& path, int repeats, bool fast) {
  try {
    return ChooseAndRunTool(path, repeats, fast);
  } catch (const VuRunFileRefused& refused) {
    Log("vu: %s is no file of VU runs: %s", path.c_str(), refused.reason.c_str());
    return kVuToolNotRuns;
  }
}

}  // namespace ps2host
