// The entries of a list as screen P sees them: the positions of the list that either entry table
// holds, in position order.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/item_details/records.h"
#include "lifted/records/menu.h"

namespace lifted {

// The fixed layout has window blocks for 47 entries and label blocks for 49; the screen shows the
// first 47 of a longer list, so that no block outside its region is written.
inline constexpr i32 kScreenPMostEntries = 47;

// The byte of position `p` of list `list` in an entry table, read as a signed byte.
inline i8 EntryByte(Ptr<u8> table, i32 list, i32 p) {
  return (table.As<i8>() + (kScreenPPositions * list + p))[0];
}

// Table A (0x4D98A4) holds the units still to be marked, table B (0x4D98A0) the marked ones.
inline Ptr<u8> EntryTableA() { return ItemFlagTable2; }
inline Ptr<u8> EntryTableB() { return ItemFlagTable1; }

inline bool PositionPresent(i32 list, i32 p) {
  return EntryByte(EntryTableA(), list, p) != 0 || EntryByte(EntryTableB(), list, p) != 0;
}

inline i32 CountShownEntries(i32 list) {
  i32 n = 0;
  for (i32 i = 0; i < kScreenPPositions; ++i) {
    LoopHead();
    if (PositionPresent(list, i) && n < kScreenPMostEntries) ++n;
  }
  return n;
}

// 64 when the list has none.
inline i32 FirstPresentPosition(i32 list) {
  for (i32 i = 0; i < kScreenPPositions; ++i) {
    LoopHead();
    if (PositionPresent(list, i)) return i;
  }
  return kScreenPPositions;
}

}  // namespace lifted
