// One side of a voice's or a core's volume: a fixed level, or a sweep from the level it had.
#pragma once

#include <cstdlib>

#include "audio/dsp/slope.h"
#include "base/bits.h"

namespace ps2host::audio {

inline constexpr u16 kFullVolume = 0x3FFF;

struct VolumeWord {
  bool is_sweep() const { return Bit(bits, 15); }
  i32 fixed_level() const { return static_cast<i16>(bits << 1); }

  u32 rate() const { return bits & 0x7F; }
  bool inverted() const { return Bit(bits, 12); }
  bool decreasing() const { return Bit(bits, 13); }
  bool exponential() const { return Bit(bits, 14); }

  u16 bits = 0;
};

class Volume {
 public:
  Volume() = default;
  explicit Volume(u16 word) { Write(word); }

  void Write(u16 word) {
    word_ = {word};
    counter_ = 0;
    moves_ = word_.is_sweep() && word_.rate() != kNever;
    if (moves_) slope_ = Slope(word_.rate(), word_.decreasing(), word_.exponential());
    if (!word_.is_sweep()) level_ = word_.fixed_level();
  }

  VolumeWord word() const { return word_; }
  i32 level() const { return level_; }
  bool moves() const { return moves_; }

  // One frame; returns the level for it.
  i32 Advance() {
    if (!moves_) return level_;
    if (const std::optional<i32> next = slope_.Advance(std::abs(level_), counter_)) {
      const i32 magnitude = std::clamp(*next, 0, kFullLevel);
      level_ = word_.inverted() ? -magnitude : magnitude;
    }
    return level_;
  }

 private:
  static constexpr u32 kNever = 0x7F;

  VolumeWord word_;
  bool moves_ = false;
  i32 level_ = 0;
  u32 counter_ = 0;
  Slope slope_;
};

}  // namespace ps2host::audio
