// The size of a memory card, which bounds every position and count that the game gives, and all
// the card's files together.
#pragma once

#include "base/types.h"

namespace ps2host {

inline constexpr u32 kCardKilobytes = 8000;
inline constexpr u32 kCardBytes = kCardKilobytes * 1024;

}  // namespace ps2host
