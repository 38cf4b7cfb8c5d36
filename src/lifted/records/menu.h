// What every menu screen shares: the menu's state words, its input block, the callback tables that
// its frame runs, the draw chains that its drawers append to, and the players' screen records.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/profile.h"

namespace lifted {

struct DataPack;

// ---- The callback tables. An entry is a routine's address, 0 when empty; the passes of each frame
// call every entry that is not.

inline constexpr i32 kMenuSlots = 512;
inline constexpr i32 kScreenTasks = 10;
inline constexpr i32 kDeferredCalls = 160;
inline constexpr i32 kLateCalls = 5;

using MenuSlotRoutine = Fn<void(i32)>;

struct MenuSlotTablesRecord : Record {
  SIZE(0x1AF4);
  // A widget owns slot i in all three; its draw word alone says whether the slot is taken.
  FIELD(0x0000, updates, MenuSlotRoutine[kMenuSlots]);
  FIELD(0x0800, draws, MenuSlotRoutine[kMenuSlots]);
  FIELD(0x1000, finals, MenuSlotRoutine[kMenuSlots]);
  FIELD(0x1800, screen_tasks, MenuSlotRoutine[kScreenTasks]);
  FIELD(0x1830, screen_post_tasks, MenuSlotRoutine[kScreenTasks]);
  // Called once with their argument words, then emptied.
  FIELD(0x1860, deferred, Fn<void(i32)>[kDeferredCalls]);
  FIELD(0x1AE0, late, Fn<void(i32, i32)>[kLateCalls]);
};

struct LateCallArguments : Record {
  SIZE(8);
  FIELD(0x0, first, i32);
  FIELD(0x4, second, i32);
};

// The queues' arguments. Nothing clears them: an entry written without its argument gets the last.
struct MenuCallArgumentsRecord : Record {
  SIZE(0x2A8);
  FIELD(0x000, deferred, i32[kDeferredCalls]);
  FIELD(0x280, late, LateCallArguments[kLateCalls]);
};

GLOBAL(0x4905D8, MenuCallArguments, MenuCallArgumentsRecord);
GLOBAL(0x493EA0, MenuSlotTables, MenuSlotTablesRecord);

// ---- The input block: each pad's button words, with circle and cross exchanged (bit 13 is
// cross, bit 14 circle).

inline constexpr u16 kMenuCross = 0x2000;
inline constexpr u16 kMenuCircle = 0x4000;

struct MenuPadWords : Record {
  SIZE(8);
  FIELD(0x0, all, u64);  // The four words below as one.
  FIELD(0x0, repeat, u16);
  FIELD(0x2, pressed, u16);
  FIELD(0x4, held, u16);
  FIELD(0x6, press_only, u16);  // Written only while MenuPressOnlyMode is set.
};

GLOBAL(0x468310, MenuInputBlock, MenuPadWords[2]);
// 0: no buttons are taken; 1: only cross; anything else: all of them.
GLOBAL(0x468320, MenuInputPhase, i32);
// 0: pad 0 alone; 1: both pads, each in its own words; 2: pad 1 in the words of both; other
// values: pad 1 in its own words.
GLOBAL(0x468324, MenuSecondPadMode, i8);

// ---- The state words.

GLOBAL(0x4685C8, MenuFrameReport, i32);   // What the frame start reports, and clears.
GLOBAL(0x4685D0, MenuLeaveRequest, i32);  // Not 0: every screen is to close.
GLOBAL(0x4685D4, MenuInputLock, i32);     // Not 0: the menu takes no buttons.
GLOBAL(0x4685D8, MenuPressOnlyMode, i32);
GLOBAL(0x4685DC, MenuChainHalf, i32);  // The half of the four chain buffers that this frame writes.
GLOBAL(0x4685E0, MenuFadeAllLists, i32);  // Not 0: every menu list fades out for good.
// The menu's mode; 4 when it is ending.
GLOBAL(0x4685E4, MenuMode, i32);
inline constexpr i32 kMenuEnding = 4;
// What the menu leaves for the game: the versus set-ups' failure marks among others.
GLOBAL(0x4685E8, MenuResult, i32);
GLOBAL(0x4685EC, MenuUnk4685EC, i32);
GLOBAL(0x46863D, MenuTextureBankSelect, i8);  // Not 0: the menu's textures lie in bank 1.
GLOBAL(0x468641, MenuModelViewClosing, u8);   // Not 0: the menu's model view closes.

// ---- The draw chains on DMA channel 1, each in two halves that alternate by frame. Chain 2 calls
// into its sub-chain, where the GIF packets of windows, text and sprites lie.

GLOBAL(0x468600, MenuSubChain2Ptr, Ptr<void>);
GLOBAL(0x468610, MenuChain2Ptr, Ptr<void>);
GLOBAL(0x468620, MenuSubChain1Ptr, Ptr<void>);
GLOBAL(0x468630, MenuChain1Ptr, Ptr<void>);

inline constexpr u32 kMenuChain1Half = 0x800;
inline constexpr u32 kMenuSubChain1Half = 0x19000;
inline constexpr u32 kMenuChain2Half = 0x10000;
inline constexpr u32 kMenuSubChain2Half = 0x180000;

GLOBAL(0x4D9824, MenuSubChain2Base, Ptr<u8>);
GLOBAL(0x4D9828, MenuChain2Base, Ptr<u8>);
GLOBAL(0x4D982C, MenuSubChain1Base, Ptr<u8>);
GLOBAL(0x4D9830, MenuChain1Base, Ptr<u8>);

// ---- The menu's textures and data.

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
GLOBAL(0x4682F0, MenuDataPack, Ptr<DataPack>);  // Menu file 3100 as loaded.
GLOBAL(0x490880, MenuCursorTable, i32[]);       // The screens' selections.
GLOBAL(0x4908C0, MenuTextureBankTable, MenuTextureBanks);

// ---- Dialogs.

// Called when the open dialog is dismissed, when not 0.
GLOBAL(0x48F130, MenuDialogRoutine, Fn<void()>);
GLOBAL(0x48F13A, MenuDialogOpen, u8);  // 1 while a dialog is open; it holds every other input.

// The open dialog's inner frame, in menu pixels and lines; what it draws behind is clipped to it.
struct MenuDialogClip : Record {
  SIZE(16);
  FIELD(0x0, left, i32);
  FIELD(0x4, right, i32);
  FIELD(0x8, top, i32);
  FIELD(0xC, bottom, i32);
};
GLOBAL(0x4904B0, MenuDialogClipRect, MenuDialogClip);

// ---- The players' screen records, one for this machine and one for the peer, which also go into
// the save.

using SharedScreenRecord = PlayerDataRecord;
GLOBAL(0x4D9858, SharedScreenRecordPointer, Ptr<SharedScreenRecord>);  // The first of PlayerData.

// ---- Loading.

// The first file number of each of the fourteen classes of menu data; a class's file is its base
// plus the item, or kNoItemFile.
inline constexpr i32 kMenuDataClasses = 14;
inline constexpr i32 kNoItemFile = 3790;
GLOBAL(0x45EDA0, FileNumberBases, i32[kMenuDataClasses]);

GLOBAL(0x4D9878, MenuLoadProgress, i32);  // The screens' staged loading: the step reached.
GLOBAL(0x4D989D, MenuScreenStep, i8);

}  // namespace lifted
