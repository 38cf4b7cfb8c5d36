// What more than one part of the port layer reads of the game that the game's code declares
// nowhere: a word of its mode, one below `gp`, and the part of main memory that its records lie
// in. Every routine and record that the game's code declares is named from there (`Name.pc`,
// `lifted::AddressOf(Name)`).
#pragma once

#include "base/types.h"

namespace gv2::guest {

inline constexpr u32 kGameMode = 0x002FD422;
inline constexpr u32 kHoldWordBelowGp = 0x5864;  // non-zero: the mission loop skips its logic

inline constexpr u32 kUserMemoryStart = 0x00100000;
inline constexpr u32 kUserMemoryEnd = 0x01F80000;

}  // namespace gv2::guest
