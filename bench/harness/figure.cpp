/*
 * Collects the figures that other files declare, measures them and prints each beside its goal.
 * Figure constructors fill the list before main runs; main then picks entries by prefix and Print
 * calls their measure functions. Those usually come back here through Seconds or TimeRatio, which
 * keep the best of several rounds that Google Benchmark times.
 */
#include "harness/figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace bench {
namespace {

constexpr int kRounds = 7;
constexpr double kSecondsPerRound = 0.05;

struct Entry {
  const char* name;
  Goal goal;
  std::function<double()> measure;
};

// A static inside a function exists from its first use, so a Figure in another file can register
// whatever order the files are initialised in.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

struct SilentReporter : benchmark::BenchmarkReporter {
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    // The library gives the total over the iterations of a run; dividing yields seconds per call.
    seconds = runs.front().real_accumulated_time / static_cast<double>(runs.front().iterations);
  }
  double seconds = NAN;
};

double OneRound(const std::function<void()>& work) {
  const auto loop = [&work](benchmark::State& state) {
    for (auto _ : state) work();
  };
  // Registrations last for the whole process, so without this the earlier rounds would run again.
  benchmark::ClearRegisteredBenchmarks();
  benchmark::RegisterBenchmark("round", loop)->UseRealTime()->MinTime(kSecondsPerRound);
  SilentReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.seconds;
}

void Print(const Entry& entry) {
  const double value = entry.measure();
  const auto [bound, is_minimum] = entry.goal;
  // Meeting the bound exactly is enough. A NaN fails both comparisons and prints as missed.
  const bool met = is_minimum ? value >= bound : value <= bound;
  std::printf("%-32s %10.2f   goal: at %s %g%s\n", entry.name, value, is_minimum ? "least" : "most",
              bound, met ? "" : "   MISSED");
  std::fflush(stdout);
}

}  // namespace

Figure::Figure(const char* name, Goal goal, std::function<double()> measure) {
  Entries().push_back({name, goal, std::move(measure)});
}

double Seconds(const std::function<void()>& work) {
  double best = INFINITY;
  for (int round = 0; round < kRounds; ++round) best = std::min(best, OneRound(work));
  return best;
}

double TimeRatio(const std::function<void()>& first, const std::function<void()>& second) {
  double best_first = INFINITY;
  double best_second = INFINITY;
  for (int round = 0; round < kRounds; ++round) {
    best_first = std::min(best_first, OneRound(first));
    best_second = std::min(best_second, OneRound(second));
  }
  return best_first / best_second;
}

}  // namespace bench

int main(int argc, char** argv) {
  // An empty prefix matches every name, and "gs." selects the figures of that group.
  const std::string_view prefix = argc > 1 ? argv[1] : "";
  for (const bench::Entry& entry : bench::Entries()) {
    if (std::string_view(entry.name).starts_with(prefix)) bench::Print(entry);
  }
}
