/*
 * Carries sound requests from one thread to another through a ring, then sums the sounds into
 * blocks. Request fills a slot and then advances the write count; Mix turns the waiting slots into
 * voices and adds these up. The waveforms are made once in the constructor, and the slots and
 * voices are views into them, so mixing copies no sound.
 */
#include "ui/sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "ui/sound/synth.h"

namespace gv2::ui {
namespace {

constexpr u64 kLeastTickGapNs = 24 * ps2host::kNsPerMs;
constexpr float kSoftClipLevel = 0.92f;

}  // namespace

UiSoundMixer::UiSoundMixer() {
  for (size_t i = 0; i < kUiSoundCount; ++i) sounds_[i] = SynthUiSound(static_cast<UiSound>(i));
}

void UiSoundMixer::Request(UiSound sound, i32 volume, u64 now_ns) {
  const auto index = static_cast<size_t>(sound);
  if (index >= kUiSoundCount) return;
  if (index < last_start_.size()) {
    // A refused tick leaves the time alone: of ticks at 100, 120 and 140 ms the first and the
    // third pass.
    if (last_start_[index] != 0 && now_ns - last_start_[index] < kLeastTickGapNs) return;
    last_start_[index] = now_ns;
  }
  const float level = static_cast<float>(std::clamp(volume, 0, 100)) / 100;
  const u32 written = write_count_.load();
  // The counts run on without being reduced to the ring's size, so their unsigned difference is
  // the fill even after a wrap: 34 written less 2 read is 32, a full ring.
  if (level == 0 || written - read_count_.load() >= kRingSize) return;
  // Squared, so a volume of 50 gives a gain of 0.25.
  requests_[written % kRingSize] = {sounds_[index], level * level};
  // Last, so that the mixing thread finds the slot complete.
  write_count_.store(written + 1);
}

bool UiSoundMixer::Idle() const {
  return write_count_.load() == read_count_.load() && active_voices_.load() == 0;
}

UiSoundMixer::Voice& UiSoundMixer::FreeOrOldestVoice() {
  Voice* oldest = &voices_[0];
  for (Voice& voice : voices_) {
    if (!voice.Active()) return voice;
    if (voice.position >= oldest->position) oldest = &voice;
  }
  return *oldest;
}

void UiSoundMixer::Mix(std::span<float> out) {
  const u32 written = write_count_.load();
  for (u32 next = read_count_.load(); next != written; ++next) {
    FreeOrOldestVoice() = requests_[next % kRingSize];
  }

  std::ranges::fill(out, 0.0f);
  for (Voice& voice : voices_) {
    const size_t count = std::min(voice.samples.size() - voice.position, out.size());
    for (size_t i = 0; i < count; ++i) out[i] += voice.gain * voice.samples[voice.position + i];
    voice.position += count;
  }
  for (float& sample : out) {
    if (std::abs(sample) > kSoftClipLevel) sample = std::tanh(sample);
  }

  // In this order, so that Idle never finds a sound between the ring and the voices.
  active_voices_.store(static_cast<i32>(std::ranges::count_if(voices_, &Voice::Active)));
  read_count_.store(written);
}

void UiSoundMixer::Reset() {
  read_count_.store(write_count_.load());
  voices_ = {};
  active_voices_.store(0);
}

}  // namespace gv2::ui
