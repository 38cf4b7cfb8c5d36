// Where screen T2's page finds its nodes, slot entries and row windows.
#pragma once

#include "lifted/menu/page_menus/routines.h"

namespace lifted {

// Node i of the list file: the file's word i is its offset.
Ptr<TreeMenuNode> TreeMenuNodeAt(i32 index);
// Entry j of a list's slot table, serving row j - 1.
Ptr<TreeMenuSlot> TreeMenuEntry(i32 list, i32 entry);
Ptr<SubmenuWindow> TreeMenuWindow(i32 list, i32 row);

}  // namespace lifted
