// The label plate across the top of a player's half of the screen, which the replay HUD and the
// versus AP readout both draw for the first player.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// A piece of the plate: x from the half's base column, and its texel rectangle.
struct PlatePiece {
  i32 x, w, h, u, v;
};
inline constexpr i32 kPlateY = 16;
// The plate on texture 0, and on texture 3 for the other style.
inline constexpr PlatePiece kFirstPlate[] = {
    {16, 32, 44, 216, 64},  {48, 32, 44, 220, 64},  {80, 32, 44, 220, 64},
    {112, 32, 44, 220, 64}, {144, 32, 44, 224, 64},
};
inline constexpr PlatePiece kFirstPlainPlate[] = {
    {16, 20, 48, 24, 52}, {36, 64, 48, 32, 52}, {100, 32, 40, 60, 52}, {132, 44, 40, 60, 52}};

}  // namespace lifted
