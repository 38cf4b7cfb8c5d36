// The regions of the game's work memory, and the words that size them.
#pragma once

#include "lifted/records/mission.h"

namespace lifted {

// The sizes of the regions.
GLOBAL(0x4D9218, SecondRegionBytes, u32);
GLOBAL(0x4D921C, GsImageRegionBytes, u32);
GLOBAL(0x4D9220, WorkPoolRegionBytes, u32);
GLOBAL(0x4D9224, ClearedRegionBytes, u32);
GLOBAL(0x4D922C, FirstRegionBytes, u32);
GLOBAL(0x4D9230, HalfBufferBytes, u32);

GLOBAL(0x2EB8C0, WorkPoolStorage, WorkPoolRecord);  // WorkPool points here.
GLOBAL(0x2EB908, ClearedRegion, Ptr<u8>);
// The first holds the task data at start-up; a mission gives each player machine one.
GLOBAL(0x2EB960, PlayerAreas, Ptr<u8>[4]);
// Of each computer's machine: the chain that sends the saved GS memory back.
GLOBAL(0x2EB990, TextureRestoreChains, Ptr<u8>[4]);
GLOBAL(0x4D9234, SavedGsMemory, Ptr<u8>);

}  // namespace lifted
