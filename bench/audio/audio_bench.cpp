// Both engines with every voice playing through the reverb, as multiples of real time.
#include <stdexcept>

#include "audio/mixer/commands.h"
#include "audio/mixer/host_mixer.h"
#include "audio/spu2/libsd.h"
#include "harness/figure.h"
#include "platform/environment.h"
#include "runtime/iop/vm.h"
#include "support/sound/samples.h"

namespace gv2::sound::mixer {
namespace {

namespace iop = ps2host::iop;
using ps2host::audio::Adsr;
using ps2host::audio::TransferMode;

// One upload at this address serves all 48 voices, since each voice starts from it.
constexpr u32 kSampleBase = 0x5010;
constexpr u32 kSpaceReverb = 6;
constexpr double kSecondsMixed = 10;
// Ten seconds take 2400 such steps, 2400 * 4167 = 10,000,800 microseconds, so the last step ends
// slightly past the ten seconds counted.
constexpr u32 kMicrosPerStep = 4167;  // as often as the driver ticks

// Every voice of both cores holds a looping tone at its own pitch, dry and wet.
void StartEveryVoice(bool on_spu2) {
  // Set before SelectMixer and InitMixer, and on both paths, because the two figures can run in
  // one process and the second must not inherit the engine of the first.
  platform::SetEnv("GV2_SOUND_SPU2", on_spu2 ? "1" : "0");
  SelectMixer();
  InitMixer();

  const test::Bytes sample = test::ToneSample();
  iop::Vm& vm = iop::GetVm();
  const u32 address = vm.AllocMemory(sample.size());
  vm.WriteBytes(address, sample);
  // Zero counts as failure here. Going on would time voices that play whatever the sound memory
  // holds.
  if (TransferVoiceData(0, TransferMode::kWrite, address, kSampleBase, sample.size()) == 0) {
    throw std::runtime_error("the sample did not reach sound memory");
  }

  Adsr adsr;
  adsr.words = {0x000F, 0x1FC0};
  for (const u32 core : {0, 1}) {
    SetCoreMasterVolume(core, 0x3FFF, 0x3FFF);
    SetCoreMix(core, 0xFC0);
    if (SetEffectAttr(core, {.mode = kSpaceReverb,
                             .depth_left = 0x2000,
                             .depth_right = 0x2000,
                             .delay = 64,
                             .feedback = 64}) != 0) {
      throw std::runtime_error("no reverb");
    }
    SetEffectEnable(core, true);
    SetEffectReturnVolume(core, 0x3000, 0x3000);
    for (u32 voice = 0; voice < 24; ++voice) {
      SetVoiceVolume(core, voice, 0x0400, 0x0300);
      // The multiplier counts across both cores, so no two voices share a pitch: core 0 voice 0
      // gets 3072, core 1 voice 0 gets 3072 + 97 * 24 = 5400, and the last voice 7631.
      SetVoicePitch(core, voice, 0x0C00 + 97 * (24 * core + voice));
      SetVoiceStartAddress(core, voice, kSampleBase);
      SetVoiceAdsr(core, voice, adsr);
      SetVoiceMix(core, voice, {true, true, true, true});
      // Keyed on last, once the voice has its address, pitch, envelope and mix.
      KeyOnVoice(core, voice);
    }
  }
}

template <class Mix>
double RealtimeMultiple(bool on_spu2, Mix mix, const std::function<u64()>& now) {
  StartEveryVoice(on_spu2);
  // Kept outside the timed work and captured by reference, because bench::Seconds calls that work
  // many times. Each call then mixes ten new seconds after the previous ones; a fresh start time
  // would ask for sound already mixed.
  u64 time = now() + 1;
  const double seconds = bench::Seconds([&] {
    for (u64 end = time + kSecondsMixed * 1e6; time < end;) {
      time += kMicrosPerStep;
      mix(time);
    }
  });
  return kSecondsMixed / seconds;
}

const bench::Figure kMixerRealtime("audio.mixer_realtime", bench::AtLeast(50), [] {
  HostAudioMixer& mixer = GetHostMixer();
  i64 peak = 0;
  mixer.SetSink([&](const i16* frames, u32 count) {
    // A frame is a left and a right sample, hence twice the count.
    for (u32 i = 0; i < 2 * count; ++i) peak = std::max<i64>(peak, std::abs(frames[i]));
  });
  const double multiple =
      RealtimeMultiple(false, [&](u64 until) { mixer.Render(until); }, [&] { return mixer.Now(); });
  // Silence would mean that the voices never played, and the speed would say nothing.
  if (peak == 0) throw std::runtime_error("the mixer made no sound");
  return multiple;
});

const bench::Figure kSpu2Realtime("audio.spu2_realtime", bench::AtLeast(20), [] {
  iop::Libsd& libsd = iop::GetLibsd();
  i64 peak = 0;
  libsd.SetSink([&](const i16* frames, u32 count) {
    for (u32 i = 0; i < 2 * count; ++i) peak = std::max<i64>(peak, std::abs(frames[i]));
  });
  const double multiple = RealtimeMultiple(
      true, [&](u64 until) { libsd.Advance(until); }, [&] { return libsd.AudioTime(); });
  if (peak == 0) throw std::runtime_error("the SPU2 model made no sound");
  return multiple;
});

}  // namespace
}  // namespace gv2::sound::mixer
