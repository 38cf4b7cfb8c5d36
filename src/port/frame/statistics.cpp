/*
 * Turns two readings of the counters into one line of text. Stretch gives the growth of a counter
 * between them, as an amount, a rate or a share of the time; Shares words the busy and waiting
 * times, and FrameStatisticsLine puts the whole together. Nothing is kept between calls. Several
 * parts are left out when their counter did not grow, to keep the line short.
 */
#include "port/frame/statistics.h"

#include <cinttypes>
#include <cmath>

#include "base/text.h"

namespace ps2host {
namespace {

using Counter = u64 FrameCounters::*;

// Holds references only, so both readings have to outlive it.
class Stretch {
 public:
  Stretch(const FrameCounters& before, const FrameCounters& after)
      : before_(before), after_(after) {}

  // Unsigned, so a counter that went back would show as a huge growth; `after` has to be the later
  // reading.
  u64 Growth(Counter counter) const { return after_.*counter - before_.*counter; }
  double Seconds() const { return static_cast<double>(Growth(&FrameCounters::time_ns)) / 1e9; }
  double PerSecond(u64 amount) const {
    // A stretch of no length gives a rate of 0 instead of a division by zero.
    return Seconds() > 0 ? static_cast<double>(amount) / Seconds() : 0;
  }
  // The share of the stretch that a counter of time has taken.
  int Percent(Counter counter, double units_per_second = 1e6) const {
    // 500,000 us of work in 2 s is 250,000 a second, which is 25% of the 1e6 us in a second. A
    // counter in nanoseconds has to pass 1e9.
    return static_cast<int>(std::lround(PerSecond(Growth(counter)) * 100 / units_per_second));
  }

 private:
  const FrameCounters& before_;
  const FrameCounters& after_;
};

// Who was busy, and who waited.
std::string Shares(const Stretch& stretch) {
  using C = FrameCounters;
  std::string text;
  if (stretch.Growth(&C::ee_idle_ns) != 0) {
    text += Format(", EE idle %d%%", stretch.Percent(&C::ee_idle_ns, 1e9));
  }
  if (stretch.Growth(&C::worker_busy_us) != 0) {
    text += Format(", VIF1's worker busy %d%%", stretch.Percent(&C::worker_busy_us));
  }
  // Shown even at 0%, unlike the other shares.
  text += Format(", GS thread busy %d%%", stretch.Percent(&C::gs_busy_us));
  // The three waits appear together as soon as one of them grew, so a 0% among them is a real
  // reading.
  if (stretch.Growth(&C::join_wait_us) != 0 || stretch.Growth(&C::frame_wait_us) != 0 ||
      stretch.Growth(&C::room_wait_us) != 0) {
    text += Format(", EE waiting: joins %d%%, frames %d%%, room %d%%",
                   stretch.Percent(&C::join_wait_us), stretch.Percent(&C::frame_wait_us),
                   stretch.Percent(&C::room_wait_us));
  }
  if (stretch.Growth(&C::gpu_busy_us) != 0) {
    text += Format(", GPU busy %d%%", stretch.Percent(&C::gpu_busy_us));
  }
  return text;
}

}  // namespace

std::string FrameStatisticsLine(const FrameCounters& before, const FrameCounters& after,
                                const PresentFigures& presents, const std::string& cpu_usage) {
  using C = FrameCounters;
  const Stretch stretch(before, after);
  const bool timed = stretch.Seconds() > 0;

  std::string text = Format("[frames] %" PRIu64 "-%" PRIu64
                            ": %.2f s, %.1f frames a second, %.1f VIF1 transfers a second",
                            before.frame, after.frame, stretch.Seconds(),
                            stretch.PerSecond(stretch.Growth(&C::frame)),
                            stretch.PerSecond(stretch.Growth(&C::vif1_kicks)));
  if (const u64 lost = stretch.Growth(&C::blanks_lost)) {
    text += Format(", %" PRIu64 " vertical blanks lost (the EE busy through them)", lost);
  }
  if (timed) text += Shares(stretch);
  if (timed && presents.count != 0) {
    text += Format(", presents %.1f/s every %.2f ms (jitter %.2f, longest %.1f)",
                   stretch.PerSecond(presents.count), presents.mean_ms, presents.jitter_ms,
                   presents.longest_ms);
  }
  if (const u64 guessed = stretch.Growth(&C::guessed_reads)) {
    // The two numbers cover different spans: the guesses are this stretch's, the wrong ones the
    // total up to its end.
    text += Format(", %" PRIu64 " status reads guessed (%" PRIu64 " wrong in all)", guessed,
                   after.wrong_guesses);
  }
  if (const u64 words = stretch.Growth(&C::words_copied); timed && words != 0) {
    // Words are 4 bytes: 500,000 of them in 2 s make 1.0 MB a second.
    text += Format(", %.1f MB a second copied for VIF1's worker",
                   stretch.PerSecond(words * sizeof(u32)) / 1e6);
  }
  if (!cpu_usage.empty()) text += "; CPU: " + cpu_usage;
  return text;
}

}  // namespace ps2host
