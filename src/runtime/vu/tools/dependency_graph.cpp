/*
 * Replays recorded runs in order and links each to the earlier runs whose results it used. An
 * undisturbed replay with an access tracker gives the memory lanes a run needed; further replays,
 * each with one register location randomised, show which registers mattered. Tables of the last
 * writer of each lane and location turn those inputs into edges, and a history for each start
 * address tells whether an input was predictable. Runs must be added in file order, because the
 * tables and the histories describe what came before.
 */
#include "runtime/vu/tools/dependency_graph.h"

#include <deque>
#include <ranges>

#include "base/clock.h"
#include "base/log.h"
#include "base/text.h"
#include "runtime/vu/hash.h"

namespace ps2host {
namespace {

// One random value may happen to leave the results as they were, for instance when a single bit is
// tested; a second trial makes a missed read less likely.
constexpr int kTrialsPerLocation = 2;
constexpr size_t kRunsPerProgressLine = 2000;
constexpr char kMemoryReason[] = "memory";

// The registers, numbered. VF00 and VI00 are constants, and take no part.
enum Location : u32 {
  kVf0 = 0,
  kVi0 = 32,
  kAcc = 48,
  kR,
  kI,
  kQ,
  kMac,
  kStatus,
  kClip,
  kP,
  kLocations
};

auto VariableLocations() {
  return std::views::iota(u32{1}, u32{kLocations}) |
         std::views::filter([](u32 location) { return location != kVi0; });
}

bool IsIntegerRegister(u32 location) { return location >= kVi0 && location < kAcc; }

std::string VuLocationName(u32 location) {
  // The order must match Location from kAcc onwards, as a name is found by the distance from it.
  constexpr const char* kNames[] = {"ACC", "R", "I", "Q", "MAC", "STATUS", "CLIP", "P"};
  if (location >= kAcc) return kNames[location - kAcc];
  return location < kVi0 ? Format("VF%02u", location) : Format("VI%02u", location - kVi0);
}

// The one or four words of a location; const when `regs` is.
template <class Header>
auto WordsAt(Header& regs, u32 location) {
  const auto one = [](auto& word) { return std::span(&word, 1); };
  const auto four = [](auto& vector) { return std::span(&vector[0], vu::kLaneCount); };
  switch (location) {
    case kAcc: return four(regs.acc);
    case kR: return one(regs.vi[lifted::kVuR]);
    case kI: return one(regs.vi[lifted::kVuI]);
    case kQ: return one(regs.vi[lifted::kVuQ]);
    case kMac: return one(regs.flags.mac);
    case kStatus: return one(regs.flags.status);
    case kClip: return one(regs.flags.clip);
    case kP: return one(regs.p);
    default: return location < kVi0 ? four(regs.vf[location]) : one(regs.vi[location - kVi0]);
  }
}

bool SameAt(const VuRunHeader& a, const VuRunHeader& b, u32 location) {
  return std::ranges::equal(WordsAt(a, location), WordsAt(b, location));
}

// Limits a random value to the bits that the location can hold, so that a disturbed run does not
// start with stray upper bits.
u32 ValueMask(u32 location) {
  if (IsIntegerRegister(location) || location == kMac) return 0xFFFF;
  return location == kStatus ? VuFlags::kStatusMask : location == kClip ? VuFlags::kClipMask : ~0u;
}

// The state starts from a constant and carries on from trial to trial, so a file gets the same
// sequence of values on each analysis.
class SplitMix64 {
 public:
  u64 Next() {
    u64 z = state_ += vu::kHashSpread;
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
    z = (z ^ z >> 27) * 0x94D049BB133111EB;
    return z ^ z >> 31;
  }

 private:
  u64 state_ = vu::kHashSpread;
};

struct VuRunOutcome {
  u64 pairs;
  u64 kick_hash;
  VuDataImage data;
  VuRunHeader registers;
};

// The last two runs that began at one address, from which the next one's inputs are guessed.
class VuProgramHistory {
 public:
  // Keeps a pointer to the caller's record, which must stay in place while the analysis lasts.
  void Add(const VuRunRecord& run) {
    latest_.push_front(&run);
    if (latest_.size() > 2) latest_.pop_back();
  }

  bool PredictsLane(const VuRunRecord& run, u32 lane) const {
    return std::ranges::any_of(latest_,
                               [&](auto* old) { return old->data[lane] == run.data[lane]; });
  }

  bool PredictsLocation(const VuRunRecord& run, u32 location) const {
    const auto repeats = [&](auto* old) { return SameAt(old->header, run.header, location); };
    if (std::ranges::any_of(latest_, repeats)) return true;
    if (!IsIntegerRegister(location) || latest_.size() < 2) return false;
    const auto value = [&](const VuRunRecord& of) { return WordsAt(of.header, location)[0]; };
    // Continues the last step modulo 65536: after 0x0010 and then 0x0018 it expects 0x0020, and
    // after 0xFFF8 and then 0 it expects 8.
    return value(run) == ((2 * value(*latest_[0]) - value(*latest_[1])) & 0xFFFF);
  }

 private:
  std::deque<const VuRunRecord*> latest_;
};

class Analyser {
 public:
  explicit Analyser(VuDependencyOptions options) : options_(options) { replayer_.Observe(); }

  void AddRun(const VuRunRecord& run, const VuRunRecord* next) {
    if (options_.trace) Log("run %zu pc %X", graph_.runs.size(), run.header.start);
    VuAccessTracker tracker;
    replayer_.LoadAfresh(run);
    // The outcome is copied out because ReadsLocation loads and runs the same replayer again.
    const VuRunOutcome outcome = Outcome(replayer_.RunTracked(tracker));

    VuProgramHistory& history = histories_[run.header.start];
    Inputs inputs;
    for (const u32 lane : tracker.reads) {
      NoteInput(inputs, lane_writers_[lane], kMemoryReason, history.PredictsLane(run, lane));
    }
    for (const u32 location : VariableLocations()) {
      if (!ReadsLocation(run, outcome, location)) continue;
      NoteInput(inputs, location_writers_[location], VuLocationName(location),
                history.PredictsLocation(run, location));
    }
    // Joins the history after the inputs were judged; otherwise the run would predict itself.
    history.Add(run);

    // Writers are noted after the inputs were looked up, or a run could depend on itself, and
    // before the push below, while the size of graph_.runs is still this run's index.
    NoteWrites(run, outcome, tracker);
    // Must follow NoteWrites, which would otherwise restore a writer whose value was replaced from
    // outside.
    if (next != nullptr) ForgetWhatChangesBefore(*next, outcome);
    graph_.runs.push_back({run.header.start, std::max<u64>(outcome.pairs, 1), MakeEdges(inputs)});
  }

  VuDependencyGraph TakeGraph() { return std::move(graph_); }

 private:
  using Writer = std::optional<size_t>;
  // For each writer, what was read from it, and whether all of that was predicted.
  using Inputs = std::map<size_t, std::map<std::string, bool>>;

  static void NoteInput(Inputs& inputs, Writer writer, const std::string& reason, bool predicted) {
    // An input with no writer gives no edge. The lanes share the reason "memory", so one
    // unpredicted lane makes that whole reason unpredicted.
    if (writer) inputs[*writer].try_emplace(reason, true).first->second &= predicted;
  }

  VuRunOutcome Outcome(u64 pairs) const {
    return {pairs, replayer_.kick_hash, replayer_.Data(), replayer_.Registers()};
  }

  // Tells whether the location's starting value affects the outcome, and stops at the first trial
  // that shows it. The limit is four times the normal length but at least 4096 pairs: a run of 500
  // gets 4096, one of 3000 gets 12000.
  bool ReadsLocation(const VuRunRecord& run, const VuRunOutcome& expected, u32 location) {
    // Bounds a disturbed run that no longer ends.
    const u64 limit = std::max<u64>(4 * expected.pairs, 4096);
    for (int trial = 0; trial < kTrialsPerLocation; ++trial) {
      if (options_.trace) Log("  %s %d", VuLocationName(location).c_str(), trial);
      replayer_.LoadAfresh(WithRandomValue(run.header, location), run.micro, run.data);
      const VuRunOutcome outcome = Outcome(replayer_.Run(limit));
      if (outcome.pairs >= limit) ++graph_.replays_at_limit;
      if (Differs(outcome, expected, run.header, location)) return true;
    }
    return false;
  }

  VuRunHeader WithRandomValue(VuRunHeader registers, u32 location) {
    VuVector value;
    for (u32& lane : value.lanes) lane = static_cast<u32>(random_.Next()) & ValueMask(location);
    const std::span<u32> words = WordsAt(registers, location);
    std::copy_n(value.lanes, words.size(), words.begin());
    return registers;
  }

  bool Differs(const VuRunOutcome& outcome, const VuRunOutcome& expected,
               const VuRunHeader& initial, u32 disturbed) const {
    if (outcome.kick_hash != expected.kick_hash || outcome.data != expected.data) return true;
    return std::ranges::any_of(VariableLocations(), [&](u32 location) {
      // A location that the run leaves alone keeps the random value.
      if (location == disturbed && SameAt(initial, expected.registers, location)) return false;
      // These flags are still disturbed as inputs; without the option, just their final values are
      // left out of the comparison.
      if ((location == kMac || location == kStatus) && !options_.compare_mac_and_status)
        return false;
      return !SameAt(outcome.registers, expected.registers, location);
    });
  }

  std::vector<VuDependencyGraph::Edge> MakeEdges(const Inputs& inputs) {
    std::vector<VuDependencyGraph::Edge> edges;
    for (const auto& [writer, reasons] : inputs) {
      VuDependencyGraph::Edge edge{.writer = writer, .predicted = true};
      // Uppercase register names sort before "memory" in the map, which gives texts such as
      // "VF01+memory". One unpredicted reason makes the whole edge unpredicted.
      for (const auto& [reason, predicted] : reasons) {
        ++graph_.edges_by_reason[reason];
        if (predicted) ++graph_.predicted_by_reason[reason];
        edge.predicted &= predicted;
        edge.reasons += (edge.reasons.empty() ? "" : "+") + reason;
      }
      // The current run is not in the graph yet, so the size is its index: with five runs stored,
      // writer 4 is the one just before.
      if (writer + 1 == graph_.runs.size()) ++graph_.edges_to_previous;
      edges.push_back(edge);
    }
    return edges;
  }

  void NoteWrites(const VuRunRecord& run, const VuRunOutcome& outcome,
                  const VuAccessTracker& tracker) {
    const size_t index = graph_.runs.size();
    for (const u32 lane : tracker.writes) lane_writers_[lane] = index;
    for (const u32 location : VariableLocations()) {
      // Register writes are inferred from a change, so a location that ends with its starting
      // value keeps its earlier writer.
      if (!SameAt(run.header, outcome.registers, location)) location_writers_[location] = index;
    }
  }

  // What differs between one run's end and the next one's start was written from outside the VU.
  void ForgetWhatChangesBefore(const VuRunRecord& next, const VuRunOutcome& outcome) {
    for (u32 lane = 0; lane < kVu1DataLanes; ++lane) {
      // With the writer cleared, a later read of the lane gives no edge until another run writes
      // it.
      if (outcome.data[lane] != next.data[lane]) lane_writers_[lane].reset();
    }
    for (const u32 location : VariableLocations()) {
      if (SameAt(outcome.registers, next.header, location)) continue;
      ++graph_.changed_between_runs[VuLocationName(location)];
      location_writers_[location].reset();
    }
  }

  const VuDependencyOptions options_;
  VuReplayer replayer_;
  SplitMix64 random_;
  std::vector<Writer> lane_writers_ = std::vector<Writer>(kVu1DataLanes);
  std::array<Writer, kLocations> location_writers_;
  std::map<u32, VuProgramHistory> histories_;
  VuDependencyGraph graph_;
};

}  // namespace

VuDependencyGraph FindVuDependencies(std::span<const VuRunRecord> runs,
                                     VuDependencyOptions options) {
  const u64 began = MonotonicNanoseconds();
  Analyser analyser(options);
  for (size_t done = 1; done <= runs.size(); ++done) {
    analyser.AddRun(runs[done - 1], done < runs.size() ? &runs[done] : nullptr);
    if (done % kRunsPerProgressLine != 0) continue;
    Log("vu-deps: %zu of %zu runs (%.0f s)", done, runs.size(),
        (MonotonicNanoseconds() - began) / 1e9);
  }
  return analyser.TakeGraph();
}

}  // namespace ps2host
