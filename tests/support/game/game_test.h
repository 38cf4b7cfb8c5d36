// GuestTest with the game's own function table, and the one piece of the disc's data without which
// no matrix can be rotated.
#pragma once

#include <algorithm>
#include <vector>

#include "lifted/game_table.h"
#include "lifted/kit/table.h"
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

// The game's rows with the given stand-ins in place of the routines at their entries, so that a
// test of code that calls them keeps working when those routines are written.
inline std::vector<ps2host::FunctionEntry> GameRowsWith(ModuleRows stand_ins) {
  std::vector<ps2host::FunctionEntry> game;
  for (const ps2host::FunctionEntry& row : GameFunctionTable()) {
    const bool replaced = std::ranges::any_of(
        stand_ins, [&](const ps2host::FunctionEntry& s) { return s.guest_pc == row.guest_pc; });
    if (!replaced) game.push_back(row);
  }
  return MergeRows({game, stand_ins});
}

}  // namespace lifted
