// The menus' entry: the work area laid out for a mode, its data loaded, then the mode's screen
// block, which starts a screen module or runs a submenu or the 2D element screens to their end.
#include "lifted/flow/boot/main_data.h"
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/modes/frame_steps.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// ---- The work area, from its base.

constexpr u32 kWorkBytes = 0xC00000;
constexpr i32 kChain2First = 0x480000, kChain2Second = 0x4A0000;
constexpr i32 kChain1First = 0x7A0000, kChain1Second = 0x7A1000;
constexpr i32 kWorkSlot0 = 0x7F8000, kSharedScreenWork = 0x800000, kWorkSlot1 = 0x819000;
constexpr i32 kSubmenuWork = 0x9FFC00, kMachineViewWork = 0xA00000, kToolkitPools = 0xB00000;
constexpr i32 kTwoPlayerScreenBuffer = 0x882000, kLinkScreenBuffer = 0x8B4000;
constexpr i32 kScreenJBytes = 0xB40;
constexpr i32 kSubmenuSlot = 9;

constexpr i32 kMenuSoundBank = 3;
constexpr i32 kLoadSteps = 28;
constexpr i32 kFirstTextPart = 4;
constexpr i32 kMenuImageFile = 3350;
constexpr u32 kSecondPadBlock = 0x600, kSecondPaletteBlock = 0x40;

// ---- The modes that the set-up tells apart.

constexpr i32 kModeStartsEnding = 4;  // result 6
constexpr i32 kModeTwoPlayers = 5;    // result 4
constexpr i32 kModeLink = 6;          // result 0
constexpr i32 kModeNoRecords = 7;
constexpr i32 kModeTwoPlayersB = 10;  // result 9
constexpr i32 kModeLinkB = 11;

constexpr i32 kEndingResult = 6, kTwoPlayersResult = 4, kLinkResult = 0, kTwoPlayersBResult = 9;

bool TwoPlayerMode(i32 mode) { return mode == kModeTwoPlayers || mode == kModeTwoPlayersB; }
bool LoadsBehindScreen(i32 mode) {
  return mode == kModeTwoPlayers || mode == kModeLink || mode == kModeTwoPlayersB ||
         mode == kModeLinkB;
}

// ---- The screen blocks that the mode table names, and what the submenus leave.

constexpr u32 kScreenLBlock = 0x1FFE5C;
constexpr u32 kScreenKBlock = 0x1FFE7C;
constexpr u32 kScreenGBlock = 0x1FFED4;
constexpr u32 kScreenHBlock = 0x1FFF2C;
constexpr u32 kScreenIBlock = 0x1FFFB4;
constexpr u32 kSubmenu2DBlock = 0x20003C;
constexpr u32 kSubmenuBlock = 0x2000F0;
constexpr u32 kPlainSubmenuBlock = 0x200168;
constexpr u32 kElementScreensBlock = 0x2001D0;
constexpr u32 kScreenFBlock = 0x200338;  // Also the modes outside the table.
constexpr u32 kExit = 0x200370;

constexpr i32 kSubmenu2DKind = 2, kPlainSubmenuKind = 3;
constexpr i32 kSubmenuRunning = 7;
constexpr i32 kSubmenuCursor = 7;  // In the screens' selections.
constexpr i32 kLeftResult = 3, kSubmenu2DResult = 5, kSubmenuResult = 8;
constexpr i32 kElementScreenFrames = 60;
constexpr i32 kSelectionRecordBytes = 0x30;

// ---- The set-up.

void PlaceItemFlagTables() {
  ItemFlagTable1 = PlayerData[0]->blocks[0];
  ItemFlagTable2 = PlayerData[0]->blocks[1];
  ItemFlagTable0 = PlayerData[0]->blocks[2];
}

void SetModeStartValues(i32 mode) {
  switch (mode) {
    case kModeStartsEnding:
      MenuResult = kEndingResult;
      MenuWordOfPlayer0 = -1;
      MissionEntry = 0;
      MenuSecondPadMode = 0;
      break;
    case kModeTwoPlayers:
      MenuResult = kTwoPlayersResult;
      MenuSecondPadMode = 1;
      break;
    case kModeLink:
      MenuResult = kLinkResult;
      MenuSecondPadMode = 0;
      break;
    case kModeTwoPlayersB:
      MenuResult = kTwoPlayersBResult;
      MenuSecondPadMode = 1;
      break;
    default: MenuSecondPadMode = 0; break;  // The result stays as the last visit left it.
  }
}

// The toolkit's pools lie one after another; every size is a multiple of 16.
void PlaceToolkitPools(Ptr<u8> work) {
  const Ptr<u8> pools = work + kToolkitPools;
  i32 used = 0;
  used += InitMenuLabelWork(pools + used);
  used += InitMenuSpriteWork(pools + used);
  used += InitMenuTextBoxWork(pools + used);
  used += InitMenuNumberWork(pools + used);
  used += InitChoiceDialogWork(pools + used);
  used += InitChoiceCursorWork(pools + used);
  used += InitCornerSpriteWork(pools + used);
  InitScreenModelWork(pools + used);
}

void PlaceScreenBuffers(Ptr<u8> work) {
  MenuMachineViewBuffer = work + kMachineViewWork;
  MenuToolkitPools = work + kToolkitPools;
  const Ptr<u8> shared = work + kSharedScreenWork;
  MenuScreenBuffer4D9840 = shared;
  MenuScreenBuffer4D9844 = shared;
  MenuScreenBuffer4D984C = shared;
  MenuScreenBuffer4D9850 = shared;
  MenuScreenBuffer4D9848 = shared;
  const i32 mode = MenuMode;
  if (mode == kModeTwoPlayers) {
    MenuScreenBuffer4D9848 = work + kTwoPlayerScreenBuffer;
  } else if (mode == kModeLink || mode == kModeLinkB) {
    MenuScreenBuffer4D9848 = work + kLinkScreenBuffer;
  }

  for (i32 slot = 0; slot < kMenuWorkAreaSlots; ++slot) {
    MenuWorkAreaTable[slot] = work + kSharedScreenWork;
  }
  MenuWorkAreaTable[0] = work + kWorkSlot0;
  MenuWorkAreaTable[kSubmenuSlot] = work + kSubmenuWork;
  MenuWorkAreaTable[1] = work + kWorkSlot1;
}

// The heap's cursor, aligned to 16 and kept in the menu's state at every step.
Ptr<u8> AlignedHeapCursor(Ptr<u8> cursor) {
  cursor = Ptr<u8>(RoundUpMultiple(cursor.address, 16));
  MenuHeapPointer = cursor;
  return cursor;
}

template <class Init>
Ptr<u8> PlaceOnHeap(Ptr<u8> cursor, Init init) {
  cursor = AlignedHeapCursor(cursor);
  cursor = cursor + init(cursor);
  MenuHeapPointer = cursor;
  return cursor;
}

void PlaceHeapPools(Ptr<u8> work) {
  Ptr<u8> cursor = work;
  MenuHeapPointer = cursor;
  cursor =
      PlaceOnHeap(cursor, [](Ptr<u8> at) { return InitMenuWindowPool(at.As<MenuWindowRecord>()); });
  cursor = PlaceOnHeap(
      cursor, [](Ptr<u8> at) { return InitMenuGradientBarPool(at.As<MenuGradientBar>()); });
  cursor = PlaceOnHeap(cursor, [](Ptr<u8> at) { return InitMenuListPool(at); });
  cursor = PlaceOnHeap(cursor, [](Ptr<u8> at) { return InitMenuListLargePool(at); });
  cursor = PlaceOnHeap(cursor, [](Ptr<u8> at) { return InitBackdropVignetteWork(at); });
  cursor = PlaceOnHeap(cursor, [](Ptr<u8> at) { return LayoutSlidePanels(at); });
  cursor = PlaceOnHeap(cursor, [](Ptr<u8> at) { return InitMenuModelWork(at); });
  cursor = Ptr<u8>(RoundUpMultiple(cursor.address, 16));
  MenuTable2000 = cursor.As<MenuTable2000Record>();
  MenuHeapPointer = cursor + kScreenJBytes;
}

// What lasts between visits is set up on the first; each test reads the flag anew.
void SetUpPersistentState() {
  if (MenuInitialised == 0) ResetMenuStateFlags();
  InitMenuDataAreas();
  if (MenuInitialised == 0) ResetClassFileSelections();
  ResetMenuState();
  if (MenuInitialised == 0) FillRowImageBlocks();
}

void LoadBaseData() {
  const i32 mode = MenuMode;
  if (!LoadsBehindScreen(mode)) LoadMenuPacks();
  const i32 again = MenuMode;
  if (!LoadsBehindScreen(again) && again != kModeNoRecords) PrepareMenuPlayerRecords(0);
}

// The channel sends the tags with the chain; nothing goes on before it stops.
void SendStartupChain() {
  const Ptr<hw::DmaChannel> channel = DmaChannelAddress(1);
  MenuVif1Channel = channel;
  channel->chcr = channel->chcr | hw::kTransferTags;
  DmaStartChain(channel, MenuStartupChain);
  hw::Vif1Channel->WaitUntilIdle();
}

// A frame of the loading screen for each step of the staged load, at least one.
void LoadBehindLoadingScreen() {
  MenuLoadStep = 0;
  LoadLoadingScreenData();
  while (MenuLoadStep < kLoadSteps) {
    LoopHead();
    const i32 field = GsWaitVerticalBlank(0);
    SwapMenuBuffers(HalfLineOf(field));
    TurnMenuDisplayIndex();
    DrawMenuLoadingScreen();
    PollDiscLoad();
    LoadMenuData();
    sceGsSyncPath(0, 0);
  }
  MenuTextClassIndex = kFirstTextPart;
  LoadMenuTextRecords(1);
}

// ---- The blocks.

Ptr<void> FirstImage() { return PlayerData[0]->head; }
Ptr<void> SecondImage() { return PlayerData[1]->head; }

void LoadFirstImageOnce() {
  if (MenuInitialised == 0) LoadMenuFile(kMenuImageFile, FirstImage());
}

void LoadBothImagesOnce() {
  if (MenuInitialised == 0) {
    LoadMenuFile(kMenuImageFile, FirstImage());
    LoadMenuFile(kMenuImageFile, SecondImage());
  }
}

void UploadImage(Ptr<void> image, u32 texture_block = 0, u32 palette_block = 0) {
  UploadMenuTexture(image, 0, 1, texture_block, palette_block);
}

void SetSubmenuRecords() {
  SubmenuProfile = PlayerProfiles[0];
  SubmenuPlayerData = PlayerData[0];
  SubmenuUnk4D9BA8 = 0;
}

void RunScreenL() {
  LayoutWorkAreaSlot15B();
  MenuScreenLEntry();
  SetUpSlidePanels();
}

void RunScreenK() {
  LoadFirstImageOnce();
  UploadImage(FirstImage());
  LayoutWorkAreaSlot15();
  MenuScreenKEntry(0);
  SetUpSlidePanels();
}

void RunScreenG() {
  LoadFirstImageOnce();
  UploadImage(FirstImage());
  LayoutWorkAreaSlot13();
  MenuScreenG1Entry(0);
  SetUpSlidePanels();
}

void RunScreenH() {
  LoadBothImagesOnce();
  UploadImage(FirstImage());
  UploadImage(SecondImage());
  LayoutWorkAreaSlot11();
  MenuScreenH1Entry(0);
  SetUpSlidePanels();
}

void RunScreenI() {
  LoadBothImagesOnce();
  UploadImage(FirstImage());
  UploadImage(SecondImage(), kSecondPadBlock, kSecondPaletteBlock);
  LayoutWorkAreaSlot17();
  MenuScreenIEntry(0);
  SetUpSlidePanels();
}

// A submenu over a 2D screen; a kind left at 0 means it was left without a choice.
void RunSubmenuOver2DScreen() {
  MenuSetInputPort(1);
  SubmenuKind = kSubmenu2DKind;
  SubmenuProfile = PlayerProfiles[0];
  SubmenuPlayerData = PlayerData[0];
  MenuCursorTable[kSubmenuCursor] = 0;
  SubmenuUnk4D9BA8 = 0;
  SubmenuUnk4D9894 = 1;
  Menu2DScreenSetup(2, 2, 1);
  QueueMenuModel();
  CreateBackdropVignette(1);
  SetUpSlidePanels();
  MenuFrameReport = 1;
  MenuUnk4685C4 = kSubmenuRunning;
  GsWaitVerticalBlank(0);
  SubmenuEnter(1);
  SubmenuFrameLoop(0);
  if (SubmenuKind == 0) {
    MenuInputLock = 1;
    MenuResult = kLeftResult;
  } else {
    CopySavedMenuPair();
    MenuInputLock = 1;
    MenuResult = kSubmenu2DResult;
  }
}

void RunSubmenu() {
  SetSubmenuRecords();
  SubmenuUnk4D9BB0 = 1;
  QueueMenuModel();
  CreateBackdropVignette(1);
  SetUpSlidePanels();
  MenuUnk4685C4 = kSubmenuRunning;
  MenuCursorTable[kSubmenuCursor] = 0;
  MenuFrameReport = 1;
  GsWaitVerticalBlank(0);
  SubmenuEnter(0);
  SubmenuFrameLoop(1);
  MenuInputLock = 1;
  MenuResult = kSubmenuResult;
}

void RunPlainSubmenu() {
  SetSubmenuRecords();
  SubmenuKind = kPlainSubmenuKind;
  CreateBackdropVignette(1);
  MenuCursorTable[kSubmenuCursor] = 0;
  GsWaitVerticalBlank(0);
  SubmenuEnter(0);
  SubmenuFrameLoop(1);
  RemoveBackdropVignette();
  MenuResult = kLeftResult;
  MenuInputLock = 1;
}

// The two 2D element screens on the selected machine's record, then a second of menu frames.
void RunElementScreens() {
  QueueMenuModel();
  CreateBackdropVignette(1);
  Menu2DScreenLoopB();
  const i32 selected = static_cast<i8>(SharedScreenRecordPointer.Load()->flag.Load());
  const Ptr<u8> records = PlayerData[0]->tails[0];
  Menu2DScreenLoop(1, PlayerProfiles[0].As<void>(0x10), records + kSelectionRecordBytes * selected,
                   kSelectionRecordBytes);
  MenuInputPhase = kMenuInputOff;
  MenuInputLock = 1;
  RequestMenuModelFade();
  for (i32 left = kElementScreenFrames - 1; left >= 0; --left) {
    LoopHead();
    RunFullMenuFrame({});
  }
  RemoveBackdropVignette();
  ReleaseMenuModelViewSlot();
  LoadMenuFile(kMenuImageFile, FirstImage());
}

// The image was loaded by an earlier visit.
void RunScreenF() {
  UploadImage(FirstImage());
  LayoutWorkAreaSlot0Full();
  MenuScreenFEntry();
  SetUpSlidePanels();
}

}  // namespace

i32 MenuModeLoop::Body(i32 mode, Ptr<u8> work) {
  MemoryFill(work, 0, kWorkBytes);
  PlaceItemFlagTables();
  if (MenuInitialised == 0) {
    InitCategoryGrids(0);
    if (TwoPlayerMode(mode)) InitCategoryGrids(1);
  }
  MenuWorkBase = work;
  MenuMode = mode;
  SetModeStartValues(mode);

  SetupMenuDisplayBuffers();
  SetupMenuProjection();
  LoadMenuSoundData(work);
  LoadMusicSequence(kMenuSoundBank, work);

  MenuChain2Base = work + kChain2First;
  MenuSubChain2Base = work + kChain2Second;
  MenuChain1Base = work + kChain1First;
  MenuSubChain1Base = work + kChain1Second;

  PlaceToolkitPools(work);
  PlaceScreenBuffers(work);
  PlaceHeapPools(work);
  SetUpPersistentState();
  LoadBaseData();
  SendStartupChain();

  MenuInputPhase = kMenuInputOff;
  MenuDisplayIndex = 0;
  if (LoadsBehindScreen(MenuMode)) LoadBehindLoadingScreen();

  const i32 block_mode = MenuMode;
  const u32 index = static_cast<u32>(block_mode - kFirstBlockMode);
  if (index >= kModeBlocks) {
    RunScreenF();
  } else {
    const u32 block = MenuModeBlocks[index];
    switch (block) {
      case kScreenLBlock: RunScreenL(); break;
      case kScreenKBlock: RunScreenK(); break;
      case kScreenGBlock: RunScreenG(); break;
      case kScreenHBlock: RunScreenH(); break;
      case kScreenIBlock: RunScreenI(); break;
      case kSubmenu2DBlock: RunSubmenuOver2DScreen(); break;
      case kSubmenuBlock: RunSubmenu(); break;
      case kPlainSubmenuBlock: RunPlainSubmenu(); break;
      case kElementScreensBlock: RunElementScreens(); break;
      case kScreenFBlock: RunScreenF(); break;
      case kExit: break;
      default: return Self.JumpTo(block, block_mode, work);
    }
  }
  MenuInitialised = 1;
  return 1;
}

}  // namespace lifted
