// Six element lists laid out as a screen's reset lays them out, with the allocator's table as the
// game's executable brings it.
#pragma once

#include <vector>

#include "lifted/menu/element_menus/routines.h"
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

// The image editor panel's tables as the game's executable brings them: each entry leads to the
// code of its own place, step or layout, in the order of that code.
inline void PlantImagePanelTables() {
  constexpr u32 kPlacements[8] = {0x26D3C0, 0x26D3CC, 0x26D3F0, 0x26D414,
                                  0x26D450, 0x26D478, 0x26D4AC, 0x26D4D4};
  constexpr u32 kScrollSteps[8] = {0x26EB08, 0x26EB14, 0x26EB20, 0x26EB2C,
                                   0x26EB38, 0x26EB44, 0x26EB50, 0x26EB58};
  constexpr u32 kLayouts[8] = {0x26DF9C, 0x26E0FC, 0x26E26C, 0x26E3E4,
                               0x26E558, 0x26E644, 0x26E730, 0x26E814};
  constexpr u32 kCornerPieces[4][5] = {
      {0x26DFBC, 0x26DFFC, 0x26E03C, 0x26E07C, 0x26E0BC},
      {0x26E11C, 0x26E16C, 0x26E1AC, 0x26E1EC, 0x26E22C},
      {0x26E28C, 0x26E2E4, 0x26E324, 0x26E364, 0x26E3A4},
      {0x26E404, 0x26E458, 0x26E498, 0x26E4D8, 0x26E518},
  };
  for (i32 n = 0; n < 8; ++n) {
    PlacementTable[n] = kPlacements[n];
    ScrollStepTable[n] = kScrollSteps[n];
    EdgeLayoutTable[n] = kLayouts[n];
  }
  for (i32 c = 0; c < 4; ++c) {
    for (i32 n = 0; n < 5; ++n) EdgePieceTables[c * 8 + n] = kCornerPieces[c][n];
  }
}

}  // namespace lifted
