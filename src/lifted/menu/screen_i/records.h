// Menu screen I: the two-player menu and its build menu, with the places that the work area gives
// them.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted {

// The main screen's record: the buffers of the fourteen classes' data (classes 5 to 9 have two),
// the block buffers of the early and the late classes, and what follows them.
struct ScreenIMainWork : Record {
  SIZE(0x840);
  FIELD(0x794, class_buffers, Ptr<u8>[kMenuDataClasses][2]);
  FIELD(0x804, early_blocks, Ptr<u8>[4]);
  FIELD(0x814, late_blocks, Ptr<u8>[6]);
  FIELD(0x82C, rest, Ptr<u8>);
};

// The build menu's record.
struct ScreenIWork : Record {
  SIZE(0x730);
};

GLOBAL(0x4D99E4, ScreenIWorkPointer, Ptr<ScreenIWork>);
GLOBAL(0x4DA18C, ScreenIMainWorkPointer, Ptr<ScreenIMainWork>);
GLOBAL(0x4DA190, ScreenILoadBuffer, Ptr<u8>);  // Of the layout made last.

}  // namespace lifted
