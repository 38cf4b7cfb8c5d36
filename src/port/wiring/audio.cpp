#include "port/wiring/audio.h"

#include <functional>

#include "audio/mixer/audio_mode.h"
#include "audio/output/audio_output.h"
#include "audio/spu2/libsd.h"
#include "base/log.h"
#include "port/frame/hooks.h"
#include "runtime/iop/sound/sound_state.h"
#include "runtime/kernel/hooks.h"

namespace ps2host {

void StartAudio(const HostOptions& options) {
  AudioOutput& output = GetAudioOutput();
  iop::SetSoundProcessor(&iop::GetLibsd());
  GetKernelHooks().resync_audio = [&output] { output.RequestResync(); };
  GetFrameHooks().music_frame_step = [&output] { output.AdvanceMusicClock(); };

  // The settings are read by now, unlike when the driver was installed: the device opens with the
  // channels of the mode that they name.
  if (iop::GetSoundState().host_driver_mode) gv2::sound::mixer::ApplyAudioMode();
  const bool playing = options.audio && output.StartAudioOutput();
  if (options.audio && !playing) Log("no sound device: running silent");
  const bool recording = !options.audio_wav.empty() && output.OpenAudioWav(options.audio_wav);
  if (!options.audio_wav.empty() && !recording) Log("cannot write %s", options.audio_wav.c_str());

  if (playing || recording) {
    iop::ConnectAudioSinks(std::bind_front(&AudioOutput::PushAudioS16, &output),
                           std::bind_front(&AudioOutput::PushAudioFloat, &output));
  }
}

void StopAudio() { GetAudioOutput().StopAudioOutput(); }

}  // namespace ps2host
