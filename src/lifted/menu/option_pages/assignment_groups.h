// The assignment page's four window groups: the table's row labels and assigned entries, the
// chooser's heading and its entries.
#pragma once

#include "lifted/menu/option_pages/routines.h"

namespace lifted {

inline constexpr i32 kAssignmentGroups = 4;
inline constexpr i32 kLabelGroup = 0, kAssignedGroup = 1, kHeadingGroup = 2, kChooserGroup = 3;
inline constexpr i32 kGroupRows = 15;  // Of every group but the heading.

struct WindowGroup {
  Ptr<SubmenuWindow> first;
  i32 rows;
};

// Any other number is no group: its first record is null.
inline WindowGroup WindowGroupOf(Ptr<SubmenuScreenBlock> block, i32 group) {
  switch (group) {
    case kLabelGroup: return {block->row_labels, kGroupRows};
    case kAssignedGroup: return {block->assignments, kGroupRows};
    case kHeadingGroup: return {&block->chooser_heading, 1};
    case kChooserGroup: return {block->chooser_entries, kGroupRows};
    default: return {Ptr<SubmenuWindow>(), 0};
  }
}

// The row list that the page shows: the chooser's while it is open, else the table's.
inline Ptr<SubmenuRowEntry> ShownRows(Ptr<SubmenuScreenBlock> block) {
  return block->chooser_row != 0 ? Ptr<SubmenuRowEntry>(block->chooser_rows)
                                 : Ptr<SubmenuRowEntry>(block->table_rows);
}

}  // namespace lifted
