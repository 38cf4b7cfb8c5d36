// Screen G1, the versus link's settings: its widgets come a group every three frames once the
// pictures are loaded; then the cursor moves over six rows, row 2 picks the picture, rows 3 and 4
// their values, row 0 confirms the match, row 1 goes on to screen G2 and row 5 asks whether to
// leave the link. Twenty frames after a confirmation the screen ends.
#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

// in the first pad's doubleword
inline constexpr i32 kRows = 6;
inline constexpr i32 kConfirmRow = 0;
inline constexpr i32 kToScreenG2Row = 1;
inline constexpr i32 kPictureRow = 2;
inline constexpr i32 kRow3 = 3;
inline constexpr i32 kRow4 = 4;
inline constexpr i32 kLeaveLinkRow = 5;
inline constexpr i32 kLeaveFrames = 20;
inline constexpr u32 kInputFrame = 35;
inline constexpr u32 kLastFrame = 100000;
inline constexpr i32 kLinkLeft = 3;  // The menu's result once the player has left the link.
inline constexpr i32 kLeftCursor = 415;
inline constexpr i32 kRightCursor = 416;
inline constexpr i32 kRow3List = 411;
inline constexpr i32 kRow4List = 412;
inline constexpr i32 kPictureTexture = 0x3840;
inline constexpr i32 kPicturePalette = 0x3D20;
inline constexpr i32 kFirstPictureMission = 170;

// The build-up's steps as G1BuildCaseTable gives them, by the place in the task where each begins.
enum G1BuildStep : u32 {
  kBuildTitleStrip = 0x229040,
  kBuildPreviewFrame = 0x229070,
  kBuildSelector = 0x229090,
  kBuildPicture = 0x2290A4,
  kBuildRow4Values = 0x229164,
  kBuildPanelHeads = 0x2291B4,
  kBuildPanelTexts = 0x2291E0,
  kBuildPanelNumbers = 0x22920C,
  kBuildNothing = 0x229204,
};

// The question's dialog block: where its choices stand, in words the common block leaves unnamed.

Ptr<ScreenG1Record> G1() { return ScreenG1RecordPointer; }

void UploadPreview() {
  G1()->picture_image = PackEntryAddress(ScreenG1Pictures, G1()->picture);
  UploadMenuTextureB(G1()->picture_image, 0, 1, kPictureTexture, kPicturePalette);
}

// The first call after the load uploads the preview, or the (1 - n)th when the state began at n.
void UploadPreviewOnce() {
  i8 state = G1()->upload_state;
  if (state <= 0) {
    state = i8(state + 1);
    G1()->upload_state = state;
  }
  if (state != 1) return;
  G1()->upload_state = 2;
  UploadPreview();
}

void CreateWindows(i32 first, i32 count) {
  for (i32 k = first; k < first + count; ++k) CreateMenuWindow(G1()->windows + k);
}
void CreateLabels(i32 first, i32 count) {
  for (i32 k = first; k < first + count; ++k) CreateMenuLabel(G1()->labels + (k - 1));
}

// The widgets of a build-up step beyond its window; false for a word that is no step.
bool BuildStep(u32 step) {
  switch (step) {
    case kBuildTitleStrip:
      if (G1()->visited == 0) CreateAltWindow(G1()->title_strip);
      MenuUnk4685C4 = 21;
      MenuFrameReport = 1;
      return true;
    case kBuildPreviewFrame:
      CreateBorderedWindow(G1()->windows + 13);
      CreateAltWindow(G1()->preview);
      return true;
    case kBuildSelector: CreateMenuSelector(G1()->selector); return true;
    case kBuildPicture:
      CreateWindows(14, 3);
      CreateLabels(7, 3);
      CreatePictureArrows(G1()->arrows, G1()->cursors);
      return true;
    case kBuildRow4Values:
      CreateWindows(17, 3);
      CreateLabels(10, 3);
      return true;
    case kBuildPanelHeads:
      CreateWindows(10, 1);
      CreateLabels(13, 2);
      return true;
    case kBuildPanelTexts:
      CreateWindows(11, 1);
      CreateMenuSjisTextBox(G1()->left_text);
      CreateMenuSjisTextBox(G1()->right_text);
      return true;
    case kBuildPanelNumbers:
      CreateWindows(12, 1);
      CreateLabels(15, 2);
      CreateMenuNumber(G1()->numbers + 0);
      CreateMenuNumber(G1()->numbers + 1);
      return true;
    case kBuildNothing: return true;
    default: return false;
  }
}

// Rows 0 and 1 keep the settings for the next visit; row 0 also hands them to the match, with a
// drawn picture when row 3 asks for one.
void ConfirmSettings(i32 row) {
  MenuInputPhase = kMenuInputOff;
  MenuLeaveRequest = 1;
  PlaySoundEffect(kMenuConfirmSound, 127);
  RequestWindowsClose(15, 34, 1);
  RequestWindowsClose(66, 66, 1);
  MenuLinkUnk468634 = u16(G1()->picture);
  MenuLinkBattleTime = u8(MenuCursorTable[2]);
  MenuLinkUnk468639 = u8(MenuCursorTable[1]);
  if (row == kToScreenG2Row) return;
  MenuInputLock = 1;
  RequestWindowsClose(4, 4, 1);
  MenuFrameReport = 1;
  Assemblies[0]->unk70 = MenuLinkUnk468639;
  MenuUnk4685C4 = 0;
  StoreVersusBattleTime(MenuLinkBattleTime);
  if (MenuLinkUnk468639 == 1) {
    RandomSeed(u32(MenuFrameCounter.Load()));
    const i32 n = Rem(RandomNext(), kScreenG1Pictures);
    MenuLinkUnk468634 = u16(n);
    Assemblies[0]->unk22 = i16(kFirstPictureMission + n);
  } else {
    Assemblies[0]->unk22 = i16(kFirstPictureMission + i16(MenuLinkUnk468634.Load()));
  }
}

void AskToLeaveTheLink() {
  PlaySoundEffect(kMenuWarningSound, 127);
  const Ptr<char> text = (MenuTexts3302 + (FindTable3302Record(13) + 4))->text.As<char>();
  Local<F32> x;
  CenteredTextX(text, x);
  MenuDialogRoutine = Fn<void()>(MenuScreenG1DialogCallback.pc);
  Local<LongChoiceDialogArgs> block;
  PlaceDialogWindow(block, {100.0f, 158.0f, 540.0f, 246.0f});
  block->text_x = *x;
  block->text_y = 198.0f;
  block->first_choice_left = 200.0f;
  block->first_choice_top = 246.0f;
  block->second_choice_left = 358.0f;
  block->second_choice_top = 246.0f;
  block->choice_height = 104.0f;
  block->style_word = 3;
  block->unk48 = 100;
  block->texts[0] = text;
  block->texts[1] = nullptr;
  block->texts[2] = nullptr;
  block->input_phase = u8(MenuInputPhase.Load());
  block->orange = 0;
  OpenLongChoiceDialog(block);
}

// Rows 0, 1 and 5 take the confirm button; row 0 only once the machine in use passes its check.
void Confirm() {
  if (MenuCursorTable[0] == kConfirmRow) {
    const i32 notice = FindTable3302Record(6);
    const i32 in_use = PlayerData[0]->class_file_row;
    if (Table3302PanelA(PlayerData[0]->class_file_rows[in_use].As<i32>(),
                        PlayerData[0]->class_text_pointers.As<Ptr<PartRecord>>(), notice, u32(-1),
                        124.0f, 516.0f) == -1) {
      return;
    }
  }
  const i32 row = MenuCursorTable[0];
  if (u32(row) < 2) return ConfirmSettings(row);
  if (row != kLeaveLinkRow || MenuDialogOpen != 0) return;
  AskToLeaveTheLink();
}

i32 Wrap(i32 value, i32 count) { return value < 0 ? count - 1 : (value >= count ? 0 : value); }

void StepValue(i32 word, u64 in) {
  if ((in & kMenuRight) != 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[word] = MenuCursorTable[word] + 1;
    if (MenuCursorTable[word] >= 3) MenuCursorTable[word] = 0;
  } else if ((in & kMenuLeft) != 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[word] = MenuCursorTable[word] - 1;
    if (MenuCursorTable[word] < 0) MenuCursorTable[word] = 2;
  }
}

bool HeldAlone(u16 held) { return held == kMenuRight || held == kMenuLeft; }

// Up and down move over the rows; right and left change the picture of row 2 (only while row 3
// leaves it to the player) and the values of rows 3 and 4. Nothing moves while a dialog is open.
void TakeDirections() {
  if ((MenuInputBlock[0]->all & kMenuUp) != 0 && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = Wrap(MenuCursorTable[0] - 1, kRows);
    return;
  }
  if ((MenuInputBlock[0]->all & kMenuDown) != 0 && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = Wrap(MenuCursorTable[0] + 1, kRows);
    return;
  }
  if (MenuCursorTable[0] == kPictureRow && MenuCursorTable[1] == 0 && MenuDialogOpen == 0 &&
      (HeldAlone(MenuInputBlock[0]->held) || HeldAlone(MenuInputBlock[1]->held))) {
    const u64 in = MenuInputBlock[0]->all;
    if ((in & kMenuRight) != 0) {
      PlaySoundEffect(kMenuCursorSound, 127);
      G1()->picture = Wrap(G1()->picture + 1, kScreenG1Pictures);
      StepMenuSelector(1);
    } else if ((in & kMenuLeft) != 0 || (MenuInputBlock[1]->all & kMenuLeft) != 0) {
      PlaySoundEffect(kMenuCursorSound, 127);
      G1()->picture = Wrap(G1()->picture - 1, kScreenG1Pictures);
      StepMenuSelector(-1);
    }
    UploadPreview();  // Every frame in which a direction is held.
    EnableMenuCursorInput(kLeftCursor);
    EnableMenuCursorInput(kRightCursor);
    return;
  }
  if (MenuCursorTable[0] == kRow3 && MenuDialogOpen == 0 && HeldAlone(MenuInputBlock[0]->held)) {
    StepValue(1, MenuInputBlock[0]->all);
    ShowPictureArrows(MenuCursorTable[1] == 0);
    return;
  }
  if (MenuCursorTable[0] == kRow4 && MenuDialogOpen == 0 && HeldAlone(MenuInputBlock[0]->held)) {
    StepValue(2, MenuInputBlock[0]->all);
  }
}

void TakeInput() {
  if ((MenuInputBlock[0]->all & (kMenuRight | kMenuLeft)) != 0) {
    DisableMenuCursorInput(kLeftCursor);
    DisableMenuCursorInput(kRightCursor);
  }
  if ((MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) != 0 && MenuDialogOpen == 0) {
    const i32 row = MenuCursorTable[0];
    if (u32(row) < 2 || row == kLeaveLinkRow) return Confirm();
  }
  TakeDirections();
}

// The values of rows 3 and 4 come in a list of their own while the cursor is on the row.
void ShowSubLists() {
  G1()->on_row3 = MenuCursorTable[0] == kRow3 ? 1 : 0;
  G1()->on_row4 = MenuCursorTable[0] == kRow4 ? 1 : 0;
  const u16 row3 = G1()->row_flags;
  if (row3 == 1) {
    FillSettingList(G1()->row3_list, 192.0f, kRow3List, 1);
    OpenSettingList(G1()->row3_list, kRow3List);
  } else if (row3 == 0x100) {
    CloseMenuList(kRow3List);
  }
  const u64 row4 = G1()->all_row_flags & 0xFFFF0000;
  if (row4 == 0x10000) {
    FillSettingList(G1()->row4_list, 228.0f, kRow4List, 2);
    OpenSettingList(G1()->row4_list, kRow4List);
  } else if (row4 == 0x1000000) {
    CloseMenuList(kRow4List);
  }
}

void LeaveTheLink() {
  MenuInputLock = 1;
  CommFlushPending();
  CommClockStop();
  CommClose(0);
  MenuUnk4685C4 = 0;
  MenuFrameReport = 3;
  MenuResult = kLinkLeft;
}

// Twenty frames after a confirmation: row 1 hands over to screen G2 at the end of the frame, row 5
// (the question answered 0) shuts the link down.
void CountDownToLeave() {
  if (MenuLeaveRequest != 1) return;
  G1()->leave_frames += 1;
  if (G1()->leave_frames != kLeaveFrames) return;
  MenuLeaveRequest = 0;
  MenuScreenStates->unk14 = MenuCursorTable[0];
  G1()->leaving = 1;
  const i32 late = FindFreeDeferredCall();
  const i32 row = MenuScreenStates->unk14;
  if (row == kToScreenG2Row) {
    MenuUnk4685C4 = 1;
    QueueLateCallAt(late, MenuScreenG2Entry.pc, 0, 0);
    MenuFrameReport = 1;
    ScreenG2RebuildPending = 0;
    LayoutWorkAreaSlot14();
  } else if (row == kLeaveLinkRow) {
    LeaveTheLink();
  }
}

}  // namespace

// Nothing runs until the pictures are loaded.
void MenuScreenG1Task::Body(i32 index) {
  if (DiscLoader->finished_entry == 0) return;
  UploadPreviewOnce();
  for (i32 k = 0; k < 10; ++k) {
    if (G1()->frames != u32(5 + 3 * k)) continue;
    CreateMenuWindow(G1()->windows + k);
    const u32 step = G1BuildCaseTable[k];
    if (!BuildStep(step)) return Self.JumpTo(step, index);
    if (u32(k - 1) < 6) CreateMenuLabel(G1()->labels + (k - 1));
  }
  if (G1()->frames == kInputFrame) {
    MenuInputPhase = kMenuInputOpen;
    CreateMenuList(G1()->list);
  }
  if (MenuInputPhase == kMenuInputOpen) TakeInput();
  ShowSubLists();
  CountDownToLeave();
  G1()->was_on_row3 = G1()->on_row3;
  G1()->was_on_row4 = G1()->on_row4;
  if (G1()->frames <= kLastFrame - 1) G1()->frames += 1;
}

// The question's dialog calls this when it closes; only the answer 0 leaves.
void MenuScreenG1DialogCallback::Body() {
  if (DialogChoiceResult != 0) return;
  MenuResult = kLinkLeft;
  MenuInputPhase = kMenuInputOff;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuLeaveRequest = 1;
  MenuInputLock = 1;
  RequestWindowsClose(4, 4, 1);
  RequestWindowsClose(15, 34, 1);
  RequestWindowsClose(66, 66, 1);
}

}  // namespace lifted
