/*
 * Translates between the setting's text and the audio mode, and holds the mode now in force.
 * Setting a mode stores it, passes its channel count to the output and, for the modes other than
 * stereo, loads Steam Audio.
 */
#include "audio/mixer/audio_mode.h"

#include <atomic>

#include "audio/mixer/steam_audio.h"
#include "audio/output/audio_output.h"
#include "base/settings.h"

namespace gv2::sound::mixer {
namespace {

struct ModeName {
  const char* text;
  AudioMode mode;
};

// A mode's first name is its canonical one.
constexpr ModeName kNames[] = {
    {"hrtf", AudioMode::kHrtf},
    {"binaural", AudioMode::kHrtf},
    {"headphones", AudioMode::kHrtf},
    {"surround_51", AudioMode::kSurround51},
    {"51", AudioMode::kSurround51},
    {"5.1", AudioMode::kSurround51},
    {"surround_71", AudioMode::kSurround71},
    {"71", AudioMode::kSurround71},
    {"7.1", AudioMode::kSurround71},
};

// Atomic because it may be set on one thread while the mixer reads it on another.
std::atomic<AudioMode> current_mode{AudioMode::kStereo};

}  // namespace

AudioMode ParseAudioMode(std::string_view text) {
  for (const ModeName& name : kNames) {
    if (text == name.text) return name.mode;
  }
  // Stereo has no row in the table, so "stereo" itself also arrives here.
  return AudioMode::kStereo;
}

const char* AudioModeName(AudioMode mode) {
  for (const ModeName& name : kNames) {
    if (mode == name.mode) return name.text;
  }
  return "stereo";
}

AudioMode CurrentAudioMode() { return current_mode.load(); }

void SetAudioMode(AudioMode mode) {
  current_mode = mode;
  ps2host::GetAudioOutput().SetOutputChannels(ChannelsOf(mode));
  if (mode != AudioMode::kStereo) LoadSteamAudio();
}

void ApplyAudioMode() {
  const AudioMode mode = ParseAudioMode(ps2host::Settings::Get("audio_mode", "stereo"));
  // Without this test, applying unchanged settings would reopen the device for nothing.
  if (mode != CurrentAudioMode()) SetAudioMode(mode);
}

}  // namespace gv2::sound::mixer
