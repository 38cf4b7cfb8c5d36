/*
 * Edits the packed envelope words and derives from them the slope and sustain level that the
 * per-frame advance follows.
 */
#include "audio/dsp/envelope.h"

namespace ps2host::audio {

void Adsr::Add(Field field, i32 amount) {
  const i32 highest = (1 << field.width) - 1;
  // Adding 3 to a four-bit field of 14 stores 15, and the neighbouring fields stay as they are.
  const i32 value = std::clamp(static_cast<i32>(Get(field)) + amount, 0, highest);
  u16& word = words[field.word];
  word = static_cast<u16>((word & ~(highest << field.first)) | value << field.first);
}

void Envelope::SetWord(u32 index, u16 value) {
  adsr_.words[index] = value;
  // Entering the same phase again applies the new word at once, without touching the level.
  Enter(phase_);
}

void Envelope::KeyOn() {
  level_ = 0;
  counter_ = 0;
  Enter(Phase::kAttack);
}

void Envelope::KeyOff() {
  // An envelope that is off must not be brought back on by a release.
  if (IsOn()) Enter(Phase::kRelease);
}

void Envelope::Enter(Phase phase) {
  const auto field = [this](Adsr::Field name) { return adsr_.Get(name); };
  phase_ = phase;
  // A field of 3 gives 0x2000; 15 gives 0x8000, which is held to the full level.
  sustain_level_ = std::min<i32>((field(Adsr::kSustainLevel) + 1) * 0x800, kFullLevel);
  // Decay and release have only the upper bits of a rate.
  switch (phase) {
    case Phase::kOff: break;
    case Phase::kAttack:
      slope_ = Slope(field(Adsr::kAttackRate), false, field(Adsr::kAttackExponential));
      break;
    case Phase::kDecay: slope_ = Slope(field(Adsr::kDecayRate) << 2, true, true); break;
    case Phase::kSustain:
      slope_ = Slope(field(Adsr::kSustainRate), field(Adsr::kSustainDecreasing),
                     field(Adsr::kSustainExponential));
      break;
    case Phase::kRelease:
      slope_ = Slope(field(Adsr::kReleaseRate) << 2, true, field(Adsr::kReleaseExponential));
      break;
  }
}

}  // namespace ps2host::audio
