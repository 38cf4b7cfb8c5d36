// The optional Steam Audio runtime (phonon.dll on Windows). The modes other than stereo load it and
// prepare an effect for each voice, but no sound passes through those: a mode sounds the same with
// and without it. LoadSteamAudio is for any thread, the state for the mixer's.
#pragma once

#include <array>

#include "audio/mixer/audio_mode.h"
#include "audio/mixer/steam_audio_api.h"

namespace gv2::sound::mixer {

// Looks once, and says what it found: in GV2_STEAM_AUDIO_LIB, beside the executable, then wherever
// the system looks. Null when there is none.
const SteamAudioApi* LoadSteamAudio();

class SteamAudioState {
 public:
  SteamAudioState() = default;
  ~SteamAudioState() { DestroySteamAudioState(); }
  SteamAudioState(const SteamAudioState&) = delete;
  SteamAudioState& operator=(const SteamAudioState&) = delete;

  // Creates what the mode needs and does not have yet. True when the first voice has its effect.
  bool PrepareSpatialEffects(AudioMode mode);

 private:
  using Handle = SteamAudioApi::Handle;
  using VoiceEffects = std::array<Handle, 48>;

  bool PrepareContext();
  bool PrepareBinaural();
  bool PreparePanning(AudioMode layout);
  void DestroySteamAudioState();

  const SteamAudioApi* api_ = nullptr;
  bool context_tried_ = false;
  Handle context_ = nullptr;
  Handle hrtf_ = nullptr;
  VoiceEffects binaural_{};
  VoiceEffects panning_{};
  AudioMode panning_layout_ = AudioMode::kStereo;
};

}  // namespace gv2::sound::mixer
