/*
 * Turns an offset in 1/128 semitone into a frequency ratio, the product of a semitone and a fine
 * step from two tables, shifted by whole octaves, and scales the sample's rate by it.
 */
#include "audio/driver/pitch.h"

#include <cmath>

#include "audio/dsp/sample.h"

namespace gv2::sound::rv {
namespace {

constexpr i32 kSemitones = 12;
constexpr i32 kFinePerOctave = kSemitones * kFinePerSemitone;

// Frequency ratios, in 1/32768.
struct DriverTables {
  std::array<u32, kSemitones> semitone;
  std::array<u32, kFinePerSemitone> fine;
};

DriverTables InitDriverTables() {
  const auto ratio = [](double fine) {
    return static_cast<u32>(std::exp2(fine / kFinePerOctave) * 32768);
  };
  DriverTables tables;
  for (i32 i = 0; i < kSemitones; ++i) tables.semitone[i] = ratio(i * kFinePerSemitone);
  for (i32 i = 0; i < kFinePerSemitone; ++i) tables.fine[i] = ratio(i);
  return tables;
}

// In 1/4096.
u32 RatioOf(i32 fine) {
  static const DriverTables tables = InitDriverTables();
  // The octave is rounded down, so -1 becomes step 1535 of the octave below, with a shift of 3; 0
  // has a shift of 2 and gives 4096.
  const i32 in_octave = (fine % kFinePerOctave + kFinePerOctave) % kFinePerOctave;
  const i32 shift = 2 - (fine - in_octave) / kFinePerOctave;
  if (shift <= 0) return 0x3FFF;
  if (shift > 16) return 0;
  const u32 two_octaves_up =
      tables.semitone[in_octave / kFinePerSemitone] * tables.fine[in_octave % kFinePerSemitone] >>
      16;
  return (two_octaves_up + (1u << (shift - 1))) >> shift;
}

}  // namespace

u32 PitchOf(u32 sample_rate, i32 fine) {
  // This is 65536 when the rates are equal. The shift is done in 32 bits, so sample_rate must be
  // below 65536.
  const u32 base_pitch = (sample_rate << 16) / ps2host::audio::kSampleRate;
  return RatioOf(fine) * base_pitch >> 16;
}

}  // namespace gv2::sound::rv
