// What every menu screen shares: the menu's state words, its input block, the callback tables that
// its frame runs, the draw chains that its drawers append to, its text tables and the players'
// screen records. The records come first, then every word in address order.
#pragma once

#include "lifted/kit/hardware.h"
#include "lifted/kit/kit.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/records.h"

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

// ---- The input block: each pad's button words, with circle and cross exchanged (bit 13 is
// cross, bit 14 circle). Every other button keeps the pad's own bit, so that the pad's set-up
// takes these too.

enum MenuButton : u16 {
  kMenuUp = 0x0010,
  kMenuRight = 0x0020,
  kMenuDown = 0x0040,
  kMenuLeft = 0x0080,
  kMenuL1 = 0x0400,
  kMenuR1 = 0x0800,
  kMenuTriangle = 0x1000,
  kMenuCross = 0x2000,
  kMenuCircle = 0x4000,
  kMenuSquare = 0x8000,
};

// A button's bit among the new presses, which MenuPadWords::all holds above the repeat word.
constexpr u64 MenuNewPress(MenuButton button) { return u64{button} << 16; }

struct MenuPadWords : Record {
  SIZE(8);
  FIELD(0x0, all, u64);  // The four words below as one.
  FIELD(0x0, repeat, u16);
  FIELD(0x2, pressed, u16);
  FIELD(0x4, held, u16);
  FIELD(0x6, press_only, u16);  // Written only while MenuPressOnlyMode is set.
};

inline constexpr i32 kMenuEnding = 4;  // The menu mode while the menu ends.

// ---- The draw chains on DMA channel 1, each in two halves that alternate by frame. Chain 2 calls
// into its sub-chain, where the GIF packets of windows, text and sprites lie.

inline constexpr u32 kMenuChain1Half = 0x800;
inline constexpr u32 kMenuSubChain1Half = 0x19000;
inline constexpr u32 kMenuChain2Half = 0x10000;
inline constexpr u32 kMenuSubChain2Half = 0x180000;

// ---- The players' screen records, one for this machine and one for the peer, which also go into
// the save.

using SharedScreenRecord = PlayerDataRecord;

// ---- Loading. The first file number of each of the fourteen classes of menu data; a class's file
// is its base plus the item, or kNoItemFile.
inline constexpr i32 kMenuDataClasses = 14;
inline constexpr i32 kNoItemFile = 3790;

// ---- The text tables that the menu's text files fill, one entry for each field in file order.
// A record is the run of entries with the same record number, which the files' marks count.

// Lines of the line files: each record a number and its lines of up to 31 characters.
struct MenuLineRecord3201 : Record {
  static constexpr i32 kSlots = 6;
  SIZE(200);
  FIELD(0x0, record, i32);
  FIELD(0x4, lines, char[kSlots][32]);
};
struct MenuLineRecord3200 : Record {
  static constexpr i32 kSlots = 20;
  SIZE(656);
  FIELD(0x0, record, i32);
  FIELD(0x4, lines, char[kSlots][32]);
};
inline constexpr i32 kMenuLineRecords = 32;

// A field's text, with its record's number.
struct MenuText3300Entry : Record {
  SIZE(44);
  FIELD(0x0, record, i32);
  FIELD(0x4, text, char[40]);
};
struct MenuText3302Entry : Record {
  SIZE(76);
  FIELD(0x0, record, i32);
  FIELD(0x4, text, char[72]);
};
struct MenuText3303Entry : Record {
  SIZE(32);
  FIELD(0x0, record, i32);
  FIELD(0x4, text, char[28]);
};

struct MenuNumberEntry : Record {
  SIZE(16);
  FIELD(0x0, value, i32);
  FIELD(0x4, record, i32);
};

struct MenuNameEntry : Record {
  SIZE(48);
  FIELD(0x0, text, char[48]);
};

// Forty texts of 32 bytes and their values, out of file 2000; the word points at them.
struct MenuTable2000Record : Record {
  static constexpr i32 kEntries = 40;
  SIZE(0x5A0);
  FIELD(0x00, values, i32[kEntries]);
  FIELD(0xA0, texts, char[kEntries][32]);
};

// ---- The message window of the versus set-ups: where its parts lie and what it shows.
struct MessageWindowParams : Record {
  SIZE(92);
  FIELD(0x00, outer, F32[4]);  // left, top, right, bottom
  FIELD(0x10, inner, F32[4]);  // also where the backdrop is clipped
  FIELD(0x20, label_x, F32);
  FIELD(0x24, label_y, F32);
  FIELD(0x28, text_x, F32);
  FIELD(0x2C, text_y, F32);
  FIELD(0x30, geometry, F32[5]);
  FIELD(0x44, unk44, u32);
  FIELD(0x48, unk48, u32);
  FIELD(0x4C, unk4C, u8);
  FIELD(0x50, label, Ptr<char>);
  FIELD(0x54, text, Ptr<char>);
  FIELD(0x58, unk58, u8);
};

// ---- The menu's textures.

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

// ---- The screens' state at the base of the menu's state: bytes and words that each screen keeps,
// which the start of a mode clears.

struct MenuScreenStateBlock : Record {
  SIZE(0x2C);
  FIELD(0x00, unk00, u8);
  FIELD(0x01, unk01, u8[8]);          // 0x468331..0x468338
  FIELD(0x03, two_choice_shown, u8);  // 1 once the two-choice prompt was shown in this visit
  FIELD(0x06, submenu_running, u8);
  FIELD(0x08, machine_view_open, u8);   // while the machine view sub-screen runs
  FIELD(0x09, unk09, u8[5]);            // 0x468339..0x46833D
  FIELD(0x0D, wide_choice_window, u8);  // Moves the two-choice screen's first window right.
  FIELD(0x0E, screen_i_entered, u8);    // 1 once screen I was entered since the start-up.
  FIELD(0x0F, unk0F, u8);
  FIELD(0x10, screen_k_entries, u8);  // 0 after the menu data are reset, then 1 and 2
  FIELD(0x11, screen_k_entered, u8);  // in this visit of the menus
  FIELD(0x14, unk14, i32);
  FIELD(0x18, unk18, i32[5]);           // 0x468348..0x468358
  FIELD(0x18, return_cursor, i32);      // what the two-choice prompt hands back on back
  FIELD(0x1C, two_choice_result, i32);  // the option last confirmed on the prompt
};

// GS block numbers of the menu's image palettes, slot k at 0x3D40 + 4k.
inline constexpr i32 kMenuPaletteSlots = 8;

// ---- The mode's work area, laid out anew on each entry of the menus: a place for each screen.

inline constexpr i32 kMenuWorkAreaSlots = 19;

// The open dialog's inner frame, in menu pixels and lines; what it draws behind is clipped to it.
struct MenuDialogClip : Record {
  SIZE(16);
  FIELD(0x0, left, i32);
  FIELD(0x4, right, i32);
  FIELD(0x8, top, i32);
  FIELD(0xC, bottom, i32);
};

// The list screens' two caption blocks, side by side: the current one, then the next, which the
// screens fill and which becomes current when a caption has cross-faded to it. Of a kind-14 part
// the list reads its +0x80.
struct CaptionTextBlock : Record {
  SIZE(144);
  static constexpr i32 kSecondText = 0x29;
  FIELD(0x00, name, char[41]);         // Padded with blanks on the disc.
  FIELD(0x29, second_text, char[41]);  // Likewise.
  FIELD(0x24, value, i32);  // What the caption's readout shows; the price on a shop's list.
  FIELD(0x78, model_distance,
        F32);                       // Of a kind's descriptor: how far the menu's model view stands.
  FIELD(0x7C, view_offset_x, i16);  // Where the model view's projection centre lies off its own.
  FIELD(0x7E, view_offset_y, i16);
  FIELD(0x80, stat128, u8);
};

// ---- The item notices that screen F has taken from the mission's award list and not yet shown,
// the next to show first; a group of -1 is an empty entry.
struct ItemNotice : Record {
  SIZE(4);
  FIELD(0x0, group, i8);
  FIELD(0x1, item, i8);
};
inline constexpr i32 kItemNoticeHistory = 5;

// ---- The words.

GLOBAL(0x45EDA0, FileNumberBases, i32[kMenuDataClasses]);
GLOBAL(0x45EDE0, CategoryEntryCounts, i32[15]);
GLOBAL(0x45EE58, ClassBufferBytes, i32[kMenuDataClasses]);  // Of each class's data buffers.
GLOBAL(0x45FD10, MenuDisplayBuffers, DoubleBuffer);         // The menu's own.
GLOBAL(0x45FFA0, MenuDisplayIndex, i32);                    // The half that the next frame draws.
GLOBAL(0x45FFAC, MenuUnk45FFAC, i32);
GLOBAL(0x468070, MenuTextureList, MenuTexture[]);
GLOBAL(0x4682F0, MenuDataPack, Ptr<DataPack>);  // Menu file 3100 as loaded.
GLOBAL(0x468300, MenuHeapData3105, Ptr<void>);  // Menu file 3105 as loaded.
GLOBAL(0x468310, MenuInputBlock, MenuPadWords[2]);
// Which buttons the input block takes; any value other than these takes them all, as 2 does.
enum MenuInputPhaseValue : i32 {
  kMenuInputOff = 0,        // none
  kMenuInputCrossOnly = 1,  // only cross (kMenuCross)
  kMenuInputOpen = 2,       // all of them
};
GLOBAL(0x468320, MenuInputPhase, i32);
// 0: pad 0 alone; 1: both pads, each in its own words; 2: pad 1 in the words of both; other
// values: pad 1 in its own words.
GLOBAL(0x468324, MenuSecondPadMode, i8);
GLOBAL(0x468330, MenuScreenStates, MenuScreenStateBlock);
GLOBAL(0x4685C4, MenuUnk4685C4, i32);    // 7 while a submenu runs.
GLOBAL(0x4685C8, MenuFrameReport, i32);  // What the frame start reports, and clears.
GLOBAL(0x4685CC, MenuUnk4685CC, i32);
GLOBAL(0x4685D0, MenuLeaveRequest, i32);  // Not 0: every screen is to close.
GLOBAL(0x4685D4, MenuInputLock, i32);     // Not 0: the menu takes no buttons.
GLOBAL(0x4685D8, MenuPressOnlyMode, i32);
GLOBAL(0x4685DC, MenuChainHalf, i32);  // The half of the four chain buffers that this frame writes.
GLOBAL(0x4685E0, MenuFadeAllLists, i32);  // Not 0: every menu list fades out for good.
// The menu's mode; 4 when it is ending.
GLOBAL(0x4685E4, MenuMode, i32);
// What the menu leaves for the game: the versus set-ups' failure marks among others.
GLOBAL(0x4685E8, MenuResult, i32);
GLOBAL(0x4685EC, MenuUnk4685EC, i32);
GLOBAL(0x4685F4, MenuHeapPointer, Ptr<u8>);  // Where the next file of the menu heap goes.
GLOBAL(0x4685F8, MenuWorkBase, Ptr<u8>);     // The 12 MB that the menus lay out on each entry.
GLOBAL(0x468600, MenuSubChain2Ptr, Ptr<void>);
GLOBAL(0x468610, MenuChain2Ptr, Ptr<void>);
GLOBAL(0x468620, MenuSubChain1Ptr, Ptr<void>);
GLOBAL(0x468630, MenuChain1Ptr, Ptr<void>);
// What the link set-up leaves for the versus match, from player 1's assembly.
GLOBAL(0x468634, MenuLinkUnk468634, u16);
GLOBAL(0x468636, MenuModeIsSix, u8);     // 1 while the menu mode is 6
GLOBAL(0x468637, MenuModeIsEleven, u8);  // 1 while the menu mode is 11
GLOBAL(0x468639, MenuLinkUnk468639, u8);
GLOBAL(0x46863A, MenuLinkBattleTime, u8);  // 0 for 7200, 1 for 18000, 2 for no limit.
GLOBAL(0x46863B, MenuUnk46863B, u8);
GLOBAL(0x46863D, MenuTextureBankSelect, i8);  // Not 0: the menu's textures lie in bank 1.
GLOBAL(0x46863F, MenuUnk46863F, u8);
// 1: a screen asks for the machine view; 2: it is loaded and drawn every frame.
GLOBAL(0x468640, MenuMachineViewState, u8);
GLOBAL(0x468641, MenuModelViewClosing, u8);  // Not 0: the menu's model view closes.
GLOBAL(0x468650, MenuLines3201, MenuLineRecord3201[kMenuLineRecords]);
GLOBAL(0x469F50, MenuLines3200, MenuLineRecord3200[kMenuLineRecords]);
GLOBAL(0x46F150, MenuTexts3300, MenuText3300Entry[512]);
GLOBAL(0x474950, MenuTexts3302, MenuText3302Entry[160]);
GLOBAL(0x4778D0, MenuTexts3303, MenuText3303Entry[256]);
GLOBAL(0x4798D0, MenuNumbers3301, MenuNumberEntry[200]);
// Called when the open dialog is dismissed, when not 0.
GLOBAL(0x48EEE0, MenuPaletteSlots, u16[kMenuPaletteSlots]);
GLOBAL(0x48F130, MenuDialogRoutine, Fn<void()>);
GLOBAL(0x48F134, DialogUnk48F134, u32);
GLOBAL(0x48F138, DialogChoiceResult, u8);  // The answer, unless the dialog was cancelled.
GLOBAL(0x48F139, DialogStyle, u8);         // The open dialog's style: 2 and 3 offer two choices.
GLOBAL(0x48F13A, MenuDialogOpen, u8);      // 1 while a dialog is open; it holds every other input.
GLOBAL(0x490388, StatKind14Pair, CaptionTextBlock[2]);
// The open dialog's rectangle in the GS scissor's order: left, right, top, bottom.
GLOBAL(0x4904B0, DialogScissor, MenuDialogClip);
GLOBAL(0x4904C0, MenuWorkAreaTable, Ptr<u8>[kMenuWorkAreaSlots]);  // Each screen's place.
GLOBAL(0x4905C0, ItemNoticeHistory, ItemNotice[kItemNoticeHistory]);
GLOBAL(0x4905D8, MenuCallArguments, MenuCallArgumentsRecord);
GLOBAL(0x490880, MenuCursorTable, i32[]);  // The screens' selections.
GLOBAL(0x4908C0, MenuTextureBankTable, MenuTextureBanks);
GLOBAL(0x490A40, MenuNames3202, MenuNameEntry[]);
GLOBAL(0x493EA0, MenuSlotTables, MenuSlotTablesRecord);
GLOBAL(0x4D9820, MenuPack3000, Ptr<DataPack>);  // The models' pack, resident while the menus run.
GLOBAL(0x4D9824, MenuSubChain2Base, Ptr<u8>);
GLOBAL(0x4D9828, MenuChain2Base, Ptr<u8>);
GLOBAL(0x4D982C, MenuSubChain1Base, Ptr<u8>);
GLOBAL(0x4D9830, MenuChain1Base, Ptr<u8>);
// The work area's screen buffers.
GLOBAL(0x4D983C, MenuMachineViewBuffer, Ptr<u8>);
GLOBAL(0x4D9840, MenuScreenBuffer4D9840, Ptr<u8>);
GLOBAL(0x4D9844, MenuScreenBuffer4D9844, Ptr<u8>);
GLOBAL(0x4D9848, MenuScreenBuffer4D9848, Ptr<u8>);
GLOBAL(0x4D984C, MenuScreenBuffer4D984C, Ptr<u8>);
GLOBAL(0x4D9850, MenuScreenBuffer4D9850, Ptr<u8>);
GLOBAL(0x4D9854, MenuToolkitPools, Ptr<u8>);
GLOBAL(0x4D9858, SharedScreenRecordPointer, Ptr<SharedScreenRecord>);  // The first of PlayerData.
GLOBAL(0x4D985C, CurrentClassFileRow, Ptr<i32>);  // The row of the first player's that is in use.
GLOBAL(0x4D9860, MenuProfileRecord, Ptr<PlayerProfileRecord>);
GLOBAL(0x4D9870, MenuTable2000, Ptr<MenuTable2000Record>);
GLOBAL(0x4D9874, NextBlockRow, i32);      // The block row that the next class of 9-13 fills.
GLOBAL(0x4D9878, MenuLoadProgress, i32);  // The screens' staged loading: the step reached.
GLOBAL(0x4D9890, NodeMatrixIndex, i32);   // The slot of the next matrix of a preview node walk.
GLOBAL(0x4D9894, SubmenuUnk4D9894, i32);
GLOBAL(0x4D989D, MenuScreenStep, i8);
// The item flags: three tables of 16 groups of 64 bytes, one for each item.
GLOBAL(0x4D98A0, ItemFlagTable1, Ptr<u8>);
GLOBAL(0x4D98A4, ItemFlagTable2, Ptr<u8>);
GLOBAL(0x4D98A8, ItemFlagTable0, Ptr<u8>);
GLOBAL(0x4D98B8, MenuInitialised, i8);  // 0 until a menu has been started up.
GLOBAL(0x4D9930, MenuUnk4D9930, u8);
GLOBAL(0x4D9934, MenuLoadStep, i32);        // The data loader's step; 28 when all is loaded.
GLOBAL(0x4D9938, MenuTextClassIndex, i32);  // The class that the next text-record build takes.
// The heading of the notices and status windows.
GLOBAL(0x4D9960, DialogHeadingText, char[]);
GLOBAL(0x4D99C4, VersusLocalPlayer, i32);  // This machine's player in a two-machine match.
// The two sides' results since the menus started: the wins of sides 0 and 1, then their losses.
GLOBAL(0x4D99F0, SideResultTallies, u16[4]);
// What the submenu screen on show adds to a message's page index when it calls the page's
// callback.
struct SubmenuPageBase : Record {
  FIELD(0x09, first_page, u8);
};
GLOBAL(0x4D9B70, SubmenuPageBasePointer, Ptr<SubmenuPageBase>);
// The submenus' parameters, set by whoever opens one.
GLOBAL(0x4D9BA0, SubmenuProfile, Ptr<PlayerProfileRecord>);
GLOBAL(0x4D9BA4, SubmenuPlayerData, Ptr<PlayerDataRecord>);
GLOBAL(0x4D9BA8, SubmenuUnk4D9BA8, i32);
GLOBAL(0x4D9BAC, SubmenuKind, i32);  // Left 0 when the submenu was left without a choice.
GLOBAL(0x4D9BB0, SubmenuUnk4D9BB0, i32);
GLOBAL(0x4D9BB4, SubmenuQuestionAnswer, i32);
GLOBAL(0x4D9BB8, SubmenuMainCount, i32);  // Of the submenu's first item list.
GLOBAL(0x4D9BBC, SubmenuSubCount, i32);   // Of its second.
GLOBAL(0x4DA0E4, DialogChoice, i32);      // The choice under the dialog's cursor.
GLOBAL(0x4DA0F0, MenuVif1Channel, Ptr<hw::DmaChannel>);
GLOBAL(0x4DA0F4, MenuTextBuildBusy, u8);  // 1 while a class's text records are being built.
GLOBAL(0x4DA0F8, VersusRoleFlag, i32);    // Which role the peer exchange gave this machine.
// The submenu's work areas behind its block (the card pages' buffers), and the first free byte.
GLOBAL(0x4DA2F0, SubmenuAreaA, Ptr<u8>);
GLOBAL(0x4DA2F4, SubmenuAreaB, Ptr<u8>);
GLOBAL(0x4DA2F8, SubmenuAreaC, Ptr<u8>);
GLOBAL(0x4DA300, SubmenuFreePointer, Ptr<u8>);

}  // namespace lifted
