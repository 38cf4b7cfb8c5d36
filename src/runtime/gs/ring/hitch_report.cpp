/*
 * Decides whether a finished frame was late or came too long after the one before, and if so
 * describes its way through the threads in one line. Times are given relative to the frame's own
 * blank, and running totals as their growth since the previous frame. Values that cannot be worked
 * out appear as -1.
 */
#include "runtime/gs/ring/hitch_report.h"

#include <cinttypes>

#include "base/text.h"

namespace ps2host {
namespace {

constexpr double kLateMs = 22.0;
constexpr u64 kLongIntervalNs = 20'000'000;
constexpr double kMissing = -1;

// The signed cast keeps differences that wrapped below zero: a time 2 ms before the blank gives
// -2.0.
double Milliseconds(u64 ns) { return static_cast<double>(static_cast<i64>(ns)) / 1e6; }

// Totals in microseconds pass 1e3, so a growth of 5000 gives 5.0 ms.
double Growth(u64 total, u64 previous_total, double units_per_ms) {
  return total < previous_total ? kMissing
                                : static_cast<double>(total - previous_total) / units_per_ms;
}

}  // namespace

std::optional<std::string> DescribeHitch(u64 number, const CompletedFrame& frame,
                                         const CompletedFrame& previous) {
  const auto after_blank = [&frame](u64 time_ns) {
    return time_ns == 0 || frame.blank_ns == 0 ? kMissing : Milliseconds(time_ns - frame.blank_ns);
  };
  // Without an earlier blank the interval is 0, and only lateness can cause a report.
  const bool follows = previous.blank_ns != 0 && previous.blank_ns < frame.blank_ns;
  const u64 interval_ns = follows ? frame.blank_ns - previous.blank_ns : 0;
  // An unknown finish time is -1 here and so never counts as late.
  if (after_blank(frame.gs_done_ns) <= kLateMs && interval_ns <= kLongIntervalNs)
    return std::nullopt;

  const HitchRecord& road = frame.road;
  const HitchRecord& before = previous.road;
  return Format("[hitch] frame %" PRIu64
                ": blank %+.1f ms after the last; EE %.1f, VIF1 %.1f, GS took %.1f done %.1f ms "
                "after it; GS busy %.1f ms; EE frame %.1f ms, idle %.1f, VIF1 worker busy %.1f",
                number, Milliseconds(interval_ns), after_blank(road.ee_end_ns),
                after_blank(road.vif1_end_ns), after_blank(frame.gs_start_ns),
                after_blank(frame.gs_done_ns),
                Growth(frame.gs_busy_total_us, previous.gs_busy_total_us, 1e3),
                before.ee_end_ns < road.ee_end_ns ? Milliseconds(road.ee_end_ns - before.ee_end_ns)
                                                  : kMissing,
                Growth(road.ee_idle_total_ns, before.ee_idle_total_ns, 1e6),
                Growth(road.vif1_busy_total_us, before.vif1_busy_total_us, 1e3));
}

}  // namespace ps2host
