// The item lists' cursor over one group of the item tables: a position is shown when its entry is
// set in the tables that the list's mode chooses, and the cursor moves from section to section of
// the group.
#include "lifted/menu/garage/records.h"
#include "lifted/menu/item_details/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kGroupBytes = 64;
constexpr i32 kSections = 10;
constexpr i8 kNoSection = -2;
constexpr i8 kEitherTable = 2, kThirdTable = 0;

// The tables by the words that hold them: 0x4D98A0 is the first, then 0x4D98A4 and 0x4D98A8.
bool Set(Ptr<u8> table, i32 group, i32 position) {
  return (table.As<i8>() + (kGroupBytes * group + position))[0] != 0;
}

bool Available(i32 group, i32 position, i8 mode) {
  if (mode == kEitherTable) {
    return Set(ItemFlagTable2, group, position) || Set(ItemFlagTable1, group, position);
  }
  if (mode == kThirdTable) return Set(ItemFlagTable0, group, position);
  return false;
}

Ptr<i8> SectionStarts(i32 group) { return GaragePartGroups + kSections * group; }

// Down: the first shown position from the next section start on, round the group's end. The game
// searched until it found one, for ever in a group with none; the search ends after each
// position has been looked at once, leaving the cursor where it was.
i32 MoveDown(i32 current, i32 target, i32 count, i8 mode, i32 group) {
  const Ptr<i8> starts = SectionStarts(group);
  i32 p = 0;
  if (starts[0] >= target) {
    p = starts[0];
  } else {
    for (i32 j = 0;; ++j) {
      if (starts[j] == kNoSection) {
        p = 0;
        break;
      }
      if (j == kSections - 1) return current;
      if (starts[j + 1] >= target) {
        p = starts[j + 1];
        break;
      }
    }
  }
  for (i32 looked = 0; looked < count; ++looked) {
    if (p > count - 1) p = 0;
    if (Available(group, p, mode)) return p;
    ++p;
  }
  return current;
}

// Up: the first shown position of the section that holds the target, or of one before it, the
// sections taken from entry 9 down to 1 and round again. The game went round for ever where no
// section had a shown position; after every section has been tried once more the cursor stays.
i32 MoveUp(i32 current, i32 target, i32 count, i8 mode, i32 group) {
  const Ptr<i8> starts = SectionStarts(group);
  i32 j = kSections - 1;
  while (j >= 1 && !(starts[j] <= target && starts[j] != kNoSection)) --j;
  if (j < 1) return current;
  for (i32 pass = 0; pass < kSections; ++pass) {
    if (j <= 0) j = kSections - 1;
    const i32 start = starts[j];
    const i32 end = j + 1 < kSections ? j + 1 : 0;
    if (start >= 0 && start < count) {
      for (i32 p = start;;) {
        if (p == starts[end]) break;
        if (pass == 0 && p == current) break;
        if (Available(group, p, mode)) return p;
        ++p;
        if (p < 0 || p >= count) break;
      }
    }
    --j;
  }
  return current;
}

}  // namespace

// A step of 0 only asks whether the position lies in the group.
i32 MoveGroupCursor::Body(i32 current, i32 group, i32 step, i32 mode) {
  const i32 count = CategoryEntryCounts[group];
  i32 target = current + step;
  if (target >= count) {
    if (step == 0) return 0;
    target = 0;
  } else {
    if (step == 0) return target >= 0 ? 1 : 0;
    if (target < 0) target = count - 1;
  }
  const i8 m = static_cast<i8>(mode);
  return step > 0 ? MoveDown(current, target, count, m, group)
                  : MoveUp(current, target, count, m, group);
}

// The position that row `row` shows, counting the empty positions up to it twice.
i32 GroupRowToItem::Body(i32 group, i32 row) {
  const i32 count = CategoryEntryCounts[group];
  if (count <= 0) return 0;
  i32 r = 0;
  for (i32 p = 0; p < count; ++p) {
    if (!Set(ItemFlagTable1, group, p) && !Set(ItemFlagTable2, group, p)) ++r;
    if (p == row) return r;
    ++r;
  }
  return 0;
}

// The row at which a position is shown: the shown positions before it; 0 outside the group.
i32 CountGroupItemsBefore::Body(i32 position, i32 group, i32 mode) {
  const i8 m = static_cast<i8>(mode);
  if (m != kEitherTable && m != kThirdTable) return 0;
  i32 shown = 0;
  for (i32 p = 0; p < kGroupBytes; ++p) {
    if (p == position) return shown;
    if (Available(group, p, m)) ++shown;
  }
  return 0;
}

}  // namespace lifted
