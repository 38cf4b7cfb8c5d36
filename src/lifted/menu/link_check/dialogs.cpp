// Screen L's message dialogs, the questions and notices of each message kind, and the routines
// that act on their answers.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/menu/link_check/records.h"
#include "lifted/menu/link_check/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/window_places.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

inline constexpr i32 kDialogKinds = 20;
inline constexpr i32 kDialogTexts = 15;  // the key of every dialog's lines
inline constexpr i32 kTexts3302 = 160;

// The dialog's styles.
inline constexpr i32 kNoticeClosingItself = 0;  // after 360 frames, or on a button
inline constexpr i32 kNotice = 1;               // on a button only
inline constexpr i32 kQuestion = 2;             // two answers, the first chosen at first

inline constexpr i32 kNoLine = -1;

// One kind's dialog: its window, where its lines stand, its style (a question's two answers stand
// on the window's bottom edge, 200 and 358 across; a notice has none), its lines as records of
// key 15, or for the second line the record that the request's selector counts from the first of
// `chosen_key`.
struct DialogCase {
  u32 place;
  DialogWindow window;
  F32 text_x, text_y;
  i32 style;
  i32 lines[3];
  i32 chosen_key;     // 0: the second line is one of key 15's
  i32 key15_lookups;  // every one answers the same
  u32 reply;
};

// Each kind on two lines.
// clang-format off
constexpr DialogCase kDialogCases[] = {
    {0x242D98, {124.0f, 142.0f, 516.0f, 262.0f}, 146.0f, 182.0f,
     kQuestion, {0, 1, kNoLine}, 0, 1, ConfirmScreenLChoice1.pc},
    {0x242EB0, {124.0f, 164.0f, 516.0f, 284.0f}, 164.0f, 204.0f,
     kNoticeClosingItself, {2, 3, kNoLine}, 0, 1, ConfirmScreenLLeave11.pc},
    {0x242FB0, {124.0f, 158.0f, 516.0f, 246.0f}, 176.0f, 198.0f,
     kQuestion, {4, kNoLine, kNoLine}, 0, 1, ConfirmScreenLChoice2.pc},
    {0x2430C4, {124.0f, 164.0f, 516.0f, 284.0f}, 164.0f, 204.0f,
     kNoticeClosingItself, {5, 6, kNoLine}, 0, 1, ConfirmScreenLLeave12.pc},
    {0x2431C4, {100.0f, 158.0f, 540.0f, 246.0f}, 116.0f, 198.0f,
     kQuestion, {7, kNoLine, kNoLine}, 0, 1, ConfirmScreenLChoice3.pc},
    {0x2432D0, {100.0f, 148.0f, 540.0f, 300.0f}, 152.0f, 188.0f,
     kNoticeClosingItself, {8, 9, 23}, 0, 1, ConfirmScreenLLeave13.pc},
    {0x2433D0, {100.0f, 158.0f, 540.0f, 246.0f}, 128.0f, 198.0f,
     kQuestion, {10, kNoLine, kNoLine}, 0, 1, ConfirmScreenLChoice4.pc},
    {0x2434E4, {100.0f, 148.0f, 540.0f, 300.0f}, 152.0f, 188.0f,
     kNoticeClosingItself, {11, 12, 24}, 0, 1, ConfirmScreenLLeaveLink.pc},
    {0x2435E4, {172.0f, 180.0f, 468.0f, 268.0f}, 212.0f, 220.0f,
     kNotice, {13, kNoLine, kNoLine}, 0, 1, EmptyFunctionAt244640.pc},
    {0x2436DC, {124.0f, 180.0f, 516.0f, 268.0f}, 170.0f, 220.0f,
     kNotice, {14, kNoLine, kNoLine}, 0, 1, EmptyFunctionAt244640.pc},
    {0x2437E4, {124.0f, 180.0f, 516.0f, 268.0f}, 146.0f, 220.0f,
     kNotice, {15, kNoLine, kNoLine}, 0, 1, EmptyFunctionAt244640.pc},
    {0x2438EC, {100.0f, 164.0f, 540.0f, 284.0f}, 128.0f, 204.0f,
     kNotice, {16, kNoLine, kNoLine}, 16, 1, EmptyFunctionAt244640.pc},
    {0x243A08, {124.0f, 164.0f, 516.0f, 284.0f}, 164.0f, 204.0f,
     kNotice, {17, kNoLine, kNoLine}, 17, 1, EmptyFunctionAt244640.pc},
    {0x243B1C, {124.0f, 164.0f, 516.0f, 284.0f}, 164.0f, 204.0f,
     kNotice, {18, kNoLine, kNoLine}, 18, 1, EmptyFunctionAt244640.pc},
    {0x243C30, {124.0f, 180.0f, 516.0f, 268.0f}, 170.0f, 220.0f,
     kNotice, {19, kNoLine, kNoLine}, 0, 1, EmptyFunctionAt244640.pc},
    {0x243D38, {124.0f, 180.0f, 516.0f, 268.0f}, 170.0f, 220.0f,
     kNotice, {19, kNoLine, kNoLine}, 0, 1, EmptyFunctionAt244640.pc},  // the same as the one before
    {0x243E40, {124.0f, 180.0f, 516.0f, 268.0f}, 170.0f, 220.0f,
     kNotice, {20, kNoLine, kNoLine}, 0, 1, EmptyFunctionAt244640.pc},
    {0x243F48, {100.0f, 148.0f, 540.0f, 300.0f}, 146.0f, 188.0f,
     kNoticeClosingItself, {21, 9, 23}, 0, 3, ConfirmScreenLDone.pc},
    {0x244060, {100.0f, 148.0f, 540.0f, 300.0f}, 146.0f, 188.0f,
     kNoticeClosingItself, {22, 9, 23}, 0, 2, ConfirmScreenLDone.pc},
};
// clang-format on

const DialogCase* FindDialogCase(u32 place) {
  for (const DialogCase& c : kDialogCases) {
    if (c.place == place) return &c;
  }
  return nullptr;
}

Ptr<char> Text3302(i32 n) { return (MenuTexts3302 + n)->text.As<char>(); }

void FillDialog(Ptr<LongChoiceDialogArgs> args, const DialogCase& c, i32 selector) {
  i32 first = 0;
  for (i32 k = 0; k < c.key15_lookups; ++k) first = FindTable3302Record(kDialogTexts);
  Ptr<char> chosen = nullptr;
  if (c.chosen_key != 0) {
    // The selector comes from the other console: a record outside the table shows no line.
    const i32 n = FindTable3302Record(c.chosen_key) + selector;
    if (n >= 0 && n < kTexts3302) chosen = Text3302(n);
  }
  PlaceDialogWindow(args, c.window);
  args->text_x = c.text_x;
  args->text_y = c.text_y;
  const bool question = c.style == kQuestion;
  args->first_choice_left = question ? F32(200.0f) : F32(0.0f);
  args->first_choice_top = question ? c.window.bottom : F32(0.0f);
  args->second_choice_left = question ? F32(358.0f) : F32(0.0f);
  args->second_choice_top = question ? c.window.bottom : F32(0.0f);
  args->choice_height = 104.0f;
  args->style_word = c.style;
  args->unk48 = 100;
  for (i32 k = 0; k < LongChoiceDialogArgs::kTexts; ++k) {
    if (c.lines[k] == kNoLine) {
      args->texts[k] = nullptr;
    } else {
      args->texts[k] = Text3302(first + c.lines[k]);
    }
  }
  if (c.chosen_key != 0) args->texts[1] = chosen;
  args->input_phase = 2;
  args->orange = 0;
}

}  // namespace

// The dialog of the request's kind, through the game's table, with the routine that its closing
// runs. A kind of 20 or more, which the other console can send, opens nothing: the game opened a
// dialog from whatever its stack held there and held the input for good.
i32 OpenScreenLMessageDialog::Body(Ptr<LinkMessage> request) {
  const u32 kind = u32(request->code);
  const i32 selector = request->argument;
  if (kind >= u32(kDialogKinds)) return 1;
  const u32 place = ScreenLDialogTable[kind];
  const DialogCase* const c = FindDialogCase(place);
  if (!c) return Self.JumpTo(place, Ptr<LinkMessage>(place));
  Local<LongChoiceDialogArgs> args;
  FillDialog(args, *c, selector);
  MenuDialogRoutine = Fn<void()>(c->reply);
  OpenLongChoiceDialog(args);
  MenuDialogOpen = 1;
  return 1;
}

namespace {

Ptr<ScreenLWork> Work() { return ScreenLWorkPointer; }

// Choice k: the first answer records it and tells the other console state 2k - 1, then shows the
// notice of kind 17; the second answer tells it state 9.
void ConfirmChoice(i8 k) {
  const i8 answer = i8(DialogChoiceResult.Load());
  const Ptr<ScreenLWork> work = Work();
  if (answer != 0) {
    work->outgoing->code = 9;
    return;
  }
  work->phase = k;
  work->outgoing->code = 2 * k - 1;
  work->pending->code = kResumeMessage;
}

// The screen is left with `outcome`: the other console hears state 16, and what it still sends
// is dropped.
void Leave(i32 outcome) {
  const Ptr<ScreenLWork> work = Work();
  MenuResult = outcome;
  work->outgoing->code = kEndMessage;
  NetDrainReceive();
}

}  // namespace

void ConfirmScreenLChoice1::Body() { ConfirmChoice(1); }
void ConfirmScreenLChoice2::Body() { ConfirmChoice(2); }
void ConfirmScreenLChoice3::Body() { ConfirmChoice(3); }
void ConfirmScreenLChoice4::Body() { ConfirmChoice(4); }

void ConfirmScreenLLeave11::Body() { Leave(11); }
void ConfirmScreenLLeave12::Body() { Leave(12); }
void ConfirmScreenLLeave13::Body() { Leave(13); }

// As the other leaves, and the exit closes the link.
void ConfirmScreenLLeaveLink::Body() {
  Work()->close_link = 1;
  Leave(3);
}

void ConfirmScreenLDone::Body() { Work()->ending = kEnding; }

}  // namespace lifted
