// Made-up sound data in the console's formats, and ways to measure what comes out.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace test {

using Bytes = std::vector<u8>;
using Pcm = std::vector<i16>;

Pcm Sine(double hertz, double amplitude, size_t count, double rate = 48000);

enum class Ending { kStop, kLoop };

// ADPCM, filled up to whole blocks of 28 samples. A loop takes in the whole sample. Filter 0 keeps
// about four bits of each block and needs no history; the others follow smooth sound more closely.
Bytes EncodeAdpcm(const Pcm& pcm, Ending ending, u32 filter = 0);

// A seamless loop: 600 Hz at a rate of 33,600.
Bytes ToneSample();
inline constexpr u16 kToneRate = 33600;
inline constexpr double kToneHertz = 600;

Bytes VagFile(const Bytes& adpcm, u32 rate);

// A disc stream: its header sector, then both channels in turns of 256 samples.
Bytes StreamFile(const Pcm& left, const Pcm& right);

struct Recording {
  size_t frames() const { return samples.size() / channels; }
  // One channel between two times, in seconds; to the end by default.
  Pcm Channel(u32 channel, double from = 0, double to = 1e6) const;

  u32 channels = 2;
  Pcm samples;
};

// Of a completed capture; throws when its header does not fit its size.
Recording ReadWav(const std::string& path);

i32 Peak(const Pcm& pcm);
// Of a single tone at 48,000 samples a second, from its rising zero crossings; 0 for silence.
double Frequency(const Pcm& pcm);
// When the sound starts after each silence of 10 ms or more, in seconds.
std::vector<double> Onsets(const Pcm& pcm);

}  // namespace test
