// Screen H1, the two-player battle set-up: its widgets come a group every three frames once the
// pictures are loaded; then both pads move the cursor over seven rows. Row 0 starts the battle once
// both machines pass their check, rows 1 and 2 go on to screen H2 for the first or the second
// player, row 3 picks the stage picture, rows 4 and 5 their options, and row 6 asks whether to
// leave the menus. Twenty frames after a start the screen ends.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kStartRow = 0;
constexpr i32 kFirstPlayerRow = 1;
constexpr i32 kSecondPlayerRow = 2;
constexpr i32 kPictureRow = 3;
constexpr i32 kItem4Row = 4;
constexpr i32 kItem5Row = 5;
constexpr i32 kExitRow = 6;
constexpr i32 kOptions = 3;
constexpr i32 kRandomPicture = 1;  // The row-4 option that draws the stage at the start.
constexpr i32 kHandOverFrames = 20;
constexpr u32 kListFrame = 35;
constexpr u32 kFrameCap = 99999;
constexpr i32 kGroups = 11;
constexpr i32 kLeftCursor = 415;
constexpr i32 kRightCursor = 416;
constexpr i32 kItem4List = 411;
constexpr i32 kItem5List = 412;
constexpr u32 kPictureTexture = 0x3840;
constexpr u32 kPicturePalette = 0x3D20;
constexpr i32 kFirstStage = 150;
constexpr i32 kMachineCheckKey = 7;  // Of table 3302; the second player's texts five further on.
constexpr i32 kSecondPlayerTexts = 5;
constexpr i32 kExitKey = 13;  // Of table 3302: the question is the record after it.
constexpr i32 kConfirmed = 1;
constexpr i32 kSecondPlayerPad = 2;  // The menus then read the second pad as the first.
constexpr i32 kToScreenH2Cue = 1;
constexpr i32 kCloseWindow = 1;

// The widget groups' further widgets, as ScreenH1GroupTable gives them, by the place in the task
// where each begins.
enum GroupBody : u32 {
  kTitleStrip = 0x22E2C8,
  kPictureFrame = 0x22E2F8,
  kPictureName = 0x22E318,
  kItem4Options = 0x22E32C,
  kItem5Options = 0x22E3EC,
  kPanelTitles = 0x22E43C,
  kPanelTexts = 0x22E468,
  kPanelFeet = 0x22E494,
};
constexpr u32 kTaskStart = 0x22E1D0;
constexpr u32 kTaskEnd = 0x22F198;

Ptr<ScreenH1Work> H1() { return ScreenH1WorkPointer; }
i32 Item() { return MenuCursorTable[0]; }

u16 Pressed(u16 button) {
  return (MenuInputBlock[0]->repeat & button) | (MenuInputBlock[1]->repeat & button);
}
bool NewlyPressed(i32 pad, u16 button) { return (MenuInputBlock[pad]->pressed & button) != 0; }

void UploadPicture() {
  H1()->picture_address = PackEntryAddress(ScreenH1Pack, H1()->picture_index);
  UploadMenuTextureB(H1()->picture_address, 0, 1, kPictureTexture, kPicturePalette);
}

// The first run after the load uploads the picture, or the (1 - n)th when the stage began at n.
void UploadPictureOnce() {
  i8 stage = H1()->upload_stage;
  if (stage <= 0) {
    stage = i8(stage + 1);
    H1()->upload_stage = stage;
  }
  if (stage != 1) return;
  H1()->upload_stage = 2;
  UploadPicture();
}

void CreateWindows(i32 first, i32 count) {
  for (i32 k = first; k < first + count; ++k) CreateMenuWindow(H1()->windows + k);
}
void CreateLabels(i32 first, i32 count) {
  for (i32 k = first; k < first + count; ++k) CreateMenuLabel(H1()->labels + (k - 1));
}

// The further widgets of a group. A word of the table inside the task that begins none of the
// bodies adds nothing; a word outside it leaves the task, which has then ended (false).
bool RunGroupBody(u32 body, i32 task) {
  switch (body) {
    case kTitleStrip:
      if (H1()->alt_window_off == 0) CreateAltWindow(H1()->title_strip);
      MenuUnk4685C4 = 21;
      MenuFrameReport = 1;
      return true;
    case kPictureFrame:
      CreateBorderedWindow(H1()->windows + 14);
      CreateAltWindow(H1()->picture);
      return true;
    case kPictureName: CreateMenuSelector(H1()->selector); return true;
    case kItem4Options:
      CreateWindows(15, 3);
      CreateLabels(8, 3);
      CreatePictureArrows(H1()->arrows, H1()->cursors);
      return true;
    case kItem5Options:
      CreateWindows(18, 3);
      CreateLabels(11, 3);
      return true;
    case kPanelTitles:
      CreateWindows(11, 1);
      CreateLabels(14, 2);
      return true;
    case kPanelTexts:
      CreateWindows(12, 1);
      CreateMenuSjisTextBox(H1()->first_text_box);
      CreateMenuSjisTextBox(H1()->second_text_box);
      return true;
    case kPanelFeet:
      CreateWindows(13, 1);
      CreateLabels(16, 4);
      for (i32 n = 0; n < 4; ++n) CreateMenuNumber(H1()->numbers + n);
      return true;
    default:
      if (body >= kTaskStart && body < kTaskEnd) return true;
      ScreenH1Logic::Self.JumpTo(body, task);
      return false;
  }
}

// Returns false when the group table led out of the task.
bool BuildGroups(i32 task) {
  for (i32 g = 0; g < kGroups; ++g) {
    LoopHead();
    if (H1()->frame_count != u32(3 * g + 5)) continue;
    CreateMenuWindow(H1()->windows + g);
    if (!RunGroupBody(ScreenH1GroupTable[g], task)) return false;
    if (u32(g - 1) < kScreenH1Rows) CreateMenuLabel(H1()->labels + (g - 1));
  }
  if (H1()->frame_count == kListFrame) {
    MenuInputPhase = kMenuInputOpen;
    CreateMenuList(H1()->item_list);
  }
  return true;
}

// A player's machine in use, with its check's texts from record `text` of table 3302 on.
bool MachinePasses(i32 p, i32 text) {
  const Ptr<PlayerDataRecord> player = PlayerData[p];
  const PartChoices assembly = player->class_file_rows[player->class_file_row];
  const PartRecords parts = player->class_text_pointers.As<Ptr<PartRecord>>();
  const u32 exemption = u32(i32(PlayerProfiles[p]->unk004_low.Load()));
  return Table3302PanelB(assembly, parts, text, exemption, 100.0f, 540.0f) != -1;
}

// The battle's time and stage go into the first player's assembly; a drawn stage is kept as the
// next visit's picture.
void StartBattle() {
  MenuInputLock = 1;
  RequestWindowsClose(4, 4, kCloseWindow);
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  StoreVersusBattleTime(MenuLinkBattleTime);
  if (i8(MenuLinkUnk468639.Load()) == kRandomPicture) {
    RandomSeed(u32(MenuFrameCounter.Load()));
    const i32 r = Rem(RandomNext(), kScreenH1Pictures);
    MenuLinkUnk468634 = u16(r);
    Assemblies[0]->unk22 = i16(r + kFirstStage);
  } else {
    Assemblies[0]->unk22 = i16(MenuLinkUnk468634 + kFirstStage);
  }
}

// Rows 0 to 2 keep the settings for the next visit and close the screen's windows.
void Confirm(i32 row) {
  PlaySoundEffect(kMenuConfirmSound, 127);
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = kConfirmed;
  RequestWindowsClose(15, 35, kCloseWindow);
  RequestWindowsClose(66, 66, kCloseWindow);
  MenuLinkUnk468639 = u8(MenuCursorTable[1]);
  MenuLinkUnk468634 = u16(H1()->picture_index);
  MenuLinkBattleTime = u8(MenuCursorTable[2]);
  if (row == kStartRow) StartBattle();
}

void AskToLeave() {
  if (MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuWarningSound, 127);
  const i32 k = FindTable3302Record(kExitKey);
  const Ptr<char> text = MenuTexts3302[k + 1]->text.As<char>();
  Local<F32> x;
  CenteredTextX(text, x);
  MenuDialogRoutine = Fn<void()>(MenuScreenH1DialogCallback.pc);
  Local<LongChoiceDialogArgs> block;
  PlaceDialogWindow(block, {100.0f, 158.0f, 540.0f, 246.0f});
  block->text_x = *x;
  block->text_y = 198.0f;
  block->first_choice_left = 188.0f;
  block->first_choice_top = 246.0f;
  block->second_choice_left = 370.0f;
  block->second_choice_top = 246.0f;
  block->choice_height = 104.0f;
  block->style_word = 3;
  block->unk48 = 100;
  block->texts[0] = text;
  block->texts[1] = nullptr;
  block->texts[2] = nullptr;
  block->input_phase = 2;
  block->orange = 0;
  OpenLongChoiceDialog(block);
}

// Row 1 answers the first pad alone and row 2 the second; row 0 waits for both machines.
void TakeConfirm() {
  const i32 row = Item();
  if (row == kSecondPlayerRow && NewlyPressed(0, kMenuCross)) return;
  if (row == kFirstPlayerRow && NewlyPressed(1, kMenuCross)) return;
  if (row == kStartRow) {
    if (!MachinePasses(0, FindTable3302Record(kMachineCheckKey))) return;
    if (!MachinePasses(1, FindTable3302Record(kMachineCheckKey) + kSecondPlayerTexts)) return;
  }
  if (u32(row) <= kSecondPlayerRow) return Confirm(row);
  if (row == kExitRow) AskToLeave();
}

// Right or left held alone on either pad; then right wins over left.
bool SidewaysHeld() {
  const u16 first = MenuInputBlock[0]->held;
  const u16 second = MenuInputBlock[1]->held;
  return first == kMenuRight || second == kMenuRight || first == kMenuLeft || second == kMenuLeft;
}

// Steps `value` through the three options, or the pictures; 0 when no side was pressed.
i32 Sideways() {
  if (Pressed(kMenuRight)) return 1;
  if (Pressed(kMenuLeft)) return -1;
  return 0;
}

void StepOption(i32 word, i32 step) {
  PlaySoundEffect(kMenuCursorSound, 127);
  i32 value = MenuCursorTable[word] + step;
  if (value >= kOptions) value = 0;
  if (value < 0) value = kOptions - 1;
  MenuCursorTable[word] = value;
}

void TakePictureRow() {
  if (MenuCursorTable[1] != 0 || MenuDialogOpen != 0 || !SidewaysHeld()) return;
  const i32 step = Sideways();
  if (step != 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    i32 picture = H1()->picture_index + step;
    if (picture >= kScreenH1Pictures) picture = 0;
    if (picture < 0) picture = kScreenH1Pictures - 1;
    H1()->picture_index = picture;
    StepMenuSelector(step);
  }
  UploadPicture();  // Every frame in which a side is held.
  EnableMenuCursorInput(kLeftCursor);
  EnableMenuCursorInput(kRightCursor);
}

// Only a picture of the player's choice shows its arrows.
void TakeItem4Row() {
  if (MenuDialogOpen != 0 || !SidewaysHeld()) return;
  const i32 step = Sideways();
  if (step != 0) StepOption(1, step);
  ShowPictureArrows(MenuCursorTable[1] == 0);
}

void TakeItem5Row() {
  if (MenuDialogOpen != 0 || !SidewaysHeld()) return;
  const i32 step = Sideways();
  if (step != 0) StepOption(2, step);
}

void TakeMoves() {
  if (Pressed(kMenuUp) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = Item() - 1 < 0 ? kScreenH1Rows - 1 : Item() - 1;
    return;
  }
  if (Pressed(kMenuDown) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = Item() + 1 >= kScreenH1Rows ? 0 : Item() + 1;
    return;
  }
  switch (Item()) {
    case kPictureRow: TakePictureRow(); break;
    case kItem4Row: TakeItem4Row(); break;
    case kItem5Row: TakeItem5Row(); break;
    default: break;
  }
}

void TakeInput() {
  if ((MenuInputBlock[0]->repeat & (kMenuRight | kMenuLeft)) != 0 ||
      (MenuInputBlock[1]->repeat & (kMenuRight | kMenuLeft)) != 0) {
    DisableMenuCursorInput(kLeftCursor);
    DisableMenuCursorInput(kRightCursor);
  }
  const bool confirm = NewlyPressed(0, kMenuCross) || NewlyPressed(1, kMenuCross);
  const i32 row = Item();
  if (confirm && MenuDialogOpen == 0 && (u32(row) <= kSecondPlayerRow || row == kExitRow)) {
    TakeConfirm();
  } else {
    TakeMoves();
  }
}

// The list opens as its row is highlighted and closes as the highlight leaves; one with its id
// that is still closing goes at once.
void ShowOptionList(u8 now, u8 before, Ptr<MenuListParams> list, F32 top, i32 slot, u8 group) {
  if (now == 1 && before == 0) {
    FillSettingList(list, top, slot, group);
    OpenSettingList(list, slot);
  } else if (now == 0 && before == 1) {
    CloseMenuList(slot);
  }
}

// The menus that follow work on the chosen player's data.
void MakePlayerCurrent(i32 p) {
  const Ptr<PlayerDataRecord> player = PlayerData[p];
  SharedScreenRecordPointer = player;
  CurrentClassFileRow = player->class_file_rows[player->class_file_row];
  MenuProfileRecord = PlayerProfiles[p];
  ItemFlagTable1 = player->blocks[0];
  ItemFlagTable2 = player->blocks[1];
  ItemFlagTable0 = player->blocks[2];
  ScreenHPlayer = p;
}

// Twenty frames after a start: rows 1 and 2 hand over to screen H2 for their player; row 0 only
// ends the screen.
void CountDownToHandOver() {
  if (MenuLeaveRequest != kConfirmed) return;
  H1()->handover_count += 1;
  if (H1()->handover_count != kHandOverFrames) return;
  MenuLeaveRequest = 0;
  MenuScreenStates->unk14 = Item();
  H1()->handed_over = 1;
  const i32 e = FindFreeDeferredCall();
  const i32 row = MenuScreenStates->unk14;
  if (row != kFirstPlayerRow && row != kSecondPlayerRow) return;
  const i32 p = row == kFirstPlayerRow ? 0 : 1;
  MenuUnk4685C4 = kToScreenH2Cue;
  MenuFrameReport = 1;
  MenuSecondPadMode = i8(p == 0 ? 0 : kSecondPlayerPad);
  QueueDeferredCallAt(e, MenuScreenH2Entry.pc, 0);
  MakePlayerCurrent(p);
  LayoutWorkAreaSlot12();
}

}  // namespace

// Nothing runs until the pictures are loaded.
void ScreenH1Logic::Body(i32 task) {
  if (DiscLoader->finished_entry == 0) return;
  UploadPictureOnce();
  if (!BuildGroups(task)) return;
  if (MenuInputPhase == kMenuInputOpen) TakeInput();
  H1()->on_item4 = Item() == kItem4Row ? 1 : 0;
  H1()->on_item5 = Item() == kItem5Row ? 1 : 0;
  ShowOptionList(H1()->on_item4, H1()->on_item4_before, H1()->item4_list, 192.0f, kItem4List, 1);
  ShowOptionList(H1()->on_item5, H1()->on_item5_before, H1()->item5_list, 228.0f, kItem5List, 2);
  CountDownToHandOver();
  H1()->on_item4_before = H1()->on_item4;
  H1()->on_item5_before = H1()->on_item5;
  if (H1()->frame_count <= kFrameCap) H1()->frame_count += 1;
}

}  // namespace lifted
