// The modes other than stereo: which speaker gets which part of the mix.

#include <gtest/gtest.h>

#include <cmath>

#include "audio/mixer/audio_mode.h"
#include "audio/mixer/commands.h"
#include "audio/mixer/host_mixer.h"
#include "audio/output/channels.h"
#include "runtime/iop/vm.h"
#include "support/sound/samples.h"

namespace gv2::sound::mixer {
namespace {

using namespace ps2host::audio;

// The transfer and the voice's start address must agree on this place in sound memory.
constexpr u32 kSampleBase = 0x5010;

struct Speakers {
  u32 channels = 0;
  // There is a list for every possible speaker, so asking for one that the mode lacks gives an
  // empty list and an Rms of 0, not a read out of bounds.
  std::vector<std::vector<float>> samples{kMostChannels};

  double Rms(u32 speaker) const {
    double sum = 0;
    for (const float sample : samples[speaker]) sum += sample * sample;
    return samples[speaker].empty() ? 0 : std::sqrt(sum / samples[speaker].size());
  }
};

// A tone on core 1's first voice, dry on the left only, for a second; with or without reverb.
Speakers Play(AudioMode mode, bool reverb) {
  // The mode is chosen before the mixer starts, and each call starts it afresh, so the runs with
  // and without reverb begin alike.
  SetAudioMode(mode);
  InitMixer();
  const test::Bytes sample = test::ToneSample();
  ps2host::iop::Vm& vm = ps2host::iop::GetVm();
  const u32 address = vm.AllocMemory(sample.size());
  vm.WriteBytes(address, sample);
  TransferVoiceData(0, TransferMode::kWrite, address, kSampleBase, sample.size());

  constexpr u32 kCore = 1, kVoice = 0;
  SetCoreMasterVolume(kCore, 0x3FFF, 0x3FFF);
  SetCoreMix(kCore, 0xFCC);
  EXPECT_EQ(
      SetEffectAttr(
          kCore,
          {.mode = 6, .depth_left = 0x3000, .depth_right = 0x3000, .delay = 64, .feedback = 64}),
      0);
  // This switch is the only difference between the two runs; the effect's settings and return
  // volume are the same in both.
  SetEffectEnable(kCore, reverb);
  SetEffectReturnVolume(kCore, 0x0800, 0x0800);
  Adsr adsr;
  adsr.words = {0x000F, 0x1FC0};
  SetVoiceVolume(kCore, kVoice, 0x3000, 0x3000);
  SetVoicePitch(kCore, kVoice, 0x1000);
  SetVoiceStartAddress(kCore, kVoice, kSampleBase);
  SetVoiceAdsr(kCore, kVoice, adsr);
  // The voice's volumes are equal on both sides, so it is this mix that keeps the dry sound off
  // the right while both sides still feed the reverb.
  SetVoiceMix(kCore, kVoice, {true, false, true, true});
  // Keyed on last, once the sample, the volumes and the envelope are in place.
  KeyOnVoice(kCore, kVoice);

  Speakers speakers;
  HostAudioMixer& mixer = GetHostMixer();
  mixer.SetFloatSink([&](const float* frames, u32 count, u32 channels) {
    speakers.channels = channels;
    // Frames arrive interleaved: with six channels, item 7 belongs to speaker 1.
    for (u32 i = 0; i < count * channels; ++i) speakers.samples[i % channels].push_back(frames[i]);
  });
  const u64 start = mixer.Now() + 1;
  // Times are in microseconds: 240 steps of 4167 cover the second. The first lies just past the
  // mixer's present time.
  for (u64 time = start; time < start + 1'000'000; time += 4167) mixer.Render(time);
  return speakers;
}

class Surround : public testing::TestWithParam<AudioMode> {};
INSTANTIATE_TEST_SUITE_P(Modes, Surround,
                         testing::Values(AudioMode::kSurround51, AudioMode::kSurround71));

TEST_P(Surround, EachSpeakerGetsItsOwnPartOfTheMix) {
  const bool seven = GetParam() == AudioMode::kSurround71;
  const Speakers wet = Play(GetParam(), true);
  ASSERT_EQ(wet.channels, seven ? 8u : 6u);

  // The dry sound stays in front, on its own side, with its bass on the subwoofer.
  EXPECT_GT(wet.Rms(kFrontLeft), 0.1);
  // The front right has no dry sound, only its share of the reverb, which has to stay well below
  // the dry left.
  EXPECT_LT(wet.Rms(kFrontRight), wet.Rms(kFrontLeft) / 2);
  EXPECT_EQ(wet.Rms(kCentre), 0);
  EXPECT_GT(wet.Rms(kLowFrequency), 1e-4);
  // The subwoofer gets the low part of the tone, not a full copy of the front left.
  EXPECT_LT(wet.Rms(kLowFrequency), wet.Rms(kFrontLeft) / 10);

  // The reverb goes round, the back pair crossed, so that no speaker copies its neighbour.
  for (const u32 speaker : {kFrontRight, kBackLeft, kBackRight}) {
    EXPECT_GT(wet.Rms(speaker), 1e-3) << "speaker " << speaker;
  }
  // Whole signals are compared, since two speakers could be equally loud and still carry different
  // sound.
  EXPECT_NE(wet.samples[kBackLeft], wet.samples[kBackRight]);
  if (seven) {
    EXPECT_GT(wet.Rms(kSideLeft), 1e-3);
    EXPECT_GT(wet.Rms(kSideRight), 1e-3);
    // The side and back on the same hand must differ too, which is what the crossing is for.
    EXPECT_NE(wet.samples[kSideLeft], wet.samples[kBackLeft]);
  }
}

TEST_P(Surround, WithoutReverbOnlyTheFrontAndTheBassSound) {
  const Speakers dry = Play(GetParam(), false);
  EXPECT_GT(dry.Rms(kFrontLeft), 0.1);
  EXPECT_GT(dry.Rms(kLowFrequency), 1e-4);
  for (u32 speaker = 0; speaker < dry.channels; ++speaker) {
    if (speaker != kFrontLeft && speaker != kLowFrequency) {
      // Exactly 0, not merely quiet: with the reverb off, nothing may leak into the centre or any
      // other speaker.
      EXPECT_EQ(dry.Rms(speaker), 0) << "speaker " << speaker;
    }
  }
}

}  // namespace
}  // namespace gv2::sound::mixer
