// Screen K's frame: once the pictures are in, the chosen picture shown; the widgets built a group
// every three frames; the seven rows' input, with the start that the machine's check guards, the
// plain starts, the quit question, the picture and the two three-way settings with their lists;
// and the twenty frames of the leave, after which the next screen is queued.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr u32 kInputFrame = 35;
inline constexpr u32 kFrameLimit = 100000;
inline constexpr i32 kLeaveFrames = 20;
inline constexpr i32 kPictureTexture = 0x3840;
inline constexpr i32 kPicturePalette = 0x3D20;

// a new press

// Option words: the cursor's row, the index mode, the three-way choice, the picture.
inline constexpr i32 kIndexMode = 1, kChoice = 2, kPicture = 3, kClearedByRow0 = 4;

// The rows.
inline constexpr i32 kStartRow = 0, kPictureRow = 2, kIndexModeRow = 3, kChoiceRow = 4;
inline constexpr i32 kScreenMRow = 5, kQuitRow = 6;

inline constexpr i32 kLeftCursor = 0x19F, kRightCursor = 0x1A0;

inline constexpr i32 kFirstPictureMission = 170;

// Where the build items go on after their window.
inline constexpr u32 kItemTitlePlate = 0x23DEF8;
inline constexpr u32 kItemPicturePanel = 0x23DF28;
inline constexpr u32 kItemPictures = 0x23DF44;
inline constexpr u32 kItemIndexModeBoxes = 0x23DF58;
inline constexpr u32 kItemChoiceBoxes = 0x23E018;
inline constexpr u32 kItemLeftPanel = 0x23E068;
inline constexpr u32 kItemTexts = 0x23E094;
inline constexpr u32 kItemNumbers = 0x23E0C0;
inline constexpr u32 kItemLabelOnly = 0x23E16C;

Ptr<ScreenKWork> Work() { return MenuScreenKWork; }

void ShowPicture() {
  Work()->picture = PackEntryAddress(ScreenKLPictures, MenuCursorTable[kPicture]);
  UploadMenuTextureB(Work()->picture, 0, 1, kPictureTexture, kPicturePalette);
}

// On the second entry after the menu data were reset, the link's device is probed: the lowest of
// its first three kinds goes to the second profile, 4 where it has none of them.
void ProbeLinkDevice() {
  if (MenuScreenStates->screen_k_entries != 1) return;
  const i32 kinds = CommFindInterface(-1);
  if (kinds > 0) {
    i8 device = 4;
    if (kinds & 1) {
      device = 0;
    } else if (kinds & 2) {
      device = 1;
    } else if (kinds & 4) {
      device = 2;
    }
    (PlayerProfiles + 2)->link_choice = device;
  }
  ScreenKUnk4DA202 = 0;
}

// What an item creates after its window; false where its word led out of the routine.
bool BuildItemWidgets(i32 item, i32 task) {
  const u32 place = ScreenKItemTable[item];
  switch (place) {
    case kItemTitlePlate:
      if (Work()->entered == 0) CreateAltWindow(Work()->title_plate);
      MenuUnk4685C4 = 0x15;
      MenuFrameReport = 1;
      break;
    case kItemPicturePanel:
      CreateBorderedWindow(Work()->windows + 14);
      CreateAltWindow(Work()->picture_panel);
      break;
    case kItemPictures: CreateMenuSelector(Work()->pictures); break;
    case kItemIndexModeBoxes:
      for (i32 k = 0; k < 3; ++k) CreateMenuWindow(Work()->windows + (15 + k));
      for (i32 k = 0; k < 3; ++k) CreateMenuLabel(Work()->labels + (7 + k));
      CreatePictureArrows(Work()->arrows, Work()->cursors);
      break;
    case kItemChoiceBoxes:
      for (i32 k = 0; k < 3; ++k) CreateMenuWindow(Work()->windows + (18 + k));
      for (i32 k = 0; k < 3; ++k) CreateMenuLabel(Work()->labels + (10 + k));
      break;
    case kItemLeftPanel:
      CreateMenuWindow(Work()->windows + 11);
      CreateMenuLabel(Work()->labels + 13);
      CreateMenuLabel(Work()->labels + 14);
      break;
    case kItemTexts:
      CreateMenuWindow(Work()->windows + 12);
      CreateMenuSjisTextBox(Work()->game_text);
      CreateMenuSjisTextBox(Work()->profile_text);
      break;
    case kItemNumbers:
      CreateMenuWindow(Work()->windows + 13);
      CreateMenuLabel(Work()->labels + 15);
      CreateMenuLabel(Work()->labels + 16);
      CreateMenuNumber(Work()->numbers + 0);
      CreateMenuNumber(Work()->numbers + 1);
      ProbeLinkDevice();
      break;
    case kItemLabelOnly: break;
    default: MenuScreenKFrame.JumpTo(place, task); return false;
  }
  return true;
}

// Item i is due on frame 3i + 5: its window, its own widgets, and for items 1 to 7 the name of row
// i - 1.
bool BuildDueItem(i32 task) {
  for (i32 item = 0; item < 11; ++item) {
    LoopHead();
    if (Work()->frames != u32(3 * item + 5)) continue;
    CreateMenuWindow(Work()->windows + item);
    if (!BuildItemWidgets(item, task)) return false;
    if (u32(item - 1) < 7u) CreateMenuLabel(Work()->labels + (item - 1));
  }
  return true;
}

void BeginLeave() {
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = 1;
  PlaySoundEffect(kMenuConfirmSound, 127);
  RequestWindowsClose(15, 35, 1);
  RequestWindowsClose(66, 66, 1);
}

// Row 0: the settings go to the menu's state and to the match, with the picture drawn when row 3
// asks for it.
void StartWithSettings() {
  BeginLeave();
  const u16 picture = u16(MenuCursorTable[kPicture]);
  const u8 mode = u8(MenuCursorTable[kIndexMode]);
  const u8 choice = u8(MenuCursorTable[kChoice]);
  MenuUnk4685C4 = 7;
  MenuLinkUnk468634 = picture;
  Assemblies[0]->unk70 = mode;
  MenuLinkBattleTime = choice;
  MenuLinkUnk468639 = mode;
  MenuFrameReport = 1;
  StoreVersusBattleTime(choice);
  if (i8(MenuLinkUnk468639.Load()) == 1) {
    RandomSeed(u32(MenuFrameCounter.Load()));
    const i32 drawn = Rem(RandomNext(), kScreenKPictures);
    MenuLinkUnk468634 = u16(drawn);
    Assemblies[0]->unk22 = i16(drawn + kFirstPictureMission);
  } else {
    Assemblies[0]->unk22 = i16(i16(MenuLinkUnk468634.Load()) + kFirstPictureMission);
  }
  Assemblies[0]->unk70 = MenuLinkUnk468639;
}

// Rows 1 and 5 keep the settings in the menu's state alone.
void PlainStart() {
  BeginLeave();
  MenuLinkUnk468639 = u8(MenuCursorTable[kIndexMode]);
  MenuLinkUnk468634 = u16(MenuCursorTable[kPicture]);
  MenuLinkBattleTime = u8(MenuCursorTable[kChoice]);
}

// Row 6: whether to leave the link, the cursor on the second answer.
void AskToQuit() {
  if (MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuWarningSound, 127);
  const i32 k = FindTable3302Record(13);
  MenuDialogRoutine = Fn<void()>(MenuScreenKLeaveDialogDone.pc);
  Local<LongChoiceDialogArgs> block;
  PlaceDialogWindow(block, {124.0f, 158.0f, 516.0f, 246.0f});
  block->text_x = 224.0f;
  block->text_y = 198.0f;
  block->first_choice_left = 200.0f;
  block->first_choice_top = 246.0f;
  block->second_choice_left = 358.0f;
  block->second_choice_top = 246.0f;
  block->choice_height = 104.0f;
  block->style_word = 3;
  block->unk48 = 100;
  block->texts[0] = (MenuTexts3302 + (k + 3))->text.As<char>();
  block->texts[1] = nullptr;
  block->texts[2] = nullptr;
  block->input_phase = 2;
  block->orange = 0;
  OpenLongChoiceDialog(block);
}

// The confirm button on rows 0, 1, 5 and 6; true where it was taken. Row 0 needs the machine in
// use to pass its check, whose failure shows its own message.
bool Confirm(u64 input) {
  if (!(input & MenuNewPress(kMenuCross)) || MenuDialogOpen != 0) return false;
  const i32 row = MenuCursorTable[0];
  if (!(u32(row) < 2 || row == kScreenMRow || row == kQuitRow)) return false;
  if (row == kStartRow) {
    const i32 notice = FindTable3302Record(6);
    const i32 in_use = PlayerData[0]->class_file_row;
    if (Table3302PanelA(PlayerData[0]->class_file_rows[in_use].As<i32>(),
                        PlayerData[0]->class_text_pointers.As<Ptr<PartRecord>>(), notice, u32(-1),
                        124.0f, 516.0f) == -1) {
      return true;
    }
    StartWithSettings();
  } else if (row == kQuitRow) {
    AskToQuit();
  } else {
    PlainStart();
  }
  return true;
}

// Up before down, each round the seven rows; true where the cursor moved.
bool MoveCursor(u64 input) {
  if ((input & kMenuUp) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = MenuCursorTable[0] - 1;
    if (MenuCursorTable[0] < 0) MenuCursorTable[0] = kScreenKRows - 1;
    return true;
  }
  if ((input & kMenuDown) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = MenuCursorTable[0] + 1;
    if (MenuCursorTable[0] >= kScreenKRows) MenuCursorTable[0] = 0;
    return true;
  }
  return false;
}

// Right or left held alone, and no dialog holding the input.
bool Steers() {
  if (MenuDialogOpen != 0) return false;
  const u16 held = MenuInputBlock[0]->held;
  return held == kMenuRight || held == kMenuLeft;
}

// A step of a three-way setting: right before left, both wrapping.
void StepSetting(i32 word) {
  const u16 fired = MenuInputBlock[0]->repeat;
  if (fired & kMenuRight) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[word] = MenuCursorTable[word] + 1;
    if (MenuCursorTable[word] >= 3) MenuCursorTable[word] = 0;
  } else if (fired & kMenuLeft) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[word] = MenuCursorTable[word] - 1;
    if (MenuCursorTable[word] < 0) MenuCursorTable[word] = 2;
  }
}

// Row 2 chooses the picture while row 3 leaves the choice to the player; the arrows flash for the
// press in the frames this runs.
void SteerPicture(u64 input) {
  if (MenuCursorTable[kIndexMode] != 0 || !Steers()) return;
  if (input & kMenuRight) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[kPicture] = MenuCursorTable[kPicture] + 1;
    if (MenuCursorTable[kPicture] >= kScreenKPictures) MenuCursorTable[kPicture] = 0;
    StepMenuSelector(1);
  } else if (input & kMenuLeft) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[kPicture] = MenuCursorTable[kPicture] - 1;
    if (MenuCursorTable[kPicture] < 0) MenuCursorTable[kPicture] = kScreenKPictures - 1;
    StepMenuSelector(-1);
  }
  ShowPicture();
  EnableMenuCursorInput(kLeftCursor);
  EnableMenuCursorInput(kRightCursor);
}

void RowInput() {
  const u64 input = MenuInputBlock[0]->all;
  if (input & (kMenuRight | kMenuLeft)) {
    DisableMenuCursorInput(kLeftCursor);
    DisableMenuCursorInput(kRightCursor);
  }
  if (Confirm(MenuInputBlock[0]->all) || MoveCursor(MenuInputBlock[0]->all)) return;
  switch (MenuCursorTable[0]) {
    case kPictureRow: SteerPicture(MenuInputBlock[0]->all); break;
    case kIndexModeRow:
      if (!Steers()) break;
      StepSetting(kIndexMode);
      // The picture's arrows are there only while the player chooses the picture.
      ShowPictureArrows(MenuCursorTable[kIndexMode] == 0);
      break;
    case kChoiceRow:
      if (Steers()) StepSetting(kChoice);
      break;
    default: break;
  }
}

// ---- The lists of rows 3 and 4, and the leave

void UpdateRowList(Ptr<ScreenKRowFlags> flags, Ptr<MenuListParams> block, F32 top, i32 id,
                   u8 group) {
  if (flags->now == 1 && flags->before == 0) {
    FillSettingList(block, top, id, group);
    OpenSettingList(block, id);
  } else if (flags->now == 0 && flags->before == 1) {
    CloseMenuList(id);
  }
}

// Twenty frames after a start, the screen hands over by its row; true where the row-5 hand-over
// ran screen M inside this frame, which then ends at once.
bool HandOver() {
  MenuLeaveRequest = 0;
  MenuScreenStates->unk14 = MenuCursorTable[0];
  Work()->finished = 1;
  const i32 slot = FindFreeDeferredCall();
  const i32 row = MenuScreenStates->unk14;
  if (row == 1) {
    // The late queue has five entries: an index from the 160-entry search gives way there.
    QueueLateCallAt(slot, MenuScreenG2Entry.pc, 0, 1);
    MenuUnk4685C4 = 1;
    MenuFrameReport = 1;
    ScreenKUnk4DA200 = 0;
    LayoutWorkAreaSlot14();
  } else if (row < 2) {
    if (row == 0) {
      MenuCursorTable[kClearedByRow0] = 0;
      QueueDeferredCallAt(slot, MenuScreenK2Entry.pc, 0);
    }
  } else if (row == kScreenMRow) {
    MenuFrameReport = 1;
    MenuUnk4685C4 = 7;
    ScreenKUnk4DA200 = 0;
    PadClearRepeat(0, 0, 0x10);
    PadClearRepeat(0, 0, 0x40);
    PadClearRepeat(0, 0, 0x20);
    PadClearRepeat(0, 0, 0x80);
    const i32 kept_row = MenuCursorTable[0];
    const i32 kept_mode = MenuCursorTable[kIndexMode];
    const i32 kept_choice = MenuCursorTable[kChoice];
    const i32 kinds = CommFindInterface(-1);
    ScreenMFrameLoop(PlayerProfiles + 2, u32(kinds));
    MenuCursorTable[0] = kept_row;
    MenuCursorTable[kIndexMode] = kept_mode;
    MenuCursorTable[kChoice] = kept_choice;
    QueueDeferredCallAt(slot, MenuScreenKEntry.pc, kScreenMRow);
    ScreenKUnk4DA202 = 1;
    LayoutWorkAreaSlot15();
    return true;
  } else if (row == kQuitRow) {
    MenuInputLock = 1;
    CommFlushPending();
    CommClockStop();
    CommClose(0);
    MenuUnk4685C4 = 0;
    MenuFrameReport = 3;
    MenuResult = 3;
  }
  return false;
}

}  // namespace

void MenuScreenKFrame::Body(i32 task) {
  if (DiscLoader->finished_entry == 0) return;
  Work()->load_state = 2;
  ShowPicture();
  if (!BuildDueItem(task)) return;
  if (Work()->frames == kInputFrame) {
    MenuInputPhase = kMenuInputOpen;
    CreateMenuList(Work()->rows_list);
  }
  if (MenuInputPhase == kMenuInputOpen) RowInput();
  const i32 row = MenuCursorTable[0];
  Work()->row3->now = u8(row == kIndexModeRow ? 1 : 0);
  Work()->row4->now = u8(row == kChoiceRow ? 1 : 0);
  UpdateRowList(Work()->row3, Work()->row3_list, 192.0f, 0x19B, kIndexMode);
  UpdateRowList(Work()->row4, Work()->row4_list, 228.0f, 0x19C, kChoice);
  if (MenuLeaveRequest == 1) {
    Work()->leave_frames = Work()->leave_frames + 1;
    if (Work()->leave_frames == kLeaveFrames && HandOver()) return;
  }
  Work()->row3->before = Work()->row3->now;
  Work()->row4->before = Work()->row4->now;
  const u32 frames = Work()->frames;
  if (frames <= kFrameLimit - 1) Work()->frames = frames + 1;
}

}  // namespace lifted
