// The host mixer and the SPU2 model, given the same voices, sound the same.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "audio/dsp/register_code.h"
#include "audio/mixer/commands.h"
#include "audio/mixer/host_mixer.h"
#include "audio/spu2/libsd.h"
#include "platform/environment.h"
#include "runtime/iop/vm.h"
#include "support/sound/samples.h"

namespace gv2::sound::mixer {
namespace {

using namespace ps2host::audio;

constexpr u32 kSampleBase = 0x5010;
constexpr u32 kCore = 1;

// A pitch of 0x1000 plays one sample per output frame, so 0x0800 is half that speed and 0x1800 one
// and a half times.
struct VoiceSpec {
  u16 left, right, pitch;
  double key_off;  // seconds
};

// The first voice sounds on both sides, the second on the left and the third on the right; the
// staggered ends change the mix at 0.4 and 0.7 seconds.
constexpr VoiceSpec kVoices[] = {
    {0x2000, 0x2000, 0x1000, 1.0}, {0x3000, 0, 0x0800, 0.4}, {0, 0x1800, 0x1800, 0.7}};

// One second of both channels.
std::array<test::Pcm, 2> Play(bool on_spu2) {
  platform::SetEnv("GV2_SOUND_SPU2", on_spu2 ? "1" : "0");
  SelectMixer();
  InitMixer();
  const test::Bytes sample = test::ToneSample();
  ps2host::iop::Vm& vm = ps2host::iop::GetVm();
  const u32 address = vm.AllocMemory(sample.size());
  vm.WriteBytes(address, sample);
  TransferVoiceData(0, TransferMode::kWrite, address, kSampleBase, sample.size());

  SetCoreMasterVolume(kCore, 0x3FFF, 0x3FFF);
  SetCoreMix(kCore, 0xFCC);
  Adsr adsr;
  adsr.words = {0x000F, 0x1FC8};  // a release of some milliseconds
  // Each voice has all its settings before it is keyed on, and they share the one sample uploaded
  // to kSampleBase.
  for (u32 voice = 0; voice < std::size(kVoices); ++voice) {
    SetVoiceVolume(kCore, voice, kVoices[voice].left, kVoices[voice].right);
    SetVoicePitch(kCore, voice, kVoices[voice].pitch);
    SetVoiceStartAddress(kCore, voice, kSampleBase);
    SetVoiceAdsr(kCore, voice, adsr);
    SetVoiceMix(kCore, voice, {true, true, false, false});
    KeyOnVoice(kCore, voice);
  }

  std::array<test::Pcm, 2> heard;
  const ps2host::iop::FrameSink sink = [&](const i16* frames, u32 count) {
    // Frames are interleaved, left first, so count frames are 2 * count samples and the even ones
    // go to heard[0].
    for (u32 i = 0; i < 2 * count; ++i) heard[i % 2].push_back(frames[i]);
  };
  ps2host::iop::Libsd& libsd = ps2host::iop::GetLibsd();
  HostAudioMixer& mixer = GetHostMixer();
  const std::function<void(u64)> render = [&](u64 until) {
    if (on_spu2) {
      libsd.Advance(until);
    } else {
      mixer.Render(until);
    }
  };
  if (on_spu2) {
    libsd.SetSink(sink);
  } else {
    mixer.SetSink(sink);
  }
  // Each engine keeps its own clock, so the run is timed from where that clock stands.
  const u64 start = (on_spu2 ? libsd.AudioTime() : mixer.Now()) + 1;
  // A key_off must be a whole number of these millisecond steps, or the comparison below never
  // holds. The end is included so that the one at 1.0 is reached.
  for (u64 micros = 0; micros <= 1'000'000; micros += 1000) {
    render(start + micros);
    for (u32 voice = 0; voice < std::size(kVoices); ++voice) {
      // Rounded, as 0.7 * 1e6 need not be exactly 700000 in floating point.
      if (micros == static_cast<u64>(std::llround(kVoices[voice].key_off * 1e6)))
        KeyOffVoices(kCore, 1u << voice);
    }
  }
  return heard;
}

// Needs from < to, and to within the recording: 0.95 seconds ends at sample 45600, below the 47000
// that the test demands first.
double Rms(const test::Pcm& pcm, double from, double to) {
  double sum = 0;
  const size_t first = std::llround(from * 48000), last = std::llround(to * 48000);
  for (size_t i = first; i < last; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
  return std::sqrt(sum / (last - first));
}

// Compares loudness over stretches, and pitch, rather than single samples, so a difference in
// phase between the engines does not matter.
TEST(Mixer, AgreesWithTheSpu2ModelOnTheSameVoices) {
  const auto mixed = Play(false);
  const auto modelled = Play(true);
  for (const u32 side : {0, 1}) {
    ASSERT_GE(mixed[side].size(), 47000u);
    ASSERT_GE(modelled[side].size(), 47000u);
    // Each stretch between two key-offs, away from the edges.
    for (const auto [from, to] : {std::pair(0.05, 0.38), {0.45, 0.68}, {0.75, 0.95}}) {
      const double ours = Rms(mixed[side], from, to), model = Rms(modelled[side], from, to);
      EXPECT_GT(ours, 500) << "side " << side << " at " << from;
      EXPECT_NEAR(ours / model, 1, 0.05) << "side " << side << " at " << from;
    }
  }
  // Only the first voice is left at the end, at its own pitch.
  const test::Pcm right(mixed[1].begin() + 36000, mixed[1].begin() + 45600);
  const test::Pcm model_right(modelled[1].begin() + 36000, modelled[1].begin() + 45600);
  EXPECT_NEAR(test::Frequency(right), test::Frequency(model_right), 2);
  // At pitch 0x1000 a tone stored at kToneRate is played at 48000 samples a second, which scales
  // its frequency by 48000 / kToneRate.
  EXPECT_NEAR(test::Frequency(right), test::kToneHertz * 48000 / test::kToneRate, 3);
}

}  // namespace
}  // namespace gv2::sound::mixer
