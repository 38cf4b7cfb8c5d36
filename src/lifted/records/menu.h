// What every menu screen shares: the menu state's words, the slot tables of the widgets, the menu's
// DMA chains and textures.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct DataPack;

// A menu slot's routine, called each frame with the slot's index, which is its widget's id.
using MenuSlotRoutine = Fn<void(i32)>;
inline constexpr i32 kMenuSlots = 512;

// The update, draw and final routines of each slot, 0 where none. A slot is free while its draw
// entry is 0.
struct MenuSlotTableSet : Record {
  SIZE(0x1800);
  FIELD(0x0000, update, MenuSlotRoutine[kMenuSlots]);
  FIELD(0x0800, draw, MenuSlotRoutine[kMenuSlots]);
  FIELD(0x1000, final, MenuSlotRoutine[kMenuSlots]);
};

// A menu texture as loaded into the GS: its TEX0 and TEX1 values.
struct MenuTexture : Record {
  SIZE(16);
  FIELD(0x0, tex0, u64);
  FIELD(0x8, tex1, u64);
};

// GS block numbers of the menu's textures and palettes: texture slot s is entry s + 7.
struct MenuTextureBanks : Record {
  SIZE(0x180);
  FIELD(0x000, bank0_textures, u32[24]);
  FIELD(0x060, bank0_palettes, u32[24]);
  FIELD(0x0C0, bank1_textures, u32[24]);
  FIELD(0x120, bank1_palettes, u32[24]);
};

GLOBAL(0x468070, MenuTextureList, MenuTexture[]);
GLOBAL(0x4682F0, MenuDataPack, Ptr<DataPack>);  // menu file 3100 as loaded
GLOBAL(0x468320, MenuInputPhase, i32);          // 2 lights the windows that follow the cursor
GLOBAL(0x4685D0, MenuLeaveRequest, i32);        // non-zero closes every window that may close
GLOBAL(0x4685D4, MenuInputLock, i32);           // non-zero while a screen closes
GLOBAL(0x4685E0, MenuFadeAllLists, i32);        // non-zero fades every menu list out for good
GLOBAL(0x4685EC, MenuUnk4685EC, i32);
// Where the next packet of the second menu chain goes, and where its call tags enter.
GLOBAL(0x468600, MenuDmaSubChainPointer, Ptr<void>);
GLOBAL(0x468610, MenuDmaChainPointer, Ptr<void>);
// The same of the first menu chain, which carries the menu's model view to VU1.
GLOBAL(0x468620, FirstChainCallPointer, Ptr<void>);
GLOBAL(0x468630, FirstChainPointer, Ptr<void>);
GLOBAL(0x46863D, MenuTextureBankSelect, i8);  // non-zero: the menu's textures lie in bank 1
GLOBAL(0x468641, MenuModelViewClosing, u8);   // non-zero closes the menu's model view
GLOBAL(0x490880, MenuCursorTable, i32[]);     // the screens' selections
GLOBAL(0x4908C0, MenuTextureBankTable, MenuTextureBanks);
GLOBAL(0x493EA0, MenuSlotTables, MenuSlotTableSet);

}  // namespace lifted
