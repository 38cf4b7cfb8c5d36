/*
 * Turns the ring's frames into what the device asks for. Each read looks at the fill, then either
 * stays silent until the target is reached or plays at a rate slightly off 1 that pulls the fill
 * towards it. WatchFill skips a backlog and slowly lowers a raised target; RunDry fades out and
 * goes back to waiting, and StartPlaying raises the target if the gap was short.
 */
#include "audio/output/ring_reader.h"

namespace ps2host::audio {
namespace {

constexpr u32 Ms(u32 milliseconds) { return milliseconds * kFramesPerMs; }

constexpr u32 kFade = Ms(2);
constexpr u32 kCrossfade = Ms(5);
constexpr u32 kWindow = Ms(300);
constexpr u32 kSkipMargin = Ms(40);

constexpr u32 kShortDryOut =
    Ms(250);  // a longer one is a loading pause, which no target would cover
constexpr u32 kRaise = Ms(10);
constexpr u32 kMostRaise = Ms(60);
constexpr u32 kDecrease = Ms(1);
constexpr u32 kDecreasePeriod = Ms(2000);

constexpr double kSmoothing = 0.05;
constexpr double kRateGain = 0.01;
constexpr double kRateLimit = 0.005;

// Passes through the middle points: t = 0 gives p1 and t = 1 gives p2. The outer two only shape
// the curve.
float CatmullRom(float p0, float p1, float p2, float p3, float t) {
  return p1 +
         0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

}  // namespace

void RingReader::ReadAudioRing(std::span<float> out, u32 channels) {
  channels = NormalChannels(channels);
  const u32 frames = static_cast<u32>(out.size() / channels);
  const u64 end = ring_.WritePosition();
  if (resync_wanted_.exchange(false)) Resync(end);
  if (base_target_ == 0) base_target_ = target_;
  if (!waiting_) WatchFill(end, frames);

  // Cannot wrap: Play stops once position_ + 2 reaches the end, and one step moves at most two
  // frames.
  const u64 fill = end - position_;
  smoothed_fill_ += (static_cast<double>(fill) - smoothed_fill_) * kSmoothing;
  if (waiting_ && fill < target_) {
    std::ranges::fill(out, 0.0f);
    // Empty until the ring has run dry once, so the silence before the first sound does not raise
    // the target.
    if (dry_frames_) *dry_frames_ += frames;
    return;
  }
  if (waiting_) StartPlaying(fill);

  const double rate = Rate();
  Play(out, channels, end, rate);
  // During a crossfade the old sound is still being read further back, so its slots must not be
  // given up yet.
  ring_.ReleaseUpTo(crossfade_left_ > 0 ? skipped_position_ : position_);
  statistics_.NoteRead(fill, rate);

  const float gain = muted_ ? 0 : gain_.load();
  for (float& sample : out) sample *= gain;
}

void RingReader::Resync(u64 end) {
  if (end - position_ <= target_) return;
  position_ = end - target_;
  smoothed_fill_ = target_;
  fade_in_left_ = kFade;
}

void RingReader::WatchFill(u64 end, u32 frames) {
  const u32 target = target_;
  // The lowest fill of a 300 ms window counts, so a brief burst causes no skip. With a target of
  // 45 ms and a minimum of 100 ms, which is above 45 + 40, the reader jumps 55 ms ahead.
  const u64 minimum = std::min(window_minimum_.value_or(end - position_), end - position_);
  window_minimum_ = minimum;
  window_frames_ += frames;
  if (window_frames_ >= kWindow) {
    if (minimum > target + kSkipMargin && crossfade_left_ == 0) {
      skipped_position_ = position_;
      crossfade_left_ = kCrossfade;
      position_ += minimum - target;
      smoothed_fill_ = static_cast<double>(end - position_);
      statistics_.NoteSkip(minimum, target);
    }
    window_minimum_.reset();
    window_frames_ = 0;
  }

  frames_since_decrease_ += frames;
  // Takes off 1 ms for every 2 s without running dry, so a raise of 10 ms needs about 20 s to go.
  if (frames_since_decrease_ >= kDecreasePeriod && target > base_target_) {
    frames_since_decrease_ = 0;
    target_ = std::max(base_target_, target - kDecrease);
  }
}

void RingReader::StartPlaying(u64 fill) {
  // The target may rise to 60 ms above its floor and no further.
  if (dry_frames_ && *dry_frames_ < kShortDryOut) {
    target_ = std::min(target_ + kRaise, base_target_ + kMostRaise);
  }
  dry_frames_.reset();
  waiting_ = false;
  fade_in_left_ = kFade;
  smoothed_fill_ = static_cast<double>(fill);
}

double RingReader::Rate() const {
  const double target = target_;
  // With a target of 2160 frames and a smoothed fill of 2700, a quarter too much, the rate is
  // 1.0025. The limit is reached at half the target too much or too little.
  return 1 + std::clamp(kRateGain * (smoothed_fill_ - target) / target, -kRateLimit, kRateLimit);
}

void RingReader::Play(std::span<float> out, u32 channels, u64 end, double rate) {
  const u32 ring_channels = ring_.channels();
  for (; out.size() >= channels; out = out.subspan(channels)) {
    // The interpolation looks two frames ahead.
    if (position_ + 2 >= end) return RunDry(out, channels);
    last_frame_ = FoldDown(NextFrame(rate), ring_channels, channels);
    std::copy_n(last_frame_.begin(), channels, out.begin());
  }
}

SpeakerFrame RingReader::NextFrame(double rate) {
  // The very first frame has none before it and stands in for its own predecessor.
  const SpeakerFrame& before = ring_[position_ == 0 ? 0 : position_ - 1];
  SpeakerFrame frame;
  for (u32 c = 0; c < kMostChannels; ++c) {
    frame[c] = CatmullRom(before[c], ring_[position_][c], ring_[position_ + 1][c],
                          ring_[position_ + 2][c], static_cast<float>(phase_));
  }
  if (fade_in_left_ > 0) {
    const float share = static_cast<float>(kFade - fade_in_left_--) / kFade;
    for (float& sample : frame) sample *= share;
  }
  if (crossfade_left_ > 0) {
    // The old sound starts at full share and falls to 1/240 over 5 ms, while the new one takes the
    // rest.
    const float share = static_cast<float>(crossfade_left_--) / kCrossfade;
    const SpeakerFrame& old = ring_[skipped_position_++];
    for (u32 c = 0; c < kMostChannels; ++c) frame[c] = frame[c] * (1 - share) + share * old[c];
  }

  phase_ += rate;
  const u32 whole = static_cast<u32>(phase_);
  position_ += whole;
  phase_ -= whole;
  return frame;
}

void RingReader::RunDry(std::span<float> out, u32 channels) {
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t faded = std::min<size_t>(i / channels, kFade);
    out[i] = last_frame_[i % channels] * static_cast<float>(kFade - faded) / kFade;
  }
  statistics_.NoteRanDry();
  last_frame_ = {};
  waiting_ = true;
  // Zero, unlike empty, starts the count of silent frames.
  dry_frames_ = 0;
  frames_since_decrease_ = 0;
  window_minimum_.reset();
  window_frames_ = 0;
  crossfade_left_ = 0;
}

}  // namespace ps2host::audio
