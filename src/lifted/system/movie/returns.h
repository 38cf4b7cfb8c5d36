// The return address of the picture routine's second call of its GIF kick, which the host's
// overrides recognise by `ra`; the routine makes it with `.From`.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr u32 kMoviePictureFromFieldKick = 0x2A5998;

}  // namespace lifted
