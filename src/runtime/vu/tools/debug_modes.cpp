// The modes of --vu-bench that explain a microprogram: perturb, find and step.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "base/log.h"
#include "base/text.h"
#include "runtime/core/float_bits.h"
#include "runtime/vu/probes.h"
#include "runtime/vu/tools/bench_modes.h"

namespace ps2host {
namespace {

// A loop must go on for this long after the disturbed arrival, for the change to reach memory.
constexpr u64 kLaterArrivals = 8;

// The default width of 0 adds no padding; a larger one lines the numbers up in columns.
std::string FloatsText(const VuVector& v, int width = 0) {
  std::string text;
  for (const u32 bits : v.lanes) text += Format(" %*g", width, FloatFromBits(bits));
  return text;
}

void PrintRegisters(const Vu& unit, const char* title) {
  PrintReport("  %s (pc %04X):\n", title, unit.end_address);
  for (u32 reg = 0; reg < vu::kVfCount; ++reg) {
    const VuVector& v = unit.regs.vf[reg];
    PrintReport("    vf%02u%s   [%08X %08X %08X %08X]\n", reg, FloatsText(v, 12).c_str(), v[0],
                v[1], v[2], v[3]);
  }
  PrintReport("    vi:");
  for (u32 reg = 0; reg < vu::kViCount; ++reg) PrintReport(" %X", unit.Vi(reg));
  PrintReport("\n    Q %g  I %08X  ACC%s\n", FloatFromBits(unit.regs.vi[lifted::kVuQ]),
              unit.regs.vi[lifted::kVuI], FloatsText(unit.regs.acc).c_str());
}

// Only the first span's length bounds the loop, so the second must be at least as long. Positions
// are quadword indexes in hex, not byte addresses: byte address 0x100 shows as 10.
void PrintDifferences(std::span<const VuVector> before, std::span<const VuVector> after) {
  int count = 0;
  PrintReport("\nquadwords that differ:");
  for (u32 quadword = 0; quadword < before.size(); ++quadword) {
    if (before[quadword] == after[quadword]) continue;
    PrintReport(" %X", quadword);
    ++count;
  }
  PrintReport("\n%d quadwords differ\n", count);
}

// The undisturbed replay of run `index` has just ended.
void ReportPerturbation(VuReplayer& replayer, VuRuns runs, size_t index, VuPerturbProbe& probe,
                        u64 arrival) {
  // A copy, because the second replay overwrites the unit's data memory.
  const std::vector undisturbed(replayer.unit.Data().begin(), replayer.unit.Data().end());
  // Takes the first replay's values for the report and empties the list. The probe counts arrivals
  // by the list's length, so leftover values would shift the arrival that is changed.
  const std::vector<u32> vi_values = std::exchange(probe.vi_values, {});
  // Until here the target was 0, which the length never equals after an append, so the first
  // replay ran undisturbed.
  probe.target = arrival;
  replayer.Load(runs[index]);
  replayer.Run();

  PrintReport("run %zu: %zu arrivals at %04X, vf%u lane %u changed at arrival %" PRIu64 "\n", index,
              vi_values.size(), probe.pc, probe.vf, probe.lane, arrival);
  PrintReport("vi%u at arrivals:", probe.vi);
  for (const u32 value : vi_values) PrintReport(" %X", value);
  PrintDifferences(undisturbed, replayer.unit.Data());
}

// Either one word in any lane, or the low byte of each lane, as in a colour.
struct Pattern {
  static constexpr u32 kAnyLane = 0xFFFFFFFF;

  bool Matches(const VuVector& quadword) const {
    // The second value chooses the mode. With 3F800000,FFFFFFFF,0,0 a quadword matches if any lane
    // holds 3F800000. With FF,80,0,80 the lanes must match in order by their low bytes, so 1FF
    // fits the first lane. Only the memory is masked, so in this mode a pattern value above FF
    // matches nothing.
    if (values[1] == kAnyLane) return std::ranges::count(quadword.lanes, values[0]) != 0;
    return std::ranges::equal(quadword.lanes, values.lanes, {},
                              [](u32 lane) { return lane & 0xFF; });
  }
  std::optional<u32> FindIn(const Vu& unit) const {
    for (u32 quadword = 0; quadword < unit.Data().size(); ++quadword) {
      if (Matches(unit.data[quadword])) return quadword;
    }
    return std::nullopt;
  }

  VuVector values{};
};

// Finds the storing pair by halving, replaying the run from its start with a different pair limit
// each time. The pattern must be absent before the first pair and present after the last, which
// the caller has checked.
void ReportStoringPair(VuReplayer& replayer, const VuRunRecord& run, const Pattern& pattern,
                       u64 total_pairs) {
  const auto replay = [&](u64 pairs) {
    replayer.Load(run);
    replayer.Run(pairs);
  };
  u64 before = 0, after = total_pairs;
  // The pattern is absent after `before` pairs and present after `after`, and each step keeps that
  // true. If the seventh of 10 pairs stores it, the middles are 5, 7 and 6, and the search ends
  // with 6 and 7.
  while (after - before >= 2) {
    const u64 middle = (before + after) / 2;
    replay(middle);
    (pattern.FindIn(replayer.unit) ? after : before) = middle;
  }
  // The last replay of the search may have stopped at either end, so both states are made anew. A
  // run that stops at its limit still delivers its pending results, so the registers include
  // values whose latency had not passed.
  replay(before);
  PrintReport("  the storing pair: after %" PRIu64 " pairs\n", before);
  PrintRegisters(replayer.unit, "before the storing pair");
  replay(after);
  PrintRegisters(replayer.unit, "after it");
}

}  // namespace

int PerturbVuRun(VuReplayer& replayer, VuRuns runs, const std::string& settings) {
  VuPerturbProbe probe;
  u32 start = 0, skip = 0;
  u64 arrival = 0;
  // Addresses are hex and the rest decimal. The seventh field may be left out and then skips no
  // run; fewer than six are refused.
  if (std::sscanf(settings.c_str(), "%x,%x,%" SCNu64 ",%u,%u,%u,%u", &start, &probe.pc, &arrival,
                  &probe.vf, &probe.lane, &probe.vi, &skip) < 6) {
    return kVuToolBadSwitch;
  }
  // The probe indexes the registers with these numbers unchecked, so they are tested before it is
  // attached.
  if (probe.vf >= vu::kVfCount || probe.lane >= vu::kLaneCount || probe.vi >= vu::kViCount) {
    Log("vu: PS2HOST_VU_PERTURB needs vf 0 to 31, lane 0 to 3 and vi 0 to 15");
    return kVuToolBadSwitch;
  }

  int result = kVuToolFailed;
  // While the probe is set, MayAccelerate keeps runs in the interpreter, which is the engine that
  // reports arrivals to it.
  replayer.unit.perturb_probe = &probe;
  for (size_t index = 0; index < runs.size() && result != kVuToolDone; ++index) {
    if (runs[index].header.start != start) continue;
    probe.vi_values.clear();
    replayer.Load(runs[index]);
    replayer.Run();
    // Arrival 5 needs a run with at least 13 arrivals. The skip count goes down only for runs that
    // pass this first test, so a skip of 2 passes over two long enough runs and takes the third.
    if (probe.vi_values.size() < arrival + kLaterArrivals || skip-- != 0) continue;
    ReportPerturbation(replayer, runs, index, probe, arrival);
    result = kVuToolDone;
  }
  replayer.unit.perturb_probe = nullptr;
  if (result != kVuToolDone) {
    PrintReport("no run from %04X reaches %04X %" PRIu64 " times\n", start, probe.pc,
                arrival + kLaterArrivals);
  }
  return result;
}

int FindVuStore(VuReplayer& replayer, VuRuns runs, const std::string& settings) {
  Pattern pattern;
  VuVector& v = pattern.values;
  if (std::sscanf(settings.c_str(), "%x,%x,%x,%x", &v[0], &v[1], &v[2], &v[3]) != 4) {
    return kVuToolBadSwitch;
  }
  // The search needs replays that stop after an exact number of pairs, and the interpreter tests
  // the limit before each pair.
  replayer.unit.accelerated_allowed = false;
  for (size_t index = 0; index < runs.size(); ++index) {
    replayer.Load(runs[index]);
    // A run that starts with the pattern in memory can't show which pair stores it, and would
    // break the halving search, which needs it absent at 0 pairs.
    if (pattern.FindIn(replayer.unit)) continue;
    const u64 pairs = replayer.Run();
    const std::optional<u32> quadword = pattern.FindIn(replayer.unit);
    if (!quadword) continue;
    PrintReport("run %zu (pc %04X, %" PRIu64 " pairs) stores it at quadword %u\n", index,
                runs[index].header.start, pairs, *quadword);
    ReportStoringPair(replayer, runs[index], pattern, pairs);
    return kVuToolDone;
  }
  PrintReport("no run stores it\n");
  return kVuToolFailed;
}

int StepVuRun(VuReplayer& replayer, VuRuns runs, const std::string& settings) {
  constexpr u32 kShown[] = {18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  u32 index = 0;
  u64 from = 0, to = 0;
  // Fields left out stay 0, so "5" alone shows run 5 before its first pair.
  std::sscanf(settings.c_str(), "%u,%" SCNu64 ",%" SCNu64, &index, &from, &to);
  replayer.unit.accelerated_allowed = false;
  const Vu& unit = replayer.unit;
  // Each line replays the run from its start up to that many pairs, so late ranges take longer.
  // The range includes `to`; past the end of the run, the lines repeat its final state. An index
  // beyond the file prints nothing.
  for (u64 pairs = from; pairs <= to && index < runs.size(); ++pairs) {
    replayer.Load(runs[index]);
    replayer.Run(pairs);
    PrintReport("%" PRIu64 " pc %04X ACC%s", pairs, unit.end_address,
                FloatsText(unit.regs.acc).c_str());
    for (const u32 reg : kShown)
      PrintReport(" | vf%u%s", reg, FloatsText(unit.regs.vf[reg]).c_str());
    PrintReport("\n");
  }
  return kVuToolDone;
}

}  // namespace ps2host
