// A voice's attack, decay, sustain and release.
#pragma once

#include "audio/dsp/slope.h"
#include "base/bits.h"

namespace ps2host::audio {

// The two envelope words, ADSR1 and ADSR2.
struct Adsr {
  struct Field {
    u8 word, first, width;
  };
  static constexpr Field kSustainLevel{0, 0, 4};
  static constexpr Field kDecayRate{0, 4, 4};
  static constexpr Field kAttackRate{0, 8, 7};
  static constexpr Field kAttackExponential{0, 15, 1};
  static constexpr Field kReleaseRate{1, 0, 5};
  static constexpr Field kReleaseExponential{1, 5, 1};
  static constexpr Field kSustainRate{1, 6, 7};
  static constexpr Field kSustainDecreasing{1, 14, 1};
  static constexpr Field kSustainExponential{1, 15, 1};

  u32 Get(Field field) const {
    return static_cast<u32>(Bits(words[field.word], field.first, field.width));
  }

  // Saturates at the ends of the field's range.
  void Add(Field field, i32 amount);

  std::array<u16, 2> words{};
};

class Envelope {
 public:
  const Adsr& adsr() const { return adsr_; }
  void SetWord(u32 index, u16 value);

  void KeyOn();
  void KeyOff();
  void Stop() {
    phase_ = Phase::kOff;
    level_ = 0;
  }

  bool IsOn() const { return phase_ != Phase::kOff; }
  i32 level() const { return level_; }

  // One frame of an envelope that is on.
  void AdvanceEnvelope() {
    if (phase_ == Phase::kDecay && level_ <= sustain_level_) return Enter(Phase::kSustain);
    const std::optional<i32> next = slope_.Advance(level_, counter_);
    if (!next) return;
    level_ = std::clamp(*next, 0, kFullLevel);
    if (phase_ == Phase::kAttack && level_ == kFullLevel) {
      Enter(Phase::kDecay);
    } else if (phase_ == Phase::kDecay && level_ <= sustain_level_) {
      Enter(Phase::kSustain);
    } else if (phase_ == Phase::kRelease && level_ == 0) {
      Stop();
    }
  }

 private:
  enum class Phase : u8 { kOff, kAttack, kDecay, kSustain, kRelease };

  void Enter(Phase phase);

  Adsr adsr_;
  Phase phase_ = Phase::kOff;
  i32 level_ = 0;
  u32 counter_ = 0;
  // Derived from the words and the phase.
  Slope slope_;
  i32 sustain_level_ = 0;
};

}  // namespace ps2host::audio
