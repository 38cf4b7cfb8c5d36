// The card pages' tests share a fade that moves toward its target by its step, as the real one
// does, so that the pages' panel checks come true after the frames they count.
#pragma once

#include <algorithm>

#include "lifted/menu/machine_view/routines.h"
#include "support/game/game_test.h"

namespace lifted {

inline void StubApproachFloat(GameTest& test) {
  test.Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
    const float v = HostFloat(*value), t = HostFloat(target), s = HostFloat(step);
    *value = GuestFloat(v < t ? std::min(v + s, t) : std::max(v - s, t));
    return 0;
  });
}

}  // namespace lifted
