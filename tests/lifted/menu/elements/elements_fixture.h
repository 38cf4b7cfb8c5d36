// Six element lists laid out as a screen's reset lays them out, with the allocator's table as the
// game's executable brings it.
#pragma once

#include <vector>

#include "lifted/menu/elements/routines.h"
#include "support/game/game_test.h"

namespace lifted {

inline constexpr i32 kListSlots[kMenu2DLists] = {608, 128, 16, 128, 16, 128};

class ElementListsTest : public GameTest {
 public:
  ElementListsTest() {
    constexpr u32 kCases[kMenu2DLists] = {0x270D80, 0x270DBC, 0x270D88,
                                          0x270DBC, 0x270D88, 0x270DBC};
    Ptr<Menu2DElement> base = work_area;
    for (i32 list = 0; list < kMenu2DLists; ++list) {
      Menu2DListJumpTable[list] = kCases[list];
      Menu2DListBase[list] = base;
      base += kListSlots[list];
    }
  }

  Ptr<Menu2DElement> work_area = New<Menu2DElement>(1024);
};

}  // namespace lifted
