/*
 * Gathers figures from both sides of the ring and prints them from the producer's side. The reader
 * only updates atomics and a fixed table of skips. NoteBatch, called for each batch, measures the
 * gap since the last one, logs long silences and new skips, and sums everything up in a periodic
 * line if logging is on.
 */
#include "audio/output/statistics.h"

#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "base/timing.h"

namespace ps2host::audio {
namespace {

constexpr double kSilenceMs = 100;
constexpr u32 kMostSilenceLines = 12;
constexpr u64 kLinePeriodNs = 2 * kNsPerSecond;

template <class T>
void Widen(std::atomic<T>& lowest, std::atomic<T>& highest, T value) {
  // A failed exchange reloads `seen`, so the loop ends as soon as the stored value is already at
  // least as far out.
  for (T seen = lowest; value < seen && !lowest.compare_exchange_weak(seen, value);) {
  }
  for (T seen = highest; value > seen && !highest.compare_exchange_weak(seen, value);) {
  }
}

}  // namespace

void OutputStatistics::NoteRead(u64 fill, double rate) {
  Widen(lowest_fill_ms_, highest_fill_ms_, static_cast<u32>(fill / kFramesPerMs));
  Widen(lowest_rate_, highest_rate_, rate);
}

void OutputStatistics::NoteSkip(u64 from_fill, u32 to_fill) {
  ++skipped_;
  const u32 index = skips_noted_;
  if (index == first_skips_.size()) return;
  first_skips_[index] = {static_cast<u32>(from_fill / kFramesPerMs), to_fill / kFramesPerMs};
  // Raised only after the entry is filled, so that the producer never reads a half-written one.
  skips_noted_ = index + 1;
}

void OutputStatistics::NoteBatch(u64 now_ns, u32 target_fill) {
  // Zero marks the first batch, which has no gap to measure.
  if (previous_batch_ns_ == 0) previous_batch_ns_ = previous_line_ns_ = now_ns;
  const double gap_ms =
      static_cast<double>(now_ns - std::exchange(previous_batch_ns_, now_ns)) / kNsPerMs;
  if (gap_ms > kSilenceMs && silences_logged_ < kMostSilenceLines) {
    ++silences_logged_;
    Log("[audio] no sound from the game for %.0f ms (frame %llu)", gap_ms,
        static_cast<unsigned long long>(VblankCount()));
  }
  LogSkips();

  longest_gap_ms_ = std::max(longest_gap_ms_, gap_ms);
  ++batches_;
  if (!logging || now_ns - previous_line_ns_ < kLinePeriodNs) return;
  previous_line_ns_ = now_ns;
  LogLine(target_fill);
}

void OutputStatistics::LogSkips() {
  for (; skips_logged_ < skips_noted_; ++skips_logged_) {
    const Skip& skip = first_skips_[skips_logged_];
    Log("[audio] %u ms behind: skipped to %u ms", skip.from_ms, skip.to_ms);
  }
}

void OutputStatistics::LogLine(u32 target_fill) {
  // Exchanging reads and resets in one step, so nothing the reader notes in between is lost.
  // kNoFill means that it noted no fill in this period, and prints as 0.
  const u32 lowest_fill = lowest_fill_ms_.exchange(kNoFill);
  Log("[audio] %u batches, longest wait %.1f ms; ring %u-%u ms (target %u), ran dry %u times, "
      "%u skipped, %llu frames dropped, rate %.4f-%.4f",
      std::exchange(batches_, 0), std::exchange(longest_gap_ms_, 0),
      lowest_fill == kNoFill ? 0 : lowest_fill, highest_fill_ms_.exchange(0),
      target_fill / kFramesPerMs, ran_dry_.exchange(0), skipped_.exchange(0),
      static_cast<unsigned long long>(std::exchange(dropped_, 0)), lowest_rate_.exchange(1),
      highest_rate_.exchange(1));
}

}  // namespace ps2host::audio
