// What the two sides of the ring have to say. Only the producer prints, since the reader may
// neither wait nor allocate. Times are on the monotonic clock.
#pragma once

#include <atomic>

#include "audio/dsp/sample.h"

namespace ps2host::audio {

inline constexpr u32 kFramesPerMs = kSampleRate / 1000;

class OutputStatistics {
 public:
  // The reader.
  void NoteRead(u64 fill, double rate);
  void NoteRanDry() { ++ran_dry_; }
  void NoteSkip(u64 from_fill, u32 to_fill);

  // The producer, for each batch that it writes.
  void NoteBatch(u64 now_ns, u32 target_fill);
  void NoteDropped(u32 frames) { dropped_ += frames; }

  bool logging = false;  // a line every two seconds

 private:
  static constexpr u32 kNoFill = ~0u;

  struct Skip {
    u32 from_ms, to_ms;
  };

  void LogSkips();
  void LogLine(u32 target_fill);

  // Written by the reader.
  std::atomic<u32> ran_dry_{0};
  std::atomic<u32> skipped_{0};
  std::atomic<u32> lowest_fill_ms_{kNoFill};
  std::atomic<u32> highest_fill_ms_{0};
  std::atomic<double> lowest_rate_{1};
  std::atomic<double> highest_rate_{1};
  std::array<Skip, 20> first_skips_{};  // later ones are only counted
  std::atomic<u32> skips_noted_{0};

  // The producer's.
  u32 skips_logged_ = 0;
  u32 silences_logged_ = 0;
  u32 batches_ = 0;
  u64 dropped_ = 0;
  double longest_gap_ms_ = 0;
  u64 previous_batch_ns_ = 0;
  u64 previous_line_ns_ = 0;
};

}  // namespace ps2host::audio
