/*
 * Makes test sound and measures recorded sound. Sine waves go through a brute-force ADPCM encoder,
 * which tries every shift for a block and keeps the closest result, and can then be wrapped as a
 * VAG file; the stream format takes plain PCM instead. In the other direction, ReadWav loads a
 * finished capture, Channel picks one channel out of it, and the measuring functions work on that,
 * counting time at 48,000 samples a second.
 */
#include "support/sound/samples.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "base/bits.h"
#include "base/byte_reader.h"
#include "support/files/scratch.h"

namespace test {
namespace {

constexpr size_t kBlockSamples = 28;

struct Attempt {
  Bytes block;
  i32 newer, older;
  double error = 0;
};

// Decodes while it encodes: each guess is built from the values a decoder would have at that
// point, not from the original samples, so rounding errors do not pile up unnoticed. The attempt
// returned carries the last two decoded samples as history for the next block.
Attempt EncodeBlock(const i16* pcm, u32 filter, u32 shift, i32 newer, i32 older) {
  constexpr i32 kWeights[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};
  Attempt attempt{Bytes(16), newer, older};
  attempt.block[0] = static_cast<u8>(filter << 4 | shift);
  // The step of one nibble. Shift 4 gives 256, so a difference of 1000 is stored as 4 and decoded
  // as 1024, and differences outside -2048 to 1792 are clamped.
  const i32 unit = 4096 >> shift;
  for (size_t i = 0; i < kBlockSamples; ++i) {
    const i32 guess =
        (attempt.newer * kWeights[filter][0] + attempt.older * kWeights[filter][1]) / 64;
    const i32 nibble = std::clamp<i32>(std::lround(1.0 * (pcm[i] - guess) / unit), -8, 7);
    // The earlier sample of each pair takes the low nibble.
    attempt.block[2 + i / 2] |= (nibble & 15) << (i % 2 * 4);
    attempt.older = attempt.newer;
    attempt.newer = guess + nibble * unit;
    attempt.error += std::pow(attempt.newer - pcm[i], 2);
  }
  return attempt;
}

}  // namespace

Pcm Sine(double hertz, double amplitude, size_t count, double rate) {
  Pcm pcm(count);
  for (size_t i = 0; i < count; ++i) {
    pcm[i] = static_cast<i16>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate));
  }
  return pcm;
}

Bytes EncodeAdpcm(const Pcm& pcm, Ending ending, u32 filter) {
  Pcm padded = pcm;
  padded.resize(ps2host::AlignUp(pcm.size(), kBlockSamples));
  Bytes adpcm;
  Attempt previous{};
  for (size_t at = 0; at < padded.size(); at += kBlockSamples) {
    std::vector<Attempt> attempts;
    for (u32 shift = 0; shift <= 12; ++shift) {
      attempts.push_back(EncodeBlock(&padded[at], filter, shift, previous.newer, previous.older));
    }
    previous = std::ranges::min(attempts, {}, &Attempt::error);
    adpcm.insert(adpcm.end(), previous.block.begin(), previous.block.end());
  }
  // The flags are the second byte of a block, 15 before the end for the last one. This assignment
  // must come before the loop start is ORed in: in a sample of one block both hit the same byte,
  // which becomes 7.
  adpcm[adpcm.size() - 15] = ending == Ending::kLoop ? 3 : 1;
  if (ending == Ending::kLoop) adpcm[1] |= 4;
  return adpcm;
}

// 33,600 / 600 is 56 samples, exactly one cycle and two whole blocks, so no padding breaks the
// loop.
Bytes ToneSample() { return EncodeAdpcm(Sine(kToneHertz, 14000, 56, kToneRate), Ending::kLoop); }

// The size and the rate are stored big-endian, hence the swaps; the ADPCM starts at offset 64.
Bytes VagFile(const Bytes& adpcm, u32 rate) {
  Bytes file = {'V', 'A', 'G', 'p', 0, 0, 0, 0x20};
  file.resize(64);
  ps2host::StoreUnaligned(&file[12], __builtin_bswap32(static_cast<u32>(adpcm.size())));
  ps2host::StoreUnaligned(&file[16], __builtin_bswap32(rate));
  file.insert(file.end(), adpcm.begin(), adpcm.end());
  return file;
}

// Each 1024 bytes hold 256 samples of the left channel, then 256 of the right. Left sample 300
// lands at 2048 + 1024 + 88 = 3160 and its right partner 512 bytes later. The right channel needs
// at least as many samples as the left.
Bytes StreamFile(const Pcm& left, const Pcm& right) {
  const size_t length = ps2host::AlignUp(left.size(), 256) * 4;
  Bytes file = {'S', 'S', 'h', 'd'};
  file.resize(2048 + ps2host::AlignUp(length, 2048));
  ps2host::StoreUnaligned(&file[36], static_cast<u32>(length));
  for (size_t i = 0; i < left.size(); ++i) {
    u8* const place = &file[2048 + i / 256 * 1024 + i % 256 * 2];
    ps2host::StoreUnaligned(place, left[i]);
    ps2host::StoreUnaligned(place + 512, right[i]);
  }
  return file;
}

Pcm Recording::Channel(u32 channel, double from, double to) const {
  Pcm pcm;
  const size_t end = std::min<size_t>(frames(), std::llround(to * 48000));
  for (size_t i = std::llround(from * 48000); i < end; ++i)
    pcm.push_back(samples[i * channels + channel]);
  return pcm;
}

Recording ReadWav(const std::string& path) {
  const Bytes file = ReadBytes(path);
  ps2host::ByteReader reader(file);
  Recording recording{reader.Seek(22).U16()};
  // The second check also leaves the reader at 44, where the samples begin, so the loop below
  // depends on it coming last.
  if (reader.Seek(4).U32() != file.size() - 8 || reader.Seek(40).U32() != file.size() - 44) {
    throw std::runtime_error(path + " has not been completed");
  }
  while (!reader.AtEnd()) recording.samples.push_back(reader.I16());
  return recording;
}

i32 Peak(const Pcm& pcm) {
  i32 peak = 0;
  for (const i32 sample : pcm) peak = std::max(peak, std::abs(sample));
  return peak;
}

double Frequency(const Pcm& pcm) {
  // Small ripples around zero are no crossings.
  const i32 trough = -Peak(pcm) / 2;
  std::vector<double> crossings;
  bool was_low = false;
  for (size_t i = 1; i < pcm.size(); ++i) {
    was_low |= pcm[i - 1] < trough;
    if (!was_low || pcm[i] < 0) continue;
    was_low = false;
    // Interpolates between the two samples around zero: -100 at 9 and 300 at 10 cross at 10 -
    // 300/400 = 9.25. The earlier sample is always negative here, so the divisor is positive.
    crossings.push_back(i - 1.0 * pcm[i] / (pcm[i] - pcm[i - 1]));
  }
  if (crossings.size() < 2) return 0;
  return 48000.0 * (crossings.size() - 1) / (crossings.back() - crossings.front());
}

std::vector<double> Onsets(const Pcm& pcm) {
  constexpr size_t kSilence = 480;
  std::vector<double> onsets;
  // Starts as if after a silence, so that sound in the very first sample counts as an onset.
  size_t quiet = kSilence;
  for (size_t i = 0; i < pcm.size(); ++i) {
    const bool loud = std::abs(pcm[i]) > 100;
    if (loud && quiet >= kSilence) onsets.push_back(i / 48000.0);
    quiet = loud ? 0 : quiet + 1;
  }
  return onsets;
}

}  // namespace test
