// Menu screens G: the versus link's settings screen (G1) and the machine entry screen (G2), with
// the places that the work area gives them.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct DataPack;

// Screen G1's record: the parameter blocks of its widgets, then its state words.
struct ScreenG1Record : Record {
  SIZE(0xE40);
  FIELD(0xE20, task, i32);    // Its entry in both screen task tables.
  FIELD(0xE3D, leaving, u8);  // Not 0: the post task ends the screen.
};

// Screen G2's record.
struct ScreenG2Work : Record {
  SIZE(0x3C0);
  FIELD(0x3A0, task, i32);
  FIELD(0x3B5, handed_over, u8);  // Not 0: the post task ends the screen.
};

inline constexpr u32 kScreenG1PicturesBytes = 0xB4000;
inline constexpr u32 kScreenG2BufferBytes = 0x48000;

GLOBAL(0x4D99A0, ScreenG2RecordPointer, Ptr<ScreenG2Work>);
GLOBAL(0x4D99C0, ScreenG1Pictures, Ptr<DataPack>);  // The 21 preview pictures, file 3103.
GLOBAL(0x4DA118, ScreenG1RecordPointer, Ptr<ScreenG1Record>);
GLOBAL(0x4DA11C, ScreenG2TableBuffer, Ptr<u8>);
GLOBAL(0x4DA120, ScreenG2FileBuffer, Ptr<u8>);  // Where the step loader reads each file.

}  // namespace lifted
