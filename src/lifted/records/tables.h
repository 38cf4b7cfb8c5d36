// Tables of the game's data that code of many areas reads.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// Entry i is the sine of i / 4096 of a turn; entry (i + 1024) mod 4096 is its cosine. A quarter
// turn more follows the whole turn.
GLOBAL(0x2E4780, SineTable, F32[5120]);

// 256 values from 0 to 1, for choices that look random.
GLOBAL(0x2E9780, RandomFloatTable, F32[256]);

}  // namespace lifted
