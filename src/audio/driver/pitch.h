// From notes to the mixer's pitches.
#pragma once

#include "base/types.h"

namespace gv2::sound::rv {

inline constexpr i32 kFinePerSemitone = 128;

// The pitch at which a sample of `sample_rate` sounds `fine` 1/128 semitones above its root. It
// stops rising at two octaves.
u32 PitchOf(u32 sample_rate, i32 fine);

}  // namespace gv2::sound::rv
