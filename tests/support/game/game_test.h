// GuestTest with the game's own function table, and the one piece of the disc's data without which
// no matrix can be rotated.
#pragma once

#include "lifted/game_table.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/kit/guest_test.h"

namespace lifted {

class GameTest : public GuestTest {
 public:
  GameTest() : GuestTest(GameFunctionTable()) {
    // Fitted to the sine from -pi/2 to pi/2.
    PlantFloats(SineCoefficients, {2.601887e-6, -1.980741e-4, 8.333026e-3, -0.16666657});
  }
};

}  // namespace lifted
