// The menu's shared state as each mode starts it: the screens' words, the chain pointers, the
// dialogs', the text tables the mode needs, empty callback tables and the image placements.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/saves/routines.h"

namespace lifted {
namespace {

constexpr i32 kPlacements = 23;  // Of the 24 entries of each group; the last keeps its value.

// Texture and palette blocks of the two banks, entry by entry.
constexpr u32 kPlacementTable[4][kPlacements] = {
    {0x1B80, 0x1BC0, 0x1A40, 0x1B40, 0x1CE0, 0x1BD0, 0x1CD0, 0x1CF0, 0x1D30, 0x1D40, 0x1E40, 0x3B40,
     0x3840, 0x3840, 0x3840, 0x3840, 0x1E90, 0x1F10, 0x1ED0, 0x1F50, 0x1F90, 0x3840, 0x1FD0},
    // Entries 6, 9 and 8 are the game's copies of entries 4, 7 and 10.
    {0x3D40, 0x3D44, 0x3D48, 0x3D4C, 0x3D54, 0x3D50, 0x3D54, 0x3D58, 0x3D5C, 0x3D58, 0x3D5C, 0x3FC4,
     0x3FC0, 0x3FC0, 0x3FC0, 0x3FC0, 0x3D64, 0x3D6C, 0x3D68, 0x3D70, 0x3D74, 0x3FC0, 0x3D78},
    {0x2180, 0x21C0, 0x2040, 0x2140, 0x22E0, 0x21D0, 0x22D0, 0x22F0, 0x2330, 0x2340, 0x2440, 0x3740,
     0x3840, 0x3840, 0x3840, 0x3840, 0x2490, 0x2510, 0x24D0, 0x2550, 0x2590, 0x3840, 0x25D0},
    {0x3D80, 0x3D84, 0x3D88, 0x3D8C, 0x3D94, 0x3D90, 0x3D94, 0x3D98, 0x3D9C, 0x3D98, 0x3D9C, 0x3FC8,
     0x3FC0, 0x3FC0, 0x3FC0, 0x3FC0, 0x3DA4, 0x3DAC, 0x3DA8, 0x3DB0, 0x3DB4, 0x3FC0, 0x3DB8},
};

// Palette slot k takes block 0x3D40 + 4 * k, so slot 3 gets 0x3D4C.
constexpr u16 kFirstPaletteBlock = 0x3D40;
constexpr i32 kPaletteBlockStep = 4;
constexpr i32 kNoSubmenu = -1;
constexpr u8 kNoDialogStyle = 0xFF;
constexpr i32 kScreenStateStart = 10;
constexpr i32 kModeNoRecords = 7;

// packs.cpp tests the same four modes before it reads file 3000, so a change to this set has to be
// made in both places.
bool LoadsBehindScreen(i32 mode) { return mode == 5 || mode == 6 || mode == 10 || mode == 11; }

// The four chain bases are only read here, so they must already be set; each write pointer goes
// back to its base, which drops whatever the last mode had appended.
void ResetStateWords() {
  MenuPaletteCount = 0;
  MenuUnk46863F = 1;
  MenuTextureCount = 0;
  const Ptr<u8> chain2 = MenuChain2Base;
  const Ptr<u8> sub_chain2 = MenuSubChain2Base;
  MenuChain2Ptr = chain2;
  SaveNameSet = 0;
  SubmenuUnk4D9894 = 0;
  MenuLinkCheckPending = 0;
  MenuUnk4D9930 = 0;
  const Ptr<MenuScreenStateBlock> screens = MenuScreenStates;
  screens->unk14 = kScreenStateStart;
  for (i32 i = 0; i < 5; ++i) screens->unk18[i] = 0;
  MenuUnk4685C4 = kNoSubmenu;
  MenuUnk4685CC = 0;
  MenuLeaveRequest = 0;
  MenuChainHalf = 0;
  MenuInputLock = 0;
  MenuPressOnlyMode = 0;
  MenuFrameReport = 0;
  MenuFadeAllLists = 0;
  MenuTextureBankSelect = 0;
  MenuMachineViewState = 0;
  screens->unk01[1] = 0;
  for (i32 i = 0; i < 5; ++i) screens->unk09[i] = 0;
  screens->unk0F = 0;
  screens->screen_k_entered = 0;
  MenuSubChain2Ptr = sub_chain2;
  // The two end slots are written here and the loop further down fills slots 1 to
  // kMenuPaletteSlots - 2, so between them every slot gets its block.
  MenuPaletteSlots[0] = kFirstPaletteBlock;
  MenuPaletteSlots[kMenuPaletteSlots - 1] =
      static_cast<u16>(kFirstPaletteBlock + kPaletteBlockStep * (kMenuPaletteSlots - 1));
  MenuUnk4685EC = 1;
  MenuChain1Ptr = MenuChain1Base.Load();
  MenuSubChain1Ptr = MenuSubChain1Base.Load();
  screens->unk00 = 0;
  MenuInputPhase = kMenuInputOff;
  DialogStyle = kNoDialogStyle;
  DialogUnk48F134 = 0;
  for (i32 k = 1; k < kMenuPaletteSlots - 1; ++k) {
    MenuPaletteSlots[k] = static_cast<u16>(kFirstPaletteBlock + kPaletteBlockStep * k);
  }
  // Entry 1 is left out because it was cleared above; the two steps together zero entries 0 to 7.
  for (const i32 i : {0, 2, 3, 4, 5, 6, 7}) screens->unk01[i] = 0;
  MenuUnk46863B = 0;
  MenuDialogOpen = 0;
}

// The mode's text tables; the modes that load behind the loading screen read them there.
void LoadTextTables(i32 mode) {
  if (LoadsBehindScreen(mode)) return;
  // Mode 7 reads tables 3300 and 2000 alone; any other mode that gets past the test above reads
  // all seven, in this order.
  if (mode != kModeNoRecords) LoadMenuTable3201.From(0x204C08, 0);
  LoadMenuTable3300.From(0x204C10, 0);
  // This test reads the global again instead of the argument. ResetMenuState passes that same
  // global, so both tests agree as long as no loader in between changes the mode.
  if (MenuMode != kModeNoRecords) {
    LoadMenuTable3303.From(0x204C24, 0);
    LoadMenuTable3302.From(0x204C2C, 0);
    LoadMenuTable3301.From(0x204C34, 0);
    LoadMenuTable3200.From(0x204C3C, 0);
  }
  LoadMenuTable2000.From(0x204C44, 0);
}

// Callbacks are cleared together with the arguments kept for them, so a new mode finds neither a
// call nor an argument from the last one. An index means the same entry in both tables, so their
// sizes have to stay equal.
void EmptyCallTables() {
  for (i32 k = kDeferredCalls - 1; k >= 0; --k) {
    LoopHead();
    MenuCallArguments->deferred[k] = 0;
  }
  for (i32 k = 0; k < kLateCalls; ++k) {
    LoopHead();
    MenuCallArguments->late[k]->first = 0;
    MenuCallArguments->late[k]->second = 0;
  }
  for (i32 k = 0; k < kMenuSlots; ++k) {
    LoopHead();
    MenuSlotTables->updates[k] = nullptr;
    MenuSlotTables->draws[k] = nullptr;
    MenuSlotTables->finals[k] = nullptr;
  }
  for (i32 k = 0; k < kScreenTasks; ++k) {
    LoopHead();
    MenuSlotTables->screen_tasks[k] = nullptr;
    MenuSlotTables->screen_post_tasks[k] = nullptr;
  }
  for (i32 k = kDeferredCalls - 1; k >= 0; --k) {
    LoopHead();
    MenuSlotTables->deferred[k] = nullptr;
  }
  for (i32 k = kLateCalls - 1; k >= 0; --k) {
    LoopHead();
    MenuSlotTables->late[k] = nullptr;
  }
}

void PlaceImages() {
  const Ptr<MenuTextureBanks> banks = MenuTextureBankTable;
  // The order here has to match the rows of kPlacementTable. With g = 1 and e = 2, for instance,
  // 0x3D48 goes to the third palette entry of bank 0.
  const Ptr<u32> groups[] = {banks->bank0_textures, banks->bank0_palettes, banks->bank1_textures,
                             banks->bank1_palettes};
  for (i32 g = 0; g < 4; ++g) {
    for (i32 e = 0; e < kPlacements; ++e) groups[g][e] = kPlacementTable[g][e];
  }
}

}  // namespace

// MenuMode has to be set before this runs, since it picks the text tables; the other three steps
// do the same work in every mode.
void ResetMenuState::Body() {
  ResetStateWords();
  LoadTextTables(MenuMode);
  EmptyCallTables();
  PlaceImages();
}

}  // namespace lifted
