// The names and formats of the game's saves, which come with its data: made-up ones that fit each
// other, for tests that write a save to the card and find it again.
#pragma once

#include "lifted/system/saves/routines.h"
#include "support/kit/guest_test.h"

namespace lifted {

inline void PlantSaveNames() {
  const auto PlantString = GuestTest::PlantString;
  PlantString(SaveDirectoryPrefix, "BAGVORATH2XX");
  PlantString(SaveDirectoryNames[0], "BAGVORATH2XX");
  PlantString(SaveDirectoryFormat, "/%s%s");
  PlantString(SavePathFormat, "/%s%s/%s%s");
  PlantString(SaveIconModelPathFormat, "/%s%s/%s");
  PlantString(SaveIconHeaderPathFormat, "/%s%s/icon.hdr");
  PlantString(GameSaveIconName, "view.ico");
  PlantString(GameSavePatterns[0], "/BAGVORATH2XX*");
  PlantString(IconHeaderMagic, "MARK");
}

}  // namespace lifted
