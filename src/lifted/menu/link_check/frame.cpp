// Screen L's frame: one message from the other console taken and judged, the link watched, this
// screen's own message or a keep-alive sent, a received message shown; the widgets built one item
// every three frames; the rows' input and the values of rows 5 to 8 with their lists; and the
// twenty frames of the leave.
#include <optional>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kSilentFrames = 18000;
inline constexpr i32 kKeepAliveFrames = 60;
inline constexpr u32 kFirstShowFrame = 36;
inline constexpr u32 kInputFrame = 35;  // the last item's; the rows' list follows
inline constexpr u32 kFrameLimit = 100000;
inline constexpr i32 kLeaveFrames = 20;

// a new press

inline constexpr i32 kPictureTexture = 0x3840;
inline constexpr i32 kPicturePalette = 0x3D20;

// Option words and the rows whose values they hold.
inline constexpr i32 kRow6Choice = 1, kRow7Choice = 2, kPicture = 3, kRow8Choice = 4;
inline constexpr i32 kPictureRow = 5;

inline constexpr i32 kLeftArrow = 80, kRightArrow = 81;
inline constexpr i32 kLeftCursor = 415, kRightCursor = 416;

// Where the build items go on after their window.
inline constexpr u32 kItemTitleStrip = 0x24213C;
inline constexpr u32 kItemPanel = 0x242160;
inline constexpr u32 kItemPictures = 0x242180;
inline constexpr u32 kItemRow6Choices = 0x242194;
inline constexpr u32 kItemRow7Choices = 0x242254;
inline constexpr u32 kItemRow8Choices = 0x2422A4;
inline constexpr u32 kItemRowTexts = 0x2422DC;
inline constexpr u32 kItemLabelOnly = 0x2422E8;

// Where each row's confirm goes on.
inline constexpr u32 kConfirmAsk0 = 0x242410;
inline constexpr u32 kConfirmAsk2 = 0x242420;
inline constexpr u32 kConfirmAsk4 = 0x24242C;
inline constexpr u32 kConfirmAsk6 = 0x242438;
inline constexpr u32 kConfirmSend10 = 0x24247C;
inline constexpr u32 kConfirmPicture = 0x24248C;
inline constexpr u32 kConfirmRow6 = 0x2424A8;
inline constexpr u32 kConfirmRow7 = 0x2424C4;
inline constexpr u32 kConfirmRow8 = 0x2424E0;

// What leaves the routine through a table word that is no case of it: the tail call's result.
using LeftAt = std::optional<i32>;

Ptr<ScreenLWork> Work() { return ScreenLWorkPointer; }

// ---- Link messages

// While this screen's question is up only answers are taken: 1, 3, 5, 7 and 9, and on the
// second node 0, 2, 4 and 6 too.
bool AnswersTheQuestion(i32 code) {
  if (VersusNodeNumber == 1) {
    for (const i32 c : {0, 2, 4, 6}) {
      if (code == c) return true;
    }
  }
  for (const i32 c : {1, 3, 5, 7, 9}) {
    if (code == c) return true;
  }
  return false;
}

// The phase that a dialog's answer chose ends when the other console ends it.
void EndPhase() {
  switch (Work()->phase) {
    case 1:
      MenuInputPhase = kMenuInputOpen;
      EndScreenLApplySettings11();
      break;
    case 2:
      MenuInputPhase = kMenuInputOpen;
      EndScreenLApplySettings12();
      break;
    case 3:
      MenuInputPhase = kMenuInputOpen;
      EndScreenLCode13();
      break;
    case 4:
      MenuInputPhase = kMenuInputOpen;
      EndScreenLCloseLink();
      break;
    default: break;
  }
}

// A frame without an accepted message; the 18000th with the link still well counts it silent.
void CountIdleFrame() {
  const Ptr<ScreenLWork> work = Work();
  work->idle_frames = work->idle_frames + 1;
  if (Work()->idle_frames != kSilentFrames || Work()->link_status != kLinkWell) return;
  if (Work()->shown->code != kNoMessage) CloseChoiceDialogAt1FE168();
  Work()->link_status = kLinkSilent;
  MenuDialogRoutine = nullptr;
}

void TakeMessage(Ptr<LinkMessage> received) {
  const i32 code = received->code;
  if (code == kNoMessage || Work()->ending != kRunning) {
    CountIdleFrame();
    return;
  }
  if (code == kEndMessage ||
      (Work()->shown->code == kConfirmMessage && !AnswersTheQuestion(code))) {
    EndPhase();
    return;
  }
  // An accepted message gives up this screen's own, unsent, and replaces one not yet shown.
  const Ptr<ScreenLWork> work = Work();
  if (work->outgoing->code != kNoMessage) {
    work->outgoing->argument = kNoMessage;
    work->outgoing->code = kNoMessage;
  }
  work->idle_frames = 0;
  work->pending->code = received->code;
  work->pending->argument = received->argument;
}

void Receive(Ptr<LinkMessage> buffer) {
  buffer->code = 0;
  buffer->argument = 0;
  const i32 got = NetReceiveBytes(buffer, 8);
  if (got == 8) {
    TakeMessage(buffer);
  } else if (got >= 0) {
    CountIdleFrame();
  } else if (Work()->link_status != kLinkWell) {
    CountIdleFrame();
  } else {
    if (Work()->shown->code != kNoMessage) CloseChoiceDialogAt1FE168();
    Work()->link_status = kLinkBroken;
    MenuDialogRoutine = nullptr;
  }
}

// A lost link is told once no dialog holds the input, and ends the screen.
void ReportLostLink(Ptr<LinkMessage> report) {
  const u8 status = Work()->link_status;
  if (status != kLinkBroken && status != kLinkSilent) return;
  if (MenuDialogOpen != 0) return;
  report->code = status == kLinkBroken ? kBrokenLinkMessage : kSilentLinkMessage;
  report->argument = -1;
  Work()->ending = kEndingLinkLost;
  MenuResult = 13;
  OpenScreenLMessageDialog(report);
  Work()->link_status = kLinkLossShown;
}

void Send(Ptr<LinkMessage> buffer) {
  if (Work()->ending != kRunning) return;
  if (Work()->outgoing->code == kEndMessage) Work()->ending = kEnding;
  if (Work()->outgoing->code != kNoMessage) {
    Work()->idle_frames = 0;
    NetSendBytes(Work()->outgoing, 8);
    LinkKeepAliveCounter = 0;
    return;
  }
  LinkKeepAliveCounter = LinkKeepAliveCounter + 1;
  if (LinkKeepAliveCounter < kKeepAliveFrames) return;
  buffer->code = 0;
  buffer->argument = 0;
  buffer->code = kNoMessage;
  NetSendBytes(buffer, 8);
  LinkKeepAliveCounter = 0;
}

// A message waiting asks the dialog that is up to close; once the screen is built and no dialog
// holds the input, it is shown.
void ClearAndShow() {
  Work()->outgoing->code = kNoMessage;
  Work()->outgoing->argument = kNoMessage;
  if (Work()->pending->code != kNoMessage) CloseChoiceDialogAt1FE168();
  if (Work()->frames < kFirstShowFrame || Work()->built == 0 || MenuDialogOpen != 0) return;
  if (Work()->pending->code == kNoMessage) {
    Work()->shown->argument = kNoMessage;
    Work()->shown->code = kNoMessage;
    return;
  }
  OpenScreenLMessageDialog(Work()->pending);
  if (Work()->pending->code == kResumeMessage) MenuInputPhase = kMenuInputOff;
  const Ptr<ScreenLWork> work = Work();
  work->shown->code = work->pending->code;
  work->shown->argument = work->pending->argument;
  work->pending->argument = kNoMessage;
  work->pending->code = kNoMessage;
}

// ---- The staged build

void CloseRow5Widgets() {
  HideMenuSprite(kLeftArrow);
  HideMenuSprite(kRightArrow);
  CloseMenuCursor(kLeftCursor);
  CloseMenuCursor(kRightCursor);
}

void ReopenRow5Widgets() {
  ShowMenuSprite(kLeftArrow);
  ShowMenuSprite(kRightArrow);
  ReopenMenuCursor(kLeftCursor);
  ReopenMenuCursor(kRightCursor);
}

// What an item creates after its window; a word that leads out of the routine leaves it there.
LeftAt BuildItemWidgets(i32 item) {
  const Ptr<ScreenLWork> work = Work();
  const u32 place = ScreenLItemTable[item];
  switch (place) {
    case kItemTitleStrip:
      CreateAltWindow(work->title_strip);
      MenuUnk4685C4 = 21;
      MenuFrameReport = 1;
      break;
    case kItemPanel:
      CreateBorderedWindow(Work()->windows + 11);
      CreateAltWindow(Work()->panel);
      break;
    case kItemPictures: CreateMenuSelector(work->pictures); break;
    case kItemRow6Choices:
      for (i32 k = 0; k < 3; ++k) CreateMenuWindow(Work()->windows + (12 + k));
      for (i32 k = 0; k < 3; ++k) CreateMenuLabel(Work()->labels + (9 + k));
      CreateMenuSprite(Work()->arrows + 0);
      CreateMenuSprite(Work()->arrows + 1);
      CreateMenuCursor(Work()->cursors + 0);
      CreateMenuCursor(Work()->cursors + 1);
      // The picture's widgets go at once while row 6 keeps a choice other than the first.
      if (i8(MenuLinkUnk468639.Load()) != 0) CloseRow5Widgets();
      DisableMenuCursorInput(kLeftCursor);
      DisableMenuCursorInput(kRightCursor);
      break;
    case kItemRow7Choices:
      for (i32 k = 0; k < 3; ++k) CreateMenuWindow(Work()->windows + (15 + k));
      for (i32 k = 0; k < 3; ++k) CreateMenuLabel(Work()->labels + (12 + k));
      break;
    case kItemRow8Choices:
      for (i32 k = 0; k < 2; ++k) CreateMenuWindow(Work()->windows + (18 + k));
      for (i32 k = 0; k < 2; ++k) CreateMenuLabel(Work()->labels + (15 + k));
      break;
    case kItemRowTexts: CreateMenuValueText(work->row_texts); break;
    case kItemLabelOnly: break;
    default: return MenuScreenLUpdate.JumpTo(place, static_cast<i32>(place));
  }
  return std::nullopt;
}

// Item i is due on frame 3i + 5: its window, its own widgets, and for items 1 to 9 the name of row
// i - 1. The last one marks the build done before its window.
LeftAt BuildDueItem() {
  for (i32 item = 0; item < kScreenLItems; ++item) {
    LoopHead();
    if (Work()->frames != u32(3 * item + 5)) continue;
    if (item == kScreenLItems - 1) Work()->built = 1;
    CreateMenuWindow(Work()->windows + item);
    if (const LeftAt left = BuildItemWidgets(item)) return left;
    if (u32(item - 1) < 9u) CreateMenuLabel(Work()->labels + (item - 1));
  }
  return std::nullopt;
}

// ---- The rows' input

// A confirmed row's message goes out at the next frame's start; four rows put the question up
// here too, and the input stays shut until its dialog has closed.
void AskTheQuestion(Ptr<LinkMessage> question) {
  OpenScreenLMessageDialog(question);
  const Ptr<ScreenLWork> work = Work();
  work->shown->code = question->code;
  work->pending->argument = kNoMessage;
  work->shown->argument = question->argument;
  work->pending->code = kNoMessage;
  MenuInputPhase = kMenuInputOff;
}

LeftAt ConfirmRow(Ptr<LinkMessage> question, i32 task) {
  Work()->idle_frames = 0;
  question->code = kConfirmMessage;
  question->argument = 0;
  PlaySoundEffect(kMenuConfirmSound, 127);
  const i32 row = MenuCursorTable[0];
  if (u32(row) >= u32(kScreenLRows)) return std::nullopt;
  const u32 place = ScreenLRowTable[row];
  const Ptr<LinkMessage> outgoing = Work()->outgoing;
  switch (place) {
    case kConfirmAsk0:
      outgoing->code = 0;
      AskTheQuestion(question);
      break;
    case kConfirmAsk2:
      outgoing->code = 2;
      AskTheQuestion(question);
      break;
    case kConfirmAsk4:
      outgoing->code = 4;
      AskTheQuestion(question);
      break;
    case kConfirmAsk6:
      outgoing->code = 6;
      AskTheQuestion(question);
      break;
    case kConfirmSend10: outgoing->code = 10; break;
    case kConfirmPicture:
      outgoing->code = 11;
      outgoing->argument = MenuCursorTable[kPicture];
      break;
    case kConfirmRow6:
      outgoing->code = 12;
      outgoing->argument = MenuCursorTable[kRow6Choice];
      break;
    case kConfirmRow7:
      outgoing->code = 13;
      outgoing->argument = MenuCursorTable[kRow7Choice];
      break;
    case kConfirmRow8: outgoing->code = MenuCursorTable[kRow8Choice] == 0 ? 14 : 15; break;
    default: return MenuScreenLUpdate.JumpTo(place, task);
  }
  return std::nullopt;
}

// A step of a row's value with Right or Left triggered: +1, -1, or 0 between two repeats. Both
// wrap; the compares are signed, so a value outside the row's range comes back into it.
i32 StepValue(i32 word, i32 values) {
  const u16 triggered = MenuInputBlock[0]->repeat;
  if (triggered & kMenuRight) {
    PlaySoundEffect(kMenuCursorSound, 127);
    const i32 v = MenuCursorTable[word] + 1;
    MenuCursorTable[word] = v < values ? v : 0;
    return 1;
  }
  if (triggered & kMenuLeft) {
    PlaySoundEffect(kMenuCursorSound, 127);
    const i32 v = MenuCursorTable[word] - 1;
    MenuCursorTable[word] = v >= 0 ? v : values - 1;
    return -1;
  }
  return 0;
}

// Right or Left held alone, and no dialog holding the input.
bool SteersTheRow() {
  if (MenuDialogOpen != 0) return false;
  const u16 held = MenuInputBlock[0]->held;
  return held == kMenuRight || held == kMenuLeft;
}

// Row 5 chooses the picture, shown while row 6 keeps its first choice; its arrows flash for the
// press in the frames this runs.
void SteerPicture() {
  if (MenuCursorTable[kRow6Choice] != 0 || !SteersTheRow()) return;
  const i32 step = StepValue(kPicture, 21);
  if (step != 0) {
    StepMenuSelector(step);
    Work()->idle_frames = 0;
  }
  Work()->picture_image = PackEntryAddress(ScreenKLPictures, MenuCursorTable[kPicture]);
  UploadMenuTextureB(Work()->picture_image, 0, 1, kPictureTexture, kPicturePalette);
  EnableMenuCursorInput(kLeftCursor);
  EnableMenuCursorInput(kRightCursor);
}

// Row 6's first choice shows the picture's widgets, the others hide them; asked again each frame.
void SteerRow6() {
  if (!SteersTheRow()) return;
  if (StepValue(kRow6Choice, 3) != 0) Work()->idle_frames = 0;
  if (MenuCursorTable[kRow6Choice] != 0) {
    CloseRow5Widgets();
  } else {
    ReopenRow5Widgets();
  }
}

// Rows 7 and 8: three and two choices. True where a step was made.
bool SteerChoice(i32 word, i32 values) { return SteersTheRow() && StepValue(word, values) != 0; }

// The input opens with the rows' list on frame 35 and while no dialog has shut it. Per frame at
// most one of the leave, a confirm, a move up or down, or a row's value step happens; `moved` says
// whether a move or a step of rows 7 and 8 starts the idle count again.
LeftAt RowInput(Ptr<LinkMessage> question, i32 task, bool& moved) {
  moved = false;
  if (MenuInputPhase != kMenuInputOpen) return std::nullopt;
  const u64 input = MenuInputBlock[0]->all;
  if (input & (kMenuRight | kMenuLeft)) {
    DisableMenuCursorInput(kLeftCursor);
    DisableMenuCursorInput(kRightCursor);
  }
  if (Work()->ending == kEnding) {
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = 1;
    RequestWindowsClose(66, 66, 1);
    return std::nullopt;
  }
  if ((input & MenuNewPress(kMenuCross)) && MenuDialogOpen == 0) return ConfirmRow(question, task);
  if ((input & kMenuUp) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = MenuCursorTable[0] - 1;
    if (MenuCursorTable[0] < 0) MenuCursorTable[0] = kScreenLRows - 1;
    moved = true;
    return std::nullopt;
  }
  if ((input & kMenuDown) && MenuDialogOpen == 0) {
    PlaySoundEffect(kMenuCursorSound, 127);
    MenuCursorTable[0] = MenuCursorTable[0] + 1;
    if (MenuCursorTable[0] >= kScreenLRows) MenuCursorTable[0] = 0;
    moved = true;
    return std::nullopt;
  }
  switch (MenuCursorTable[0]) {
    case kPictureRow: SteerPicture(); break;
    case 6: SteerRow6(); break;
    case 7: moved = SteerChoice(kRow7Choice, 3); break;
    case 8: moved = SteerChoice(kRow8Choice, 2); break;
    default: break;
  }
  return std::nullopt;
}

// ---- The choice lists of rows 6, 7 and 8

struct ChoiceList {
  F32 top, bottom;
  i32 entries, id;
  u8 word;
};
inline constexpr ChoiceList kChoiceLists[kScreenLChoiceLists] = {
    {276.0f, 308.0f, 3, 411, kRow6Choice},
    {312.0f, 344.0f, 3, 412, kRow7Choice},
    {348.0f, 380.0f, 2, 413, kRow8Choice},
};

void FillChoiceList(Ptr<MenuListParams> block, const ChoiceList& list) {
  block->left = 224.0f;
  block->top = list.top;
  block->right = 312.0f;
  block->bottom = list.bottom;
  block->step = 84.0f;
  block->first_gap = -1.0f;
  block->second_gap = -1.0f;
  block->count = list.entries;
  block->first_gap_index = -1;
  block->second_gap_index = -1;
  block->slot_request = list.id;
  block->group = list.word;
  block->layout = 0;
}

// Each of rows 6, 7 and 8 wants its list while the cursor is on it. A list that arrives while
// the old one is still closing takes its place at once.
void UpdateChoiceLists() {
  const i32 row = MenuCursorTable[0];
  for (i32 k = 0; k < kScreenLChoiceLists; ++k) {
    Work()->list_requests[k]->now = u8(row == 6 + k ? 1 : 0);
  }
  for (i32 k = 0; k < kScreenLChoiceLists; ++k) {
    LoopHead();
    const ChoiceList& list = kChoiceLists[k];
    const Ptr<ChoiceListRequest> request = Work()->list_requests + k;
    const u8 now = request->now, before = request->before;
    if (now == 1 && before == 0) {
      FillChoiceList(Work()->choice_lists + k, list);
      if (FindMenuList(list.id) > 0) DestroyMenuList(list.id);
      CreateMenuList(Work()->choice_lists + k);
    } else if (now == 0 && before == 1) {
      CloseMenuList(list.id);
    }
  }
}

// ---- The leave

// Twenty frames with the leave request: the menu's frame loop ends, window 4 closes, and the exit
// removes the tasks.
void CountLeaveFrames() {
  if (MenuLeaveRequest != 1) return;
  const i32 frames = Work()->leave_frames + 1;
  Work()->leave_frames = frames;
  if (frames != kLeaveFrames) return;
  MenuLeaveRequest = 0;
  Work()->left = 1;
  MenuInputLock = 1;
  RequestWindowsClose(4, 4, 1);
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
}

}  // namespace

i32 MenuScreenLUpdate::Body(i32 task) {
  Local<LinkMessage> buffer;
  Local<LinkMessage> report;
  Local<LinkMessage> question;
  Receive(buffer);
  ReportLostLink(report);
  Send(buffer);
  ClearAndShow();
  if (Work()->built == 0) {
    if (const LeftAt left = BuildDueItem()) return *left;
  }
  if (Work()->frames == kInputFrame) {
    MenuInputPhase = kMenuInputOpen;
    CreateMenuList(Work()->rows_list);
  }
  bool moved = false;
  if (const LeftAt left = RowInput(question, task, moved)) return *left;
  if (moved) Work()->idle_frames = 0;
  UpdateChoiceLists();
  CountLeaveFrames();
  for (i32 k = 0; k < kScreenLChoiceLists; ++k) {
    Work()->list_requests[k]->before = Work()->list_requests[k]->now;
  }
  const u32 frames = Work()->frames;
  if (frames <= kFrameLimit - 1) Work()->frames = frames + 1;
  return i32(Work()->frames.Load());
}

}  // namespace lifted
