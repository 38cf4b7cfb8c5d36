// The return address of the menu text decoder's MenuTextToGlyphCodes call, which the host's
// overrides recognise by `ra`; the decoder makes it with `.From`.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr u32 kTextDecoderFromGlyphCodes = 0x1D1638;

}  // namespace lifted
