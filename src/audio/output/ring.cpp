/*
 * Copies the producer's frames into the free slots, then publishes them with a release store, so
 * the reader never sees a position whose samples are not yet written.
 */
#include "audio/output/ring.h"

namespace ps2host::audio {

u32 AudioRing::Write(std::span<const float> samples, u32 channels) {
  channels_.store(channels, std::memory_order_relaxed);
  const u64 position = write_position_.load(std::memory_order_relaxed);
  const u64 room = kCapacity - (position - oldest_needed_.load(std::memory_order_acquire));
  const u64 offered = samples.size() / channels;
  const u64 taken = std::min(offered, room);
  for (u64 i = 0; i < taken; ++i) {
    // Cleared first, or speakers that this layout lacks would keep sound from the previous lap.
    SpeakerFrame& slot = slots_[(position + i) % kSlots] = {};
    std::copy_n(&samples[i * channels], channels, slot.begin());
  }
  write_position_.store(position + taken, std::memory_order_release);
  return static_cast<u32>(offered - taken);
}

}  // namespace ps2host::audio
