// Guards of the screen's lookups and copies: runs of records in a text table, and texts copied
// between fixed slots.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/library/strings/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

// The first record of a run of `run` records that starts at `first` and stays within a table of
// `records`: a run that would pass the table's end is moved back to end with it.
inline i32 TextRunStart(i32 first, i32 run, i32 records) {
  const i32 last_start = records - run;
  if (first < 0) return 0;
  return first > last_start ? last_start : first;
}

// An index into a table of `count` entries that comes with outside data: one outside the table
// is taken as the first entry.
inline i32 IndexOrFirst(i32 index, i32 count) { return index >= 0 && index < count ? index : 0; }

// Copies a text into a slot of `slot` bytes. A text that does not end within the slot is cut to
// it, so that it cannot run over the slots and the state behind it.
inline void CopyWithinSlot(Ptr<char> to, Ptr<char> from, i32 slot) {
  i32 length = 0;
  while (length < slot && from[length] != 0) ++length;
  if (length < slot) {
    StringCopy(to, from);
    return;
  }
  for (i32 n = 0; n < slot - 1; ++n) to[n] = from[n];
  to[slot - 1] = 0;
}

}  // namespace lifted
