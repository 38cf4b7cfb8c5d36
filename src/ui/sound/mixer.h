// Mixes the UI's sounds. The UI thread asks and the audio thread mixes; a lock-free ring lies
// between.
#pragma once

#include <array>
#include <atomic>
#include <span>
#include <vector>

#include "ui/sound/ui_sound.h"

namespace gv2::ui {

class UiSoundMixer {
 public:
  UiSoundMixer();

  // The UI thread's. A request is dropped when the ring is full, or when it repeats one of the two
  // ticks too soon. `volume` runs from 0 to 100.
  void Request(UiSound sound, i32 volume, u64 now_ns);
  bool Idle() const;

  // The audio thread's. Overwrites `out` with left and right samples in turn.
  void Mix(std::span<float> out);

  // Only while no thread mixes.
  void Reset();

 private:
  static constexpr u32 kRingSize = 32;
  static constexpr size_t kVoiceCount = 8;

  struct Voice {
    std::span<const float> samples;
    float gain = 0;
    size_t position = 0;

    bool Active() const { return position < samples.size(); }
  };

  Voice& FreeOrOldestVoice();

  std::array<std::vector<float>, kUiSoundCount> sounds_;
  std::array<u64, 2> last_start_{};  // Of Move and Adjust.

  std::array<Voice, kRingSize> requests_;
  std::atomic<u32> write_count_{0};
  std::atomic<u32> read_count_{0};

  std::array<Voice, kVoiceCount> voices_;
  std::atomic<i32> active_voices_{0};
};

}  // namespace gv2::ui
