// The versus match's part of the made-up disc, as the tests that play it need to know it.
#pragma once

#include "base/types.h"

namespace test::boot_disc {

// The versus arena, by its mission number: the made-up mission's ground and computer's machine,
// with a start point for each of the two players.
inline constexpr i32 kVersusArena = 2;
// The second player's start point, across from the first player's, and its heading: a half turn,
// to face the first player.
inline constexpr float kSecondStartPoint[4] = {-100, 0, 500, 1};
inline constexpr float kSecondStartHeading = 3.14159265f;

}  // namespace test::boot_disc
