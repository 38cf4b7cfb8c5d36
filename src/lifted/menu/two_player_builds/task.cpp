// Screen I's frame: the players' data loaded one class a frame, the model and the vignette of a
// first visit, the widgets built one group every third frame, the four options' input with the
// leave question, and twenty frames after a choice the hand-over to the next screen.
#include "lifted/hud/loading_screens/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/row_list/routines.h"
#include "lifted/menu/shared_dialogs/choice_layout.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/two_player_builds/players.h"
#include "lifted/menu/two_player_builds/records.h"
#include "lifted/menu/two_player_builds/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kVisitsByte = 4;  // Of MenuScreenStates->unk09: 1 on the first visit.
constexpr u8 kFirstVisit = 1;
constexpr i32 kLoadedStep = 14;  // MenuScreenStep once every class is in.
constexpr i32 kTextClass = 4;    // The text records that the end of the loading builds.

constexpr i32 kGroups = 8;
constexpr i32 kFirstGroupFrame = 5;
constexpr i32 kListFrame = 35;
constexpr u32 kFrameLimit = 99999;
constexpr i32 kClosing = 1;  // MenuLeaveRequest: the screen closes to go on.
constexpr i32 kCloseFrames = 20;

// a new press

constexpr i32 kChoices = 4;
constexpr i32 kToScreenJ = 0, kPlayer1Build = 1, kPlayer2Build = 2, kLeave = 3;

constexpr i32 kCheckKey = 7;  // Of table 3302: the machine check's texts, player 2's five on.
constexpr i32 kPlayer2CheckTexts = 5;
constexpr i32 kLeaveKey = 13;  // The leave question.
constexpr u8 kBorderedQuestion = 3;

constexpr i32 kCloseWindow = 1;
constexpr i32 kLoudest = 127;

constexpr i32 kScreenJLayout = 7, kBuildLayout = 1;  // MenuUnk4685C4
constexpr i32 kScreenLayoutOnStart = 21;
constexpr i8 kSecondPlayerPad = 2;  // MenuSecondPadMode

constexpr i32 kEarlyBlocks = 4;  // Block rows 7 to 10.
constexpr i32 kFirstEarlyBlock = 7;
constexpr i32 kLateBlocks = 6;  // Block rows 0 to 5.
constexpr u32 kBlockBytes = 0x8000;
constexpr u32 kImageBytes = 0x18000;
constexpr i32 kPartLimit = 33;  // Of the row's classes 10 and 11.

Ptr<MenuScreenIWork> Work() { return MenuScreenIWorkPointer; }

// ---- Loading

void LoadWithPicture() {
  DrawMenuLoadingScreen();
  LoadCatalogueStep(1, 0);
  if (MenuScreenStep != kLoadedStep) return;
  MenuTextClassIndex = kTextClass;
  LoadMenuTextRecords(1);
}

// With the second player's build chosen the first player's slot is loaded, else the second's.
void LoadWithoutPicture() { LoadCatalogueStep(MenuCursorTable[0] != kPlayer2Build ? 1 : 0, 0); }

// ---- Widgets

void CreateGroup(i32 g) {
  CreateMenuWindow(Work()->windows + g);
  if (g >= 1 && g <= kChoices) CreateMenuLabel(Work()->labels + (g - 1));
  switch (g) {
    case 0:
      if (Work()->visit_count == 0) {
        CreateAltWindow(Work()->corner_windows);
        CreateAltWindow(Work()->corner_windows + 1);
      }
      MenuUnk4685C4 = kScreenLayoutOnStart;
      MenuFrameReport = 1;
      break;
    case 5:
      CreateMenuWindow(Work()->windows + 8);
      CreateMenuLabel(Work()->labels + 4);
      CreateMenuLabel(Work()->labels + 5);
      break;
    case 6:
      CreateMenuWindow(Work()->windows + 9);
      CreateMenuSjisTextBox(Work()->text_boxes);
      CreateMenuSjisTextBox(Work()->text_boxes + 1);
      break;
    case 7:
      CreateMenuWindow(Work()->windows + 10);
      for (i32 j = 6; j < 10; ++j) CreateMenuLabel(Work()->labels + j);
      for (i32 n = 0; n < 4; ++n) CreateMenuNumber(Work()->numbers + n);
      break;
    default: break;
  }
}

// The top strip first, the options down the screen, then the two panels; the list and the input
// last.
void CreateWidgets() {
  for (i32 g = 0; g < kGroups; ++g) {
    LoopHead();
    if (Work()->frame_counter == kFirstGroupFrame + 3 * g) CreateGroup(g);
  }
  if (Work()->frame_counter != kListFrame) return;
  MenuInputPhase = kMenuInputOpen;
  CreateMenuList(Work()->list);
}

// ---- Input

// Whether a player's machine in use passes the check; a refusal shows its own notice.
bool MachinePasses(i32 p, i32 text) {
  const Ptr<PlayerDataRecord> player = PlayerData[p];
  const PartChoices assembly = player->class_file_rows[player->class_file_row];
  const PartRecords parts = player->class_text_pointers.As<Ptr<PartRecord>>();
  const u32 exemption = u32(i32(PlayerProfiles[p]->unk004_low.Load()));
  return Table3302PanelB(assembly, parts, text, exemption, 100.0f, 540.0f) != -1;
}

bool BothMachinesPass() {
  if (!MachinePasses(0, FindTable3302Record(kCheckKey))) return false;
  return MachinePasses(1, FindTable3302Record(kCheckKey) + kPlayer2CheckTexts);
}

void AskToLeave() {
  if (MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuWarningSound, kLoudest);
  const Ptr<char> text = MenuTexts3302[FindTable3302Record(kLeaveKey)]->text;
  Local<F32> x;
  CenteredTextX(text, x);
  constexpr ChoiceDialogPlaces kPlaces = {.outer = {100.0f, 158.0f, 540.0f, 246.0f},
                                          .inner = {108.0f, 166.0f, 532.0f, 238.0f},
                                          .title = {116.0f, 170.0f},
                                          .text_y = 198.0f,
                                          .choices = {188.0f, 246.0f, 370.0f, 246.0f}};
  Local<ChoiceDialogLayout> layout;
  FillChoiceDialogLayout(layout, kPlaces, *x, ScreenILeaveTitle.As<void>(), text);
  layout->unk44 = kBorderedQuestion;  // A question of two answers.
  OpenBorderedChoiceDialog(layout.As<ChoiceDialogArgs>());
  MenuDialogRoutine = Fn<void()>(MenuScreenIDialogCallback.pc);
}

void StartClosing() {
  RequestWindowsClose(15, 24, kCloseWindow);
  PlaySoundEffect(kMenuConfirmSound, kLoudest);
}

// Only the first pad takes the first player's build and only the second the second's; the
// screen J choice needs both machines to pass their check.
void Confirm(bool first_pad, i32 choice) {
  if (first_pad && choice == kPlayer2Build) return;
  if ((MenuInputBlock[1]->all & MenuNewPress(kMenuCross)) != 0 && choice == kPlayer1Build) return;
  if (choice == kToScreenJ && !BothMachinesPass()) return;
  const i32 confirmed = MenuCursorTable[0];
  switch (confirmed) {
    case kToScreenJ:
      MenuInputPhase = kMenuInputOff;
      MenuLeaveRequest = kClosing;
      StartClosing();
      break;
    case kLeave: AskToLeave(); break;
    case kPlayer1Build:
    case kPlayer2Build: {
      MenuLeaveRequest = kClosing;
      MenuInputPhase = kMenuInputOff;
      StartClosing();
      if (confirmed == kPlayer1Build) {
        CloseScreenModelB();
      } else {
        FadeOutScreenModel();
      }
      break;
    }
    default: break;
  }
}

// Up wins over down; both wrap round the four options. An open dialog holds them.
void MoveCursor() {
  const bool up =
      (MenuInputBlock[0]->all & kMenuUp) != 0 || (MenuInputBlock[1]->all & kMenuUp) != 0;
  if (up && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, kLoudest);
    MenuCursorTable[0] = MenuCursorTable[0] - 1;
    if (MenuCursorTable[0] < 0) MenuCursorTable[0] = kChoices - 1;
    return;
  }
  const bool down =
      (MenuInputBlock[0]->all & kMenuDown) != 0 || (MenuInputBlock[1]->all & kMenuDown) != 0;
  if (!down || MenuDialogOpen != 0) return;
  PlaySoundEffect(kMenuCursorSound, kLoudest);
  MenuCursorTable[0] = MenuCursorTable[0] + 1;
  if (u32(MenuCursorTable[0].Load()) >= u32(kChoices)) MenuCursorTable[0] = 0;
}

// A frame with a confirm never moves the cursor, unless the choice is out of range.
void TakeInput() {
  const bool first_pad = (MenuInputBlock[0]->all & MenuNewPress(kMenuCross)) != 0;
  if ((first_pad || (MenuInputBlock[1]->all & MenuNewPress(kMenuCross)) != 0) &&
      MenuDialogOpen == 0) {
    const i32 choice = MenuCursorTable[0];
    if (u32(choice) < u32(kChoices)) {
      Confirm(first_pad, choice);
      return;
    }
  }
  MoveCursor();
}

// ---- The hand-over

// The menus that follow work on the chosen player's data.
void MakePlayerCurrent(i32 p) {
  PointAtPlayer(p);
  SetupPending = 0;
}

// Player 2's data move into the buffers that player 1's record points at, and player 2's record
// then points at them too.
void MovePlayer2IntoPlayer1sBuffers() {
  const Ptr<PlayerDataRecord> first = PlayerData[0];
  const Ptr<PlayerDataRecord> second = PlayerData[1];
  for (i32 k = 0; k < kMenuDataClasses; ++k) {
    LoopHead();
    for (i32 e = 0; e < ClassBuffersOf(k); ++e) {
      MemoryCopy(first->class_buffers[k][e], second->class_buffers[k][e], ClassBufferBytes[k]);
      first->class_buffers_filled[k][e] = second->class_buffers_filled[k][e];
      second->class_buffers[k][e] = first->class_buffers[k][e];
    }
  }
  for (i32 j = 0; j < kEarlyBlocks; ++j) {
    LoopHead();
    const i32 row = kFirstEarlyBlock + j;
    CopyInPasses(first->block_rows[row]->buffer, second->block_rows[row]->buffer, kBlockBytes);
    second->block_rows[row]->buffer = first->block_rows[row]->buffer;
  }
  for (i32 row = 0; row < kLateBlocks; ++row) {
    LoopHead();
    CopyInPasses(first->block_rows[row]->buffer, second->block_rows[row]->buffer, kBlockBytes);
    second->block_rows[row]->buffer = first->block_rows[row]->buffer;
  }
  const Ptr<u8> image = first->class11_image_buffer;
  const Ptr<u8> source = second->class11_image_copy;
  first->class11_image_copy = image;
  CopyInPasses(image, source, kImageBytes);
  second->class11_image_copy = first->class11_image_copy;
  const Ptr<i32> row = second->class_file_rows[second->class_file_row];
  if (row[10] > kPartLimit || row[11] > kPartLimit) return;
  second->unk8B60 = 0;
  second->unk8C00 = 0;
}

void HandOver() {
  MenuLeaveRequest = 0;
  MenuScreenStates->unk14 = MenuCursorTable[0];
  Work()->close_request = 1;
  const i32 e = FindFreeDeferredCall();
  switch (MenuScreenStates->unk14) {
    case kPlayer1Build:
      MenuUnk4685C4 = kBuildLayout;
      MenuSecondPadMode = 0;
      QueueDeferredCallAt(e, F_002390E8.pc, 0);
      MenuFrameReport = 1;
      MakePlayerCurrent(0);
      LayoutWorkAreaSlot17B();
      break;
    case kToScreenJ:
      MenuFrameReport = 1;
      MenuUnk4685C4 = kScreenJLayout;
      BeginScreenTask(0);
      BeginScreenTaskB(0);
      QueueDeferredCallAt(e, ScreenJListStart.pc, 0);
      LayoutWorkAreaSlot18();
      break;
    case kPlayer2Build: {
      const i32 model_slot = PlayerData[0]->model_slot;
      MenuSecondPadMode = kSecondPlayerPad;
      QueueDeferredCallAt(e, F_002390E8.pc, 0);
      MenuTextureBankSelect = 1;
      PlayerData[1]->model_slot = model_slot;
      MenuFrameReport = 1;
      MenuUnk4685C4 = kBuildLayout;
      MakePlayerCurrent(1);
      LayoutWorkAreaSlot17B();
      RemoveScreenModelB();
      FadeInScreenModel(128.0f);
      SetScreenModelPartSource(1);
      MovePlayer2IntoPlayer1sBuffers();
      break;
    }
    default: break;  // The screen ends without a next one.
  }
}

// Twenty frames after a choice, counting the confirm's own.
void CountDownToHandOver() {
  if (MenuLeaveRequest != kClosing) return;
  const i32 closed = Work()->close_counter + 1;
  Work()->close_counter = closed;
  if (closed == kCloseFrames) HandOver();
}

}  // namespace

// A frame while the data load does nothing else; the frame counter starts once they are in.
void MenuScreenITask::Body(i32) {
  const i32 frame = Work()->frame_counter;
  const i8 step = MenuScreenStep;
  if (frame == 0 && MenuScreenStates->unk09[kVisitsByte] == kFirstVisit) {
    if (step < kLoadedStep) {
      LoadWithPicture();
      return;
    }
    QueueMenuModel();
    CreateBackdropVignette(1);
  } else {
    LoopHead();
    if (step < kLoadedStep) {
      LoadWithoutPicture();
      return;
    }
  }
  CreateWidgets();
  if (MenuInputPhase == kMenuInputOpen) TakeInput();
  CountDownToHandOver();
  const i32 counted = Work()->frame_counter;
  if (u32(counted) <= kFrameLimit) Work()->frame_counter = counted + 1;
}

}  // namespace lifted
