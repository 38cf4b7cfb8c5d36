/*
 * Plays the mixer's output through an SDL stream, whose callback asks for blocks as the device
 * needs them. One static state serves all the functions, and its stream pointer doubles as the
 * sign that the audio is open. Opening takes SDL's audio subsystem and gives it back on failure.
 * Closing ends the stream before it resets the mixer, which must not be mixing at that moment.
 */
#include "ui/sound/ui_sound.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "base/clock.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/switches.h"
#include "ui/sound/mixer.h"
#include "ui/sound/synth.h"

namespace gv2::ui {
namespace {

using namespace ps2host;

// What the device may still hold when the mixer has finished.
constexpr u64 kDeviceTailNs = 24 * kNsPerMs;

struct UiAudioState {
  UiSoundMixer mixer;
  std::vector<float> block;           // The audio thread's.
  SDL_AudioStream* stream = nullptr;  // Set while open, with SDL's audio subsystem held.
};

UiAudioState& GetUiAudioState() {
  static UiAudioState state;
  return state;
}

void SDLCALL MixUiSounds(void* userdata, SDL_AudioStream* stream, int wanted_bytes, int /*total*/) {
  constexpr int kFrameBytes = kUiChannels * sizeof(float);
  // Whole frames of 8 bytes only: a wish for 2052 bytes gives 256 frames.
  const int frames = wanted_bytes / kFrameBytes;
  if (frames < 1) return;
  auto& state = *static_cast<UiAudioState*>(userdata);
  state.block.resize(frames * kUiChannels);
  state.mixer.Mix(state.block);
  SDL_PutAudioStreamData(stream, state.block.data(), frames * kFrameBytes);
}

i32 MasterVolume() {
  // Read for each sound, so a new volume holds from the next one. Text without a number counts as
  // 0, for which the mixer drops the request.
  const long volume = std::strtol(Settings::Get("master_volume", "50").c_str(), nullptr, 10);
  return static_cast<i32>(std::clamp(volume, 0L, 100L));
}

}  // namespace

void OpenUiAudio() {
  UiAudioState& state = GetUiAudioState();
  if (state.stream || SwitchPresent("PS2HOST_AUDIO_MUTE") ||
      SwitchPresent("PS2HOST_LAUNCHER_DUMP")) {
    return;
  }
  if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
    Log("[launcher] audio disabled: %s", SDL_GetError());
    return;
  }
  // Set before the device is opened, as SDL reads the hint then. Small blocks shorten the wait
  // between a key press and its sound.
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES, "256");
  const SDL_AudioSpec format{SDL_AUDIO_F32, kUiChannels, kUiSampleRate};
  state.stream =
      SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &format, MixUiSounds, &state);
  if (!state.stream) {
    Log("[launcher] no audio device: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens such a stream paused, so the callback would otherwise not run.
  SDL_ResumeAudioStreamDevice(state.stream);
}

void CloseUiAudio() {
  UiAudioState& state = GetUiAudioState();
  if (!state.stream) return;
  SDL_DestroyAudioStream(state.stream);
  state.stream = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state.mixer.Reset();
}

void PlayUiSound(UiSound sound) {
  UiAudioState& state = GetUiAudioState();
  if (state.stream) state.mixer.Request(sound, MasterVolume(), MonotonicNanoseconds());
}

void DrainUiSounds(i32 max_ms) {
  const UiAudioState& state = GetUiAudioState();
  if (max_ms < 1 || !state.stream) return;
  const u64 deadline = MonotonicNanoseconds() + max_ms * kNsPerMs;
  while (!state.mixer.Idle() && MonotonicNanoseconds() < deadline) PreciseSleepMs(5);
  // The deadline bounds this wait too: with 100 ms allowed and the mixer idle after 90, only 10 of
  // the 24 ms are waited.
  const u64 played_out = std::min(MonotonicNanoseconds() + kDeviceTailNs, deadline);
  while (MonotonicNanoseconds() < played_out) PreciseSleepMs(4);
}

}  // namespace gv2::ui
