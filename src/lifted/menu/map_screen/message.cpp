// Screen F's message dialog: one line of text table 3302 in the long choice dialog, chosen by the
// message's kind, which also sets how wide the dialog is.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/panel_blocks.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr i32 kNoticeKey = 19;
constexpr i32 kNoItemsKey = 8;
enum MessageKind : i32 { kAllDone = 1, kRowOpened = 2, kNoItems = 3 };

struct MessageFrame {
  F32 left, right;  // of the outer rectangle; the inner lies 8 inside, the text 16
};

}  // namespace

// A kind that the screen never asks for would open the dialog over whatever the block held: it
// plays the sound and opens nothing.
void ShowScreenFMessage::Body(i32 kind) {
  PlaySoundEffect(kMenuWarningSound, 127);
  i32 record = 0;
  switch (kind) {
    case kRowOpened: record = FindTable3302Record(kNoticeKey) + 1; break;
    case kAllDone: record = FindTable3302Record(kNoticeKey); break;
    case kNoItems: record = FindTable3302Record(kNoItemsKey); break;
    default: return;
  }
  const Ptr<char> text = PanelText3302(record);
  const Local<F32> x;
  CenteredTextX(text, x);

  const MessageFrame frame =
      kind == kAllDone ? MessageFrame{100.0f, 540.0f} : MessageFrame{124.0f, 516.0f};
  const Local<LongChoiceDialogArgs> args;
  args->outer->left = frame.left;
  args->outer->top = 180.0f;
  args->outer->right = frame.right;
  args->outer->bottom = 268.0f;
  args->inner->left = frame.left + 8.0f;
  args->inner->top = 188.0f;
  args->inner->right = frame.right - 8.0f;
  args->inner->bottom = 260.0f;
  args->title_x = frame.left + 16.0f;
  args->title_y = 192.0f;
  args->text_x = *x;
  args->text_y = 220.0f;
  args->texts[0] = text;
  args->style_word = 1;
  args->choice_height = 104.0f;
  args->input_phase = 2;
  args->unk48 = 100;
  MenuDialogRoutine = EmptyFunctionAt227A90;
  args->first_choice_left = 0.0f;
  args->first_choice_top = 0.0f;
  args->second_choice_left = 0.0f;
  args->second_choice_top = 0.0f;
  args->texts[1] = nullptr;
  args->texts[2] = nullptr;
  args->orange = 0;
  MenuDialogOpen = 1;
  OpenLongChoiceDialog(args);
}

}  // namespace lifted
