// Wrapping an angle into a range by whole turns, as often as it takes.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// A turn that no longer moves the angle (a huge angle, or a turn of nothing in the data) ends the
// wrapping instead of repeating for ever; otherwise this is the game's pair of loops.
inline F32 WrapByTurns(F32 angle, F32 top, F32 top_turn, F32 bottom, F32 bottom_turn) {
  while (angle > top) {
    LoopHead();
    const F32 next = angle - top_turn;
    if (!(next < angle)) break;
    angle = next;
  }
  while (bottom > angle) {
    LoopHead();
    const F32 next = angle + bottom_turn;
    if (!(next > angle)) break;
    angle = next;
  }
  return angle;
}

}  // namespace lifted
