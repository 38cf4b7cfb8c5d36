// Menu screen P's record, in work-area slot 3 where screen O's lies while that screen is open.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kScreenPImageSlots = 8;
inline constexpr i32 kScreenPTextSlots = 2;

struct ScreenPWork : Record {
  SIZE(0xD3D60);
  FIELD(0x500, task_index, i32);
  FIELD(0x514, kind, i32);  // Where the images go, and the first kind of the text records.
  // What the screen leaves for its close: images to upload and text records to commit; 0: none.
  FIELD(0x5B0, images, Ptr<void>[kScreenPImageSlots]);
  FIELD(0x5D0, texts, Ptr<u8>[kScreenPTextSlots]);
  FIELD(0xD0607, closing, i8);  // Not 0: the post routine closes the screen.
};

GLOBAL(0x4D9A70, ScreenPWorkPointer, Ptr<ScreenPWork>);

}  // namespace lifted
