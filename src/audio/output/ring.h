// The queue between the thread that makes sound and the one that plays it. There is one of each,
// and neither ever waits for the other.
#pragma once

#include <atomic>
#include <span>
#include <vector>

#include "audio/output/channels.h"

namespace ps2host::audio {

// Positions count frames from the start of the run.
class AudioRing {
 public:
  static constexpr u32 kSlots = 32768;
  // The rest keeps the frame before the reader's position, which its interpolation looks at.
  static constexpr u32 kCapacity = kSlots - 4;

  // The producer. Returns how many frames there was no room for; those are the last ones.
  u32 Write(std::span<const float> samples, u32 channels);

  // The reader.
  u64 WritePosition() const { return write_position_.load(std::memory_order_acquire); }
  u32 channels() const { return channels_.load(std::memory_order_relaxed); }  // of the latest block
  const SpeakerFrame& operator[](u64 position) const { return slots_[position % kSlots]; }
  // Gives the frames before the position back to the producer.
  void ReleaseUpTo(u64 position) { oldest_needed_.store(position, std::memory_order_release); }

 private:
  std::vector<SpeakerFrame> slots_{kSlots};
  std::atomic<u64> write_position_{0};
  std::atomic<u64> oldest_needed_{0};
  std::atomic<u32> channels_{2};
};

}  // namespace ps2host::audio
