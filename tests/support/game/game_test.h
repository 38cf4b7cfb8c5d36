// GuestTest with the game's own function table.
#pragma once

#include "lifted/game_table.h"
#include "support/kit/guest_test.h"

namespace lifted {

class GameTest : public GuestTest {
 public:
  GameTest() : GuestTest(GameFunctionTable()) {}
};

}  // namespace lifted
