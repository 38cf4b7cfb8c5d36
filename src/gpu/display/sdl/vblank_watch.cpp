/*
 * Turns the wake times of the watch thread into a refresh period and phase. AddBlank passes each
 * time, with the period the nominal rate implies, to RefreshFit::Add, which numbers the blank,
 * rejects outliers and refits the line. Timing reads that line under the same lock, and gives
 * nothing until 60 samples fit it closely.
 */
#include "gpu/display/sdl/vblank_watch.h"

#include <algorithm>
#include <cmath>

namespace ps2gpu {
namespace {

constexpr size_t kSamplesToSettle = 60;
constexpr size_t kSamplesKept = 240;
constexpr double kPeriodTolerance = 0.02;
constexpr double kMostBlanksSkipped = 30;
constexpr double kOutlierNs = 1'000'000;
constexpr int kMostMisses = 30;
constexpr double kMostDeviationNs = 500'000;
constexpr u64 kStaleNs = 250'000'000;

}  // namespace

bool RefreshFit::Settled() const { return samples_.size() >= kSamplesToSettle; }

void RefreshFit::Add(u64 time_ns, double expected_period_ns) {
  const bool rate_changed =
      expected_period_ns > 0 && Settled() &&
      std::abs(period_ns_ - expected_period_ns) > kPeriodTolerance * expected_period_ns;
  // Going from 60 to 144 Hz, the fitted 16.67 ms is far more than 2% from the expected 6.94 ms, so
  // the old samples are dropped.
  if (samples_.empty() || rate_changed) return Restart(time_ns);
  if (time_ns <= last_ns_) return;

  const double period_ns = Settled() ? period_ns_ : expected_period_ns;
  // Counts the blanks since the last wake: 33.4 ms at a period of 16.67 ms rounds to 2, so a
  // missed wake does not bend the line.
  const double blanks =
      period_ns > 0 ? std::round(static_cast<double>(time_ns - last_ns_) / period_ns) : 1;
  if (blanks > kMostBlanksSkipped) return Restart(time_ns);
  // A gap under half a period rounds to 0; stepping by at least 1 keeps two samples from sharing
  // an index.
  last_index_ += std::max(blanks, 1.0);
  last_ns_ = time_ns;

  const Sample sample{last_index_, static_cast<double>(time_ns - first_ns_)};
  if (Settled() && std::abs(sample.time_ns - Predict(sample.index)) > kOutlierNs) {
    // Only misses in a row count, and the 31st restarts the fit.
    if (++misses_ > kMostMisses) Restart(time_ns);
    return;
  }
  misses_ = 0;
  if (samples_.size() == kSamplesKept) samples_.pop_front();
  samples_.push_back(sample);
  Refit();
}

void RefreshFit::Restart(u64 time_ns) {
  *this = {};
  first_ns_ = last_ns_ = time_ns;
  samples_.push_back({0, 0});
}

// Sums about the means: the plain sums of squares would lose the period after hours of play.
void RefreshFit::Refit() {
  const auto mean = [&](auto term) {
    double sum = 0;
    for (const Sample& sample : samples_) sum += term(sample);
    return sum / static_cast<double>(samples_.size());
  };
  const double index = mean([](const Sample& s) { return s.index; });
  const double time_ns = mean([](const Sample& s) { return s.time_ns; });
  // The divisor is never zero: Restart leaves one sample, and Add appends another with a higher
  // index before it refits.
  period_ns_ = mean([&](const Sample& s) { return (s.index - index) * (s.time_ns - time_ns); }) /
               mean([&](const Sample& s) { return (s.index - index) * (s.index - index); });
  offset_ns_ = time_ns - period_ns_ * index;
  deviation_ns_ = std::sqrt(mean([&](const Sample& s) {
    const double residual = s.time_ns - Predict(s.index);
    return residual * residual;
  }));
}

std::optional<ps2host::RefreshTiming> RefreshFit::Timing(u64 now_ns) const {
  const bool trustworthy = Settled() && period_ns_ > 0 && deviation_ns_ < kMostDeviationNs;
  if (!trustworthy || now_ns > last_ns_ + kStaleNs) return std::nullopt;
  // Reports the fitted time of the last blank, not last_ns_, which carries that wake's own delay.
  return {{period_ns_, first_ns_ + static_cast<u64>(std::llround(Predict(last_index_)))}};
}

void VblankWatch::AddBlank(u64 time_ns) {
  const float hz = refresh_rate_;
  std::lock_guard lock(mutex_);
  fit_.Add(time_ns, hz > 1 ? 1e9 / hz : 0);
}

void VblankWatch::Reset() {
  std::lock_guard lock(mutex_);
  fit_ = {};
}

std::optional<ps2host::RefreshTiming> VblankWatch::Timing(u64 now_ns) const {
  std::lock_guard lock(mutex_);
  return fit_.Timing(now_ns);
}

}  // namespace ps2gpu
