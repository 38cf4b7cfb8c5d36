// The count of the two sides' results, set back to nothing as the menus start.
#include "lifted/library/support/routines.h"
#include "lifted/menu/result_tallies/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

void ClearSideResultTallies::Body() { MemoryFill(SideResultTallies, 0, SizeOf<u16[4]>()); }

}  // namespace lifted
