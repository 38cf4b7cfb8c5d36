// Searches over the part categories: the first flagged item of a group, and where a category's
// parts begin in the list of all parts.
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"

namespace lifted {
namespace {

constexpr i32 kItemsPerGroup = 64;

// The first item from `start` on whose flag is set, wrapping once at the group's end; -1 for none.
i32 FindFlaggedItem(Ptr<u8> table, i32 group, i32 start) {
  const i32 count = CategoryEntryCounts[group];
  if (count < 1) return -1;
  // The game wraps only where the index equals the count and trusts the count to fit the group's
  // 64 flags; a larger start or count would read the next group's flags or past the table, so the
  // search keeps to the group.
  const i32 items = count < kItemsPerGroup ? count : kItemsPerGroup;
  const Ptr<u8> row = table + kItemsPerGroup * group;
  i32 item = start;
  for (i32 tries = 0; tries < count; ++tries) {
    LoopHead();
    if (item == count || item >= items || item < 0) item = 0;
    if (static_cast<i8>(row[item].Load()) != 0) return item;
    ++item;
  }
  return -1;
}

}  // namespace

i32 FindFlaggedItemA::Body(i32 group, i32 start) {
  return FindFlaggedItem(ItemFlagTable1, group, start);
}

i32 FindFlaggedItemB::Body(i32 group, i32 start) {
  return FindFlaggedItem(ItemFlagTable2, group, start);
}

i32 SizedListOffset::Body(i32 list, i32 base) {
  i32 sum = 0;
  for (i32 i = 0; i < list; ++i) sum += CategoryEntryCounts[i];
  return base + sum;
}

}  // namespace lifted
