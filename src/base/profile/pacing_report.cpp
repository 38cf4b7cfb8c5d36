/*
 * Turns recorded blank and picture times into a text report on how evenly pictures were shown.
 * PacingReport sorts the times of the shown pictures, falls back to the blanks when there are too
 * few, and prints percentiles of the gaps between them. LateFrames then holds each gap against the
 * blank rate of that moment and, for the longest late ones, lists the spans that overlapped the
 * delay and the process's load.
 */
#include "base/profile/pacing_report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "base/profile.h"
#include "base/text.h"

namespace ps2host {
namespace {

constexpr size_t kWorstFramesListed = 12;
constexpr size_t kBusyEntriesListed = 5;
constexpr size_t kRecentBlankIntervals = 8;
constexpr double kUnpacedIntervalMs = 4;  // Nothing is late at rates beyond this.
// With blanks 16.7 ms apart, a picture is late when it comes more than about 25 ms after the one
// before it.
constexpr double kLateFactor = 1.5;

struct LateFrame {
  u64 shown_ns;
  double interval_ms;
};

double Milliseconds(u64 ns) { return static_cast<double>(ns) / 1e6; }

// `times` must be in ascending order, or the unsigned differences wrap. The result has one entry
// fewer than `times`, and none for an empty list.
std::vector<double> SortedIntervalsMs(std::span<const u64> times) {
  std::vector<double> intervals;
  for (size_t i = 1; i < times.size(); ++i) {
    intervals.push_back(Milliseconds(times[i] - times[i - 1]));
  }
  std::ranges::sort(intervals);
  return intervals;
}

// Picks an existing entry without interpolating: of 10 intervals, 0.5 gives index 5 and 0.99 gives
// index 9, the longest. `sorted` must not be empty, because size() - 1 would wrap.
double Percentile(const std::vector<double>& sorted, double p) {
  const auto index = static_cast<size_t>(static_cast<double>(sorted.size()) * p);
  return sorted[std::min(sorted.size() - 1, index)];
}

// The blank rate can change during a run, so a picture is held against the blanks just before it.
double ExpectedIntervalMs(std::span<const u64> blanks, u64 shown_ns, double median_ms) {
  const auto before =
      static_cast<size_t>(std::ranges::upper_bound(blanks, shown_ns) - blanks.begin());
  // Fewer than three blanks make fewer than two intervals, too few to judge a rate by, so the
  // whole run's median stands in.
  if (before < 3) return median_ms;
  const size_t count = std::min(before - 1, kRecentBlankIntervals);
  // One more blank than intervals is needed. With 20 blanks before the picture, count is 8, the
  // last 9 blanks are taken, and entry 4 of their 8 sorted intervals is the answer, so a single
  // long gap does not shift it.
  return SortedIntervalsMs(blanks.first(before).last(count + 1))[count / 2];
}

std::string BusiestWork(std::span<const TraceSnapshot> traces, u64 from_ns, u64 to_ns) {
  std::map<std::string, double> totals;
  for (const TraceSnapshot& trace : traces) {
    for (const TraceEvent& event : trace.events) {
      if (event.IsInstant() || event.start >= to_ns || event.end <= from_ns) continue;
      if (std::string_view(event.name) == kIdleSpanName) continue;
      // Only the part of a span inside the window counts. Overlapping spans with different names
      // on one thread each count in full, so the entries can add up to more than the window.
      totals[trace.name + ": " + event.name] +=
          Milliseconds(std::min(to_ns, event.end) - std::max(from_ns, event.start));
    }
  }
  std::vector<std::pair<std::string, double>> busiest(totals.begin(), totals.end());
  std::ranges::sort(busiest, std::greater(), &std::pair<std::string, double>::second);
  busiest.resize(std::min(busiest.size(), kBusyEntriesListed));

  std::string text;
  for (const auto& [work, ms] : busiest) text += Format(" %s %.1f ms;", work.c_str(), ms);
  return text;
}

// The process's load between the two blanks that enclose the window.
std::string ProcessLoad(const PacingRecords& records, u64 from_ns, u64 to_ns) {
  const std::vector<u64>& blanks = records.blanks;
  const std::vector<u64>& cpu = records.process_cpu;
  const auto after_start =
      static_cast<size_t>(std::ranges::upper_bound(blanks, from_ns) - blanks.begin());
  const auto last = static_cast<size_t>(std::ranges::lower_bound(blanks, to_ns) - blanks.begin());
  // No blank at or before the start, or none at or after the end, means that the window is not
  // enclosed and no load can be given.
  if (after_start == 0 || last >= blanks.size() || last >= cpu.size()) return {};
  const size_t first = after_start - 1;
  if (cpu[last] <= cpu[first]) return {};
  // Processor time over elapsed time: 40 ms used between blanks 20 ms apart gives 2.00 cores.
  return Format(" process: %.2f cores",
                Milliseconds(cpu[last] - cpu[first]) / Milliseconds(blanks[last] - blanks[first]));
}

std::string LateFrames(const PacingRecords& records, std::span<const TraceSnapshot> traces,
                       std::span<const u64> times, double median_ms, u64 origin_ns) {
  std::vector<LateFrame> late;
  unsigned repeats = 0;
  for (size_t i = 1; i < times.size(); ++i) {
    const double interval = Milliseconds(times[i] - times[i - 1]);
    const double expected = ExpectedIntervalMs(records.blanks, times[i], median_ms);
    if (expected <= kUnpacedIntervalMs || interval <= kLateFactor * expected) continue;
    late.push_back({times[i], interval});
    // An interval of 50 ms where 16.7 ms was expected rounds to 3 frames, so the picture was
    // repeated for 2. Anything past the late factor rounds to at least 2, so the subtraction
    // cannot go below 1.
    repeats += static_cast<unsigned>(std::lround(interval / expected)) - 1;
  }
  // Built before the list is cut to the worst entries, so the count covers all late frames.
  std::string text = Format("frames shown late: %u (%u frames' time the picture repeated)\n",
                            static_cast<unsigned>(late.size()), repeats);

  std::ranges::sort(late, std::greater(), &LateFrame::interval_ms);
  late.resize(std::min(late.size(), kWorstFramesListed));
  for (const auto& [shown_ns, interval_ms] : late) {
    // The work that delayed a picture began about one frame before its predecessor was shown.
    const u64 window_ns = static_cast<u64>(interval_ms * 1e6) + static_cast<u64>(median_ms * 1e6);
    // The window is the late interval plus one median interval, for example 50 + 16.7 ms, and is
    // capped so that the start cannot wrap below zero.
    const u64 from_ns = shown_ns - std::min(shown_ns, window_ns);
    // The signed cast turns a picture shown before the origin into a small negative time instead
    // of a huge one.
    const double at_seconds = static_cast<double>(static_cast<i64>(shown_ns - origin_ns)) / 1e9;
    text += Format("  at %.3f s: %.1f ms; busy then:", at_seconds, interval_ms);
    text += BusiestWork(traces, from_ns, shown_ns) + ProcessLoad(records, from_ns, shown_ns) + '\n';
  }
  return text;
}

}  // namespace

std::string PacingReport(const PacingRecords& records, std::span<const TraceSnapshot> traces,
                         u64 origin_ns) {
  std::vector<u64> times;
  for (const PictureRecord& picture : records.pictures) {
    if (!picture.dropped) times.push_back(picture.shown_ns);
  }
  // The interval functions need ascending times, and pictures are listed in the order they were
  // recorded.
  std::ranges::sort(times);

  std::string text = "\n=== frame pacing (PS2HOST_PROFILE) ===\n";
  // Must come before `times` may be replaced by the blanks, because the dropped count is the
  // difference: 600 records with 597 shown make 3 dropped.
  text += Format(
      "%zu blanks, %zu pictures shown, %u dropped before they were shown, %zu blanks lost by the "
      "EE\n",
      records.blanks.size(), times.size(),
      static_cast<unsigned>(records.pictures.size() - times.size()), records.lost_blanks.size());
  if (times.size() < 2) {
    text += "no pictures shown (no window, or the software GS's): the blanks alone\n";
    times = records.blanks;
  }
  // From here on there is at least one interval, which Percentile and intervals.back() require.
  if (times.size() < 2) return text;

  const std::vector<double> intervals = SortedIntervalsMs(times);
  const double median = Percentile(intervals, 0.5);
  text += Format("interval: median %.2f ms, 95%% %.2f, 99%% %.2f, 99.9%% %.2f, longest %.2f\n",
                 median, Percentile(intervals, 0.95), Percentile(intervals, 0.99),
                 Percentile(intervals, 0.999), intervals.back());
  return text + LateFrames(records, traces, times, median, origin_ns);
}

}  // namespace ps2host
