// Plays the ring at the device's pace. The game and the device run on different clocks, and the
// game may stall or rush, so the reader keeps the ring near a target fill: it resamples by up to
// 0.5%, skips a lasting backlog, and raises the target when the ring runs dry. Every seam is faded.
//
// Reading belongs to the output thread and neither waits nor allocates; the rest is for any thread.
#pragma once

#include <optional>

#include "audio/output/ring.h"
#include "audio/output/statistics.h"

namespace ps2host::audio {

class RingReader {
 public:
  RingReader(AudioRing& ring, OutputStatistics& statistics)
      : ring_(ring), statistics_(statistics) {}

  // Fills `out` with frames of 2, 6 or 8 channels.
  void ReadAudioRing(std::span<float> out, u32 channels);

  // Before the first read, which makes it the floor of all later adaptation.
  void SetTargetFill(u32 frames) { target_ = frames; }
  u32 target_fill() const { return target_; }

  void SetGain(float gain) { gain_ = gain; }
  void SetMuted(bool muted) { muted_ = muted; }
  // Drops whatever is queued beyond the target, at the next read.
  void RequestResync() { resync_wanted_ = true; }

 private:
  void Resync(u64 end);
  void WatchFill(u64 end, u32 frames);
  void StartPlaying(u64 fill);
  double Rate() const;
  void Play(std::span<float> out, u32 channels, u64 end, double rate);
  SpeakerFrame NextFrame(double rate);
  void RunDry(std::span<float> out, u32 channels);

  AudioRing& ring_;
  OutputStatistics& statistics_;
  std::atomic<u32> target_{45 * kFramesPerMs};
  std::atomic<float> gain_{1};
  std::atomic<bool> muted_{false};
  std::atomic<bool> resync_wanted_{false};

  bool waiting_ = true;  // for the target fill
  u64 position_ = 0;
  double phase_ = 0;  // between this frame and the next
  double smoothed_fill_ = 0;
  SpeakerFrame last_frame_{};
  u32 fade_in_left_ = 0;

  // Skipping.
  std::optional<u64> window_minimum_;
  u32 window_frames_ = 0;
  u64 skipped_position_ = 0;  // where the sound that fades out has got to
  u32 crossfade_left_ = 0;

  // Adapting the target.
  u32 base_target_ = 0;
  u64 frames_since_decrease_ = 0;
  std::optional<u64> dry_frames_;  // of silence since the ring ran dry
};

}  // namespace ps2host::audio
