// The launcher's sounds, on an audio stream of their own. For the launcher's thread.
#pragma once

#include "base/types.h"

namespace gv2::ui {

enum class UiSound : u8 { Move, Adjust, Page, Confirm, Back, Denied, Launch };
inline constexpr size_t kUiSoundCount = 7;

// Stays closed, and says why, without a device; silently under PS2HOST_AUDIO_MUTE or
// PS2HOST_LAUNCHER_DUMP.
void OpenUiAudio();
void CloseUiAudio();

// Returns at once. Plays at the master volume, and only while the audio is open.
void PlayUiSound(UiSound sound);

// Waits until the sounds have ended, but no longer than this.
void DrainUiSounds(i32 max_ms);

}  // namespace gv2::ui
