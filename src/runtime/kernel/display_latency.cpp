/*
 * Turns the times at which pictures begin, leave the GPU and appear into a lead for the blanks and
 * into two log lines. OnPictureFinished passes each picture to LatencyLead, publishes the result
 * in the timing controls and, if logging is on, adds it to LatencyLog. OnPictureShown feeds only
 * RefreshLog. Both skip a picture while no refresh with a positive period is known, because the
 * calculations divide by that period.
 */
#include "runtime/kernel/display_latency.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/switches.h"

namespace ps2host {
namespace {

constexpr u64 kSampleWindowNs = 2 * kNsPerSecond;
constexpr double kHeadroomFactor = 1.1;
constexpr double kHeadroomNs = 1e6;
constexpr double kHysteresisNs = 1e6;
constexpr u32 kPicturesPerLine = 600;

// The time since the refresh before `time_ns`, which may itself lie before the last one reported.
double SinceRefresh(u64 time_ns, const RefreshTiming& display) {
  // The difference is made signed so that a time before the last refresh becomes negative, and
  // floor rounds it down. With a 16 ms period, 5 ms before the last refresh gives -5 + 16 = 11 ms.
  const auto offset = static_cast<double>(static_cast<i64>(time_ns - display.last_refresh_ns));
  return offset - display.period_ns * std::floor(offset / display.period_ns);
}

std::optional<RefreshTiming> UsableRefresh() {
  const std::optional<RefreshTiming> display = GetTimingControls().DisplayRefresh();
  return display && display->period_ns > 0 ? display : std::nullopt;
}

// With frame pacing on, the presenter times the pictures itself.
bool LeadWanted() {
  static const bool allowed = !SwitchText("PS2HOST_REFRESH_LEAD").value_or("").starts_with('0');
  return allowed && !Settings::GetBool("frame_pacing", true);
}

}  // namespace

double LatencyLead::Add(u64 blank_ns, u64 done_ns, double refresh_ns) {
  // The sample goes in before old ones are dropped, so the deque is not empty below: front() and
  // the division by its size need that.
  samples_.push_back({done_ns, done_ns - blank_ns});
  while (samples_.front().done_ns + kSampleWindowNs < done_ns) samples_.pop_front();

  double whole_refreshes_ns = 0;
  double longest_ns = 0;
  for (const Sample& sample : samples_) {
    const auto duration_ns = static_cast<double>(sample.duration_ns);
    // Without a lead a picture is shown at a whole refresh: 18 ms of work on a 16 ms refresh
    // counts as 32 ms.
    whole_refreshes_ns += std::ceil(duration_ns / refresh_ns) * refresh_ns;
    longest_ns = std::max(longest_ns, duration_ns);
  }
  const double latency_without_lead_ns = whole_refreshes_ns / static_cast<double>(samples_.size());
  const double latency_with_lead_ns = longest_ns * kHeadroomFactor + kHeadroomNs;
  // The lead has to save more than 1 ms to be switched on, but stays on while it saves anything,
  // so that it does not flicker at the border. If all pictures take 18 ms on a 16 ms refresh, 32
  // ms is compared with 18 * 1.1 + 1 = 20.8 ms, and the lead becomes 20.8 mod 16 = 4.8 ms.
  late_ = latency_without_lead_ns > latency_with_lead_ns + (late_ ? 0 : kHysteresisNs);
  return late_ ? std::fmod(latency_with_lead_ns, refresh_ns) : 0;
}

void LatencyLog::Add(u64 blank_ns, u64 done_ns, const RefreshTiming& display, double lead_ns) {
  const auto to_done_ns = static_cast<double>(done_ns - blank_ns);
  // A finished picture waits for the next refresh: done 4 ms into a 16 ms period, it gets another
  // 12 ms.
  const double to_shown_ns = to_done_ns + display.period_ns - SinceRefresh(done_ns, display);
  to_shown_ns_ += to_shown_ns;
  longest_to_shown_ns_ = std::max(longest_to_shown_ns_, to_shown_ns);
  to_done_ns_ += to_done_ns;
  if (++count_ < kPicturesPerLine) return;

  Log("[latency] 600 pictures: blank to shown %.2f ms (longest %.2f), blank to done on the GPU "
      "%.2f ms; the blanks' lead %.2f ms",
      to_shown_ns_ / count_ / 1e6, longest_to_shown_ns_ / 1e6, to_done_ns_ / count_ / 1e6,
      lead_ns / 1e6);
  *this = {};
}

void RefreshLog::Add(u64 shown_ns, const RefreshTiming& display, bool locked) {
  const double since_ns = SinceRefresh(shown_ns, display);
  const double to_next_ns = display.period_ns - since_ns;
  const double refresh_ns = static_cast<double>(shown_ns) + to_next_ns;
  tally_.nearest_ns = std::min({tally_.nearest_ns, since_ns, to_next_ns});
  if (previous_refresh_ns_ > 0) {
    // Rounding absorbs jitter in the reported times. 0 means that this picture falls on the same
    // refresh as the previous one; 3 means that two refreshes between them had no picture.
    const i64 refreshes = std::llround((refresh_ns - previous_refresh_ns_) / display.period_ns);
    if (refreshes < 1) {
      ++tally_.doubled;
    } else {
      tally_.skipped += static_cast<u32>(refreshes - 1);
    }
  }
  previous_refresh_ns_ = refresh_ns;
  if (++tally_.pictures < kPicturesPerLine) return;

  Log("[refresh] 600 pictures on a %.4f ms refresh: %u to a refresh that had one, %u refreshes "
      "without one; nearest a blank %.2f ms; blanks %s",
      display.period_ns / 1e6, tally_.doubled, tally_.skipped, tally_.nearest_ns / 1e6,
      locked ? "locked to the screen's" : "by the processor's clock");
  // Only the tally starts again. The previous refresh is kept, so the step to the next picture
  // still counts.
  tally_ = {};
}

void OnPictureFinished(u64 blank_ns, u64 done_ns) {
  static auto& lead = *new LatencyLead;  // The display's thread may outlive static destructors.
  static LatencyLog log;
  // The durations are unsigned, so a picture done before its blank would wrap to an enormous one.
  if (done_ns <= blank_ns) return;
  const std::optional<RefreshTiming> display = UsableRefresh();
  if (!display) return;

  const double lead_ns = lead.Add(blank_ns, done_ns, display->period_ns);
  GetTimingControls().refresh_lead_ns = LeadWanted() ? static_cast<u64>(lead_ns) : 0;
  if (RefreshLogWanted()) log.Add(blank_ns, done_ns, *display, lead_ns);
}

void OnPictureShown(u64 shown_ns) {
  static RefreshLog log;
  const std::optional<RefreshTiming> display = UsableRefresh();
  if (!display || !RefreshLogWanted()) return;
  const RefreshLockStatus& lock = GetTimingControls().refresh_lock;
  log.Add(shown_ns, *display, lock.locked && lock.period_ns > 0);
}

bool RefreshLogWanted() {
  static const bool wanted = SwitchPresent("PS2HOST_REFRESH_LOG");
  return wanted;
}

}  // namespace ps2host
