// Makes the UI's sounds from sine partials with exponential envelopes. Any thread.
#pragma once

#include <vector>

#include "ui/sound/ui_sound.h"

namespace gv2::ui {

inline constexpr i32 kUiSampleRate = 48000;
inline constexpr size_t kUiChannels = 2;

// Left and right samples in turn, with silence in the first and the last frame. Empty for an
// unknown sound.
std::vector<float> SynthUiSound(UiSound sound);

}  // namespace gv2::ui
