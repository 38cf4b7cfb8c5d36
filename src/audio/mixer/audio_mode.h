// The setting "audio_mode": stereo, headphones, 5.1 or 7.1. Any thread.
#pragma once

#include <string_view>

#include "base/types.h"

namespace gv2::sound::mixer {

enum class AudioMode : u8 { kStereo, kHrtf, kSurround51, kSurround71 };

// Stereo for any text that names no other mode.
AudioMode ParseAudioMode(std::string_view text);
// The text under which the setting is stored.
const char* AudioModeName(AudioMode mode);

constexpr u32 ChannelsOf(AudioMode mode) {
  return mode == AudioMode::kSurround71 ? 8 : mode == AudioMode::kSurround51 ? 6 : 2;
}

AudioMode CurrentAudioMode();
// The mixer follows at its next render, and the device is reopened with the mode's channels.
void SetAudioMode(AudioMode mode);
// Sets the mode that the settings name.
void ApplyAudioMode();

}  // namespace gv2::sound::mixer
