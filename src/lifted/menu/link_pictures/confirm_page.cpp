// Screen K's preset notices, and its confirmation page: the link's settings beside their
// captions, the question whether to play with them, the time-out, and the hand-over to the match
// or back.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/link_pictures/records.h"
#include "lifted/menu/link_pictures/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/param_blocks.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kFirstPreset = 2;
inline constexpr i32 kPresets = 11;  // 2 to 12
inline constexpr i32 kNoLine = -1;

// One preset notice: its lines as records counted from the first of its key, its style (0 also
// closes by itself), the routine its closing runs, its window and where its lines stand.
struct Preset {
  u32 place;
  i32 key;
  i32 lines[3];
  i32 style;
  u32 closing;
  DialogWindow window;
  F32 text_x, text_y;
};

// Each preset on two lines.
// clang-format off
constexpr Preset kPresetCases[] = {
    {0x23F8D8, 14, {19, 20, 21}, 1, EmptyFunctionAt240060.pc,
     {100.0f, 148.0f, 540.0f, 300.0f}, 152.0f, 188.0f},
    {0x23F9EC, 14, {4, 23, 5}, 1, EmptyFunctionAt240090.pc,
     {124.0f, 148.0f, 516.0f, 300.0f}, 176.0f, 188.0f},
    {0x23FB00, 14, {6, kNoLine, kNoLine}, 0, RequestScreenKCommSetup.pc,
     {124.0f, 180.0f, 516.0f, 268.0f}, 164.0f, 220.0f},
    {0x23FC00, 14, {9, 10, kNoLine}, 1, EmptyFunctionAt240090.pc,
     {124.0f, 164.0f, 516.0f, 284.0f}, 152.0f, 204.0f},
    {0x23FD08, 15, {21, 9, 23}, 0, RequestScreenKExit.pc,
     {100.0f, 148.0f, 540.0f, 300.0f}, 146.0f, 188.0f},
    {0x23FE30, 14, {16, 17, 22}, 1, EmptyFunctionAt240090.pc,
     {100.0f, 148.0f, 540.0f, 300.0f}, 152.0f, 188.0f},
    {0x23FF44, 14, {18, kNoLine, kNoLine}, 1, EmptyFunctionAt240090.pc,
     {100.0f, 180.0f, 540.0f, 268.0f}, 116.0f, 220.0f},
};
// clang-format on

const Preset* FindPreset(u32 place) {
  for (const Preset& p : kPresetCases) {
    if (p.place == place) return &p;
  }
  return nullptr;
}

}  // namespace

// The notice of the preset through the game's table. A number outside 2 to 12, which no caller
// passes, opens nothing: the game opened a dialog from whatever its stack held there.
void OpenScreenKDialog::Body(i32 dialog) {
  if (u32(dialog - kFirstPreset) >= u32(kPresets)) return;
  const u32 place = ScreenKDialogTable[dialog - kFirstPreset];
  const Preset* const preset = FindPreset(place);
  if (!preset) return Self.JumpTo(place, static_cast<i32>(place));
  Local<LongChoiceDialogArgs> args;
  // The key-15 preset looks its key up once a line; every lookup answers the same.
  i32 first = 0;
  for (i32 k = 0; k < (preset->key == 15 ? 3 : 1); ++k) first = FindTable3302Record(preset->key);
  for (i32 k = 0; k < LongChoiceDialogArgs::kTexts; ++k) {
    if (preset->lines[k] == kNoLine) {
      args->texts[k] = nullptr;
    } else {
      args->texts[k] = (MenuTexts3302 + (first + preset->lines[k]))->text.As<char>();
    }
  }
  MenuDialogRoutine = Fn<void()>(preset->closing);
  PlaceDialogWindow(args, preset->window);
  args->text_x = preset->text_x;
  args->text_y = preset->text_y;
  args->first_choice_left = F32::FromBits(0);
  args->first_choice_top = F32::FromBits(0);
  args->second_choice_left = F32::FromBits(0);
  args->second_choice_top = F32::FromBits(0);
  args->style_word = preset->style;
  args->orange = 0;
  OpenLongChoiceDialog(args);
}

// The closing of the notice that asks for the link's set-up: screen K2 runs it once no dialog is
// up.
void RequestScreenKCommSetup::Body() { MenuScreenK2Work.Load()->setup_request = 1; }

// The closing of the notice that leaves: screen K2 goes back, as its cancel button does.
void RequestScreenKExit::Body() {
  MenuLeaveRequest = 5;
  MenuInputPhase = kMenuInputOff;
}

namespace {

Ptr<ScreenKConfirmRecord> Page() { return ScreenKConfirmWork; }

inline constexpr i32 kIdleFrames = 18000;
inline constexpr i32 kLeaveFrames = 20;
inline constexpr u32 kFrameLimit = 100000;
inline constexpr i32 kTimeOutDialog = 12;
inline constexpr i32 kChoiceWord = 3;
inline constexpr i32 kFirstPictureMission = 170;

// To the match, or back with the link checked.
inline constexpr i32 kPlay = 1, kBack = 5;

// a new press

void FillWindow(i32 k, F32 left, F32 top, F32 right, F32 bottom, i32 highlight, i32 slot) {
  const Ptr<MenuWindowParams> block = Page()->windows + k;
  FillWindowBlock(block, {left, top, right, bottom, kWindowTeal, F32::FromBits(0), F32::FromBits(0),
                          -1, highlight, slot, -1, 0});
}

inline constexpr i32 kTexts3300 = 512;

// The record `offset` places after a key's first, for a setting that may be the peer's. One that
// would lie outside the table shows the key's first record instead, where the game read a text
// from wherever the index led; so does a time the page cannot name.
i32 SettingText(i32 first, i32 offset) {
  const i32 n = first + offset;
  return n >= 0 && n < kTexts3300 ? n : first;
}

void FillLabel(i32 k, F32 x, F32 y, i32 text) {
  const Ptr<MenuLabelParams> label = Page()->labels + k;
  FillLabelBlock(label, {x, y, 10.0f, 40 + k, (MenuTexts3300 + text)->text.As<u8>(), 1});
}

}  // namespace

// With every task entry taken the page is not registered and nothing of it is set up, where the
// game stored its two tasks in front of both tables.
void BeginScreenKConfirmPage::Body(i32) {
  const i32 task = FindFreeScreenTask();
  if (!RegisterScreenTasks(task, ScreenKConfirmPageUpdate.pc, EndScreenKConfirmPage.pc)) return;
  const Ptr<ScreenKConfirmRecord> page = Page();
  page->timed_out = 0;
  page->task = task;
  page->idle_frames = 0;
  page->frames = 0;
  page->timeout_mark = 0;
  page->finished = 0;
  page->leave_frames = 0;
  FillWindow(0, 168.0f, 24.0f, 528.0f, 40.0f, -1, 15);
  F32 top = 52.0f;
  for (i32 k = 0; k < 3; ++k) {
    LoopHead();
    FillWindow(1 + k, 16.0f, top, 196.0f, top + 24.0f, 35 - 5 * k, 16 + k);
    top = top + 36.0f;
  }
  top = 52.0f;
  for (i32 k = 0; k < 3; ++k) {
    LoopHead();
    FillWindow(5 + k, 228.0f, top, k == 0 ? F32(476.0f) : F32(318.0f), top + 24.0f, 35 - 5 * k,
               20 + k);
    top = top + 36.0f;
  }
  FillWindow(4, 16.0f, 408.0f, 624.0f, 424.0f, -1, 19);
  const i32 captions = FindTable3300Record(28);
  F32 y = 57.0f;
  for (i32 k = 0; k < 3; ++k) {
    LoopHead();
    FillLabel(k, 24.0f, y, captions + 2 + k);
    y = y + 36.0f;
  }
  // The settings that the link's set-up agreed, the peer's on its second machine: the picture,
  // row 3's mode and the time.
  const i32 pictures = FindTable3300Record(25);
  FillLabel(3, 236.0f, 57.0f,
            SettingText(pictures, i16(ScreenMatchSettings->unk22.Load()) - kFirstPictureMission));
  const i32 values = FindTable3300Record(4);
  FillLabel(4, 236.0f, 93.0f, SettingText(values, 6 + i8(ScreenMatchSettings->unk70.Load())));
  i32 time = -1;
  switch (ScreenMatchSettings->battle_timer) {
    case 7200: time = 9; break;
    case 18000: time = 10; break;
    case 0: time = 11; break;
    default: break;
  }
  FillLabel(5, 236.0f, 129.0f, time < 0 ? values : values + time);
}

void EndScreenKConfirmPage::Body(i32) {
  if (Page()->finished == 0) return;
  PadClearRepeat(0, 0, 0x10);
  PadClearRepeat(0, 0, 0x40);
  const i32 task = Page()->task;
  if (task >= 0 && task < kScreenTasks) RemoveScreenTasks(task);
}

namespace {

void AskToPlay() {
  PlaySoundEffect(kMenuWarningSound, 127);
  const i32 r = FindTable3302Record(12);
  const Ptr<char> text = (MenuTexts3302 + r)->text.As<char>();
  Local<F32> x;
  CenteredTextX(text, x);
  Local<LongChoiceDialogArgs> block;
  PlaceDialogWindow(block, {124.0f, 142.0f, 516.0f, 262.0f});
  block->text_x = *x;
  block->text_y = 182.0f;
  block->first_choice_top = 262.0f;
  block->second_choice_top = 262.0f;
  block->style_word = 2;
  block->texts[0] = text;
  block->texts[1] = (MenuTexts3302 + (r + 12))->text.As<char>();
  block->texts[2] = nullptr;
  block->orange = 0;
  OpenLongChoiceDialog(block);
  MenuDialogRoutine = Fn<void()>(ScreenKConfirmChoice.pc);
}

// To the match: this machine's profile becomes the copy that the screens edited. The node comes
// from the link; one outside the four profiles copies nothing, where the game wrote past them.
void LeaveToPlay() {
  const i32 node = LinkGetNodeIdCopy2B89D0();
  if (node >= 0 && node < 4) {
    MoveRecord<PlayerProfileRecord>(PlayerProfiles + node, PlayerProfiles + 2);
  }
  RequestWindowsClose(4, 4, 1);
  MenuResult = 10;
  MenuLeaveRequest = 0;
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
  MenuInputLock = 1;
  Page()->finished = 1;
}

void LeaveBack() {
  MenuLeaveRequest = 0;
  Page()->finished = 1;
  MenuInputLock = 1;
  MenuResult = 13;
  RequestWindowsClose(4, 4, 1);
  MenuFrameReport = 1;
  MenuUnk4685C4 = 0;
}

bool LeaveCounted() {
  Page()->leave_frames = Page()->leave_frames + 1;
  return Page()->leave_frames == kLeaveFrames;
}

}  // namespace

void ScreenKConfirmPageUpdate::Body(i32) {
  for (i32 k = 0; k < 5; ++k) {
    LoopHead();
    if (Page()->frames != u32(5 + 3 * k)) continue;
    CreateMenuWindow(Page()->windows + k);
    if (k >= 1 && k <= 3) {
      CreateMenuWindow(Page()->windows + (4 + k));
      CreateMenuLabel(Page()->labels + (k - 1));
      CreateMenuLabel(Page()->labels + (k + 2));
    }
  }
  if (Page()->frames == 35) MenuInputPhase = kMenuInputOpen;
  Page()->idle_frames = Page()->idle_frames + 1;
  if (Page()->idle_frames == u32(kIdleFrames)) {
    Page()->timed_out = 1;
    Page()->timeout_mark = 1;
    CloseChoiceDialogAt1FE168();
    MenuDialogRoutine = nullptr;
  }
  if (MenuDialogOpen == 0 && Page()->timed_out != 0) {
    Page()->timed_out = 0;
    OpenScreenKDialog(kTimeOutDialog);
  }
  if (MenuInputPhase == kMenuInputOpen && Page()->timed_out == 0 && MenuDialogOpen == 0) {
    const u64 input = MenuInputBlock[0]->all;
    if (input & MenuNewPress(kMenuCross)) {
      AskToPlay();
    } else if (input & (kMenuUp | kMenuDown)) {
      PlaySoundEffect(kMenuCursorSound, 127);
      MenuCursorTable[kChoiceWord] = ~MenuCursorTable[kChoiceWord] & 1;
    }
  }
  if (MenuLeaveRequest == kPlay && LeaveCounted()) LeaveToPlay();
  if (MenuLeaveRequest == kBack && LeaveCounted()) LeaveBack();
  const u32 frames = Page()->frames;
  if (frames <= kFrameLimit - 1) Page()->frames = frames + 1;
}

// The first answer plays; the second goes back with the link checked once the menus end.
void ScreenKConfirmChoice::Body() {
  const u8 choice = DialogChoiceResult;
  if (choice == 0) {
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = kPlay;
    MenuLinkCheckPending = 0;
  } else if (choice == 1) {
    MenuInputPhase = kMenuInputOff;
    MenuLeaveRequest = kBack;
    MenuLinkCheckPending = 1;
  }
}

}  // namespace lifted
