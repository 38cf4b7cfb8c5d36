// Our ADPCM and MP3 decoders against ffmpeg's, on files that the tests make.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <tuple>

#include "audio/dsp/adpcm.h"
#include "audio/output/music_stream.h"
#include "base/byte_reader.h"
#include "base/files.h"
#include "support/files/scratch.h"
#include "support/sound/samples.h"

namespace test {
namespace {

using ps2host::audio::AdpcmBlock;
using ps2host::audio::AdpcmDecoder;

Pcm FfmpegDecode(const std::vector<std::string>& input, u32 channels) {
  std::vector<std::string> arguments = {"-hide_banner", "-loglevel", "error"};
  arguments.insert(arguments.end(), input.begin(), input.end());
  for (const char* argument : {"-f", "s16le", "-ac"}) arguments.push_back(argument);
  arguments.push_back(std::to_string(channels));
  arguments.push_back("-");
  const std::string raw = RunTool("ffmpeg", arguments);
  Pcm pcm(raw.size() / 2);
  std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
  return pcm;
}

// Loud and quiet passages, sharp and smooth, so that every filter and shift is taken.
Pcm MixedSound(size_t count) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 3000);
  Pcm pcm = Sine(440, 16000, count);
  for (size_t i = 0; i < count; ++i) {
    const double envelope = (i / 4000) % 3 == 0 ? 0.02 : 1.0;
    const double value = envelope * (pcm[i] + (i / 9000 % 2 ? noise(random) : 0));
    pcm[i] = static_cast<i16>(std::clamp(value, -32768.0, 32767.0));
  }
  return pcm;
}

// ffmpeg truncates each prediction where the chip rounds it, so the two may differ by 1 at a step,
// and the filter then carries that on: by at most the sum of its impulse response. Without a
// prediction both are exact.
int RoundingAllowance(u32 filter) {
  if (filter == 0) return 0;
  constexpr double kWeights[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};
  double newer = 1, older = 0, sum = 1;
  for (int n = 0; n < 4000; ++n) {
    const double next = (kWeights[filter][0] * newer + kWeights[filter][1] * older) / 64;
    std::tie(older, newer) = std::tuple(newer, next);
    sum += std::abs(next);
  }
  return static_cast<int>(std::ceil(sum));
}

TEST(Decoders, AdpcmAgreesWithFfmpegInEveryFilter) {
  const ScratchDirectory directory;
  for (u32 filter = 0; filter <= AdpcmBlock::kLastFilter; ++filter) {
    const Bytes adpcm = EncodeAdpcm(MixedSound(28 * 2000), Ending::kStop, filter);
    const std::string path = directory.Write("sound.vag", VagFile(adpcm, 48000));

    Pcm ours;
    AdpcmDecoder decoder;
    ps2host::ByteReader blocks(adpcm);
    while (blocks.remaining() >= AdpcmBlock::kSize) decoder.Append(blocks.Read<AdpcmBlock>(), ours);
    const Pcm theirs = FfmpegDecode({"-f", "vag", "-i", path}, 1);

    // ffmpeg takes the last 16 bytes of the header for a block of silence.
    ASSERT_GE(theirs.size(), ours.size() + AdpcmBlock::kSamples) << "filter " << filter;
    int largest = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      largest = std::max(largest, std::abs(ours[i] - theirs[i + AdpcmBlock::kSamples]));
    }
    EXPECT_LE(largest, RoundingAllowance(filter)) << "filter " << filter;
    EXPECT_GT(Peak(ours), 12000);
  }
}

// ffmpeg leaves out the encoder's delay, which the stream plays: the best of the offsets.
int LargestDifference(const Pcm& ours, const Pcm& theirs) {
  int best = 1 << 16;
  for (size_t shift = 0; shift < 3000 && shift + theirs.size() / 2 <= ours.size(); ++shift) {
    int largest = 0;
    for (size_t i = 0; i < theirs.size() / 2 && largest < best; ++i) {
      largest = std::max(largest, std::abs(ours[i + shift] - theirs[i]));
    }
    best = std::min(best, largest);
  }
  return best;
}

TEST(Decoders, Mp3AgreesWithFfmpegAtTheOutputRate) {
  const ScratchDirectory directory;
  const std::string wav = directory / "music.wav", mp3 = directory / "music.mp3";
  RunTool("ffmpeg", {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                     "sine=frequency=523:sample_rate=48000:duration=2", "-f", "lavfi", "-i",
                     "sine=frequency=330:sample_rate=48000:duration=2", "-filter_complex",
                     "[0][1]amerge=inputs=2", wav});
  RunTool("ffmpeg", {"-hide_banner", "-loglevel", "error", "-i", wav, "-c:a", "libmp3lame", "-b:a",
                     "192k", mp3});
  const Pcm theirs = FfmpegDecode({"-i", mp3}, 2);

  std::string error;
  ps2host::audio::MusicStream stream(*ps2host::ReadWholeFile(mp3, 1 << 24, error));
  ASSERT_TRUE(stream.HasSound());
  Pcm ours;
  while (const auto frame = stream.NextFrame()) {
    for (const float sample : *frame) ours.push_back(static_cast<i16>(std::lround(sample * 32768)));
  }

  Pcm left, right;
  for (size_t i = 0; i < theirs.size(); ++i) (i % 2 ? right : left).push_back(theirs[i]);
  Pcm our_left, our_right;
  for (size_t i = 0; i < ours.size(); ++i) (i % 2 ? our_right : our_left).push_back(ours[i]);
  EXPECT_LE(LargestDifference(our_left, left), 2);
  EXPECT_LE(LargestDifference(our_right, right), 2);
  EXPECT_NEAR(Frequency(our_left), 523, 2);
  EXPECT_NEAR(Frequency(our_right), 330, 2);
  EXPECT_GT(Peak(our_left), 3000);
}

}  // namespace
}  // namespace test
