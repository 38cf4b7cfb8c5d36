// Menu screen R: the page machine that runs inside the submenu.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// The page machine's record: the page shown and the page asked for, and the page's state.
struct SubmenuPageRecord : Record {
  FIELD(0x00, page, u8);
  FIELD(0x01, requested_page, u8);
  FIELD(0x04, leave, u8);  // The submenu closes once it is set.
  FIELD(0x15, unk15, i8);
};

GLOBAL(0x4D9D08, SubmenuPagesStarted, i32);
GLOBAL(0x4D9D0C, SubmenuPagePointer, Ptr<SubmenuPageRecord>);

#include "lifted/menu/screen_r/routines.def"

}  // namespace lifted
