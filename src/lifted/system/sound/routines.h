// Sound effects and music.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// What the sound front end keeps.
struct SoundState : Record {
  FIELD(0x20, streams, u32[16]);
  FIELD(0x60, current_stream, i32);  // -1 when none plays.
};

#include "lifted/system/sound/routines.def"

}  // namespace lifted
