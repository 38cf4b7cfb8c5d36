// The choice dialog: a message or a two-way question in three windows, a title and a text, with a
// cursor over two choices in styles 2 and 3. It lives in menu slot 460; its widgets are made on
// its first frame, and it closes sixteen frames after it is decided.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/steps.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

using namespace dialogs;

namespace {

// The three windows must keep consecutive numbers: closing and destroying them passes the range
// from kOuterWindow to kBody.
constexpr i32 kOuterWindow = 461, kTitleStrip = 462, kBody = 463, kCursor = 464;
constexpr i32 kTitleLabel = 466, kText = 467, kSecondText = 468, kThirdText = 469;
// Holds a draw routine only; it is set with the widgets and cleared when the dialog is decided.
constexpr i32 kBackdropSlot = 511;

// Applies to style 0 alone; the other styles wait for a press or, where the dialog looks at it, a
// close request.
constexpr u32 kFramesUntilItDecides = 360;

constexpr i32 kSoundVolume = 127;

// The strip and the body have colours of their own; the outer window is the same grey in both
// schemes.
struct Scheme {
  Colour title, body;
};

const Scheme kBlue = {{23.0f, 66.0f, 109.0f}, {17.0f, 52.0f, 85.0f}};
const Scheme kOrange = {{159.0f, 68.0f, 10.0f}, {128.0f, 54.0f, 8.0f}};

// These are also the values that CreateChoiceCursor takes as its starting button: 2 starts on the
// first, 3 on the second.
bool HasCursor(i32 style) { return style == 2 || style == 3; }

void SetRect(Ptr<DialogRect> rect, F32 left, F32 top, F32 right, F32 bottom) {
  rect->left = left;
  rect->top = top;
  rect->right = right;
  rect->bottom = bottom;
}

// Sets the first button 40 in from the left edge and the second to end 40 before the right edge.
// With an inner rectangle from 100 to 500 they span 140 to 184 and 340 to 460. Their widths, 44
// and 120, equal those of the image rectangles (32 to 76, 76 to 196), so the pictures are not
// stretched.
void FillCursor(Ptr<ChoiceCursorParams> cursor, Ptr<ChoiceDialogArgs> args, u8 style) {
  const F32 left = args->inner->left;
  const F32 right = args->inner->right;
  const F32 first_top = args->first_choice_top;
  const F32 second_top = args->second_choice_top;
  SetRect(cursor->first, left + 40.0f, first_top, left + 84.0f, first_top + 20.0f);
  SetRect(cursor->second, right - 160.0f, second_top, right - 40.0f, second_top + 20.0f);
  SetRect(cursor->first_image, 32.0f, 220.0f, 76.0f, 240.0f);
  SetRect(cursor->second_image, 76.0f, 220.0f, 196.0f, 240.0f);
  cursor->unk40 = 3;
  cursor->style = style;
  cursor->widget = kCursor;
}

// The openers fill the same blocks from the caller's; only the colours of the strip and the body
// differ.
// `cursor` is false for the message window, which places the cursor's buttons its own way.
void FillDialog(Ptr<ChoiceDialogRecord> dialog, Ptr<ChoiceDialogArgs> args, const Scheme& scheme,
                Ptr<char> title_text, Ptr<char> first_text, bool cursor = true) {
  // Styles outside 0..3 keep the last extra height.
  const i8 shown_style = static_cast<i8>(DialogStyle.Load());
  if (shown_style == 0 || shown_style == 1) dialog->extra_height = 0.0f;
  if (HasCursor(shown_style)) dialog->extra_height = 32.0f;

  // The backdrop is clipped to the inner rectangle in whole numbers, so fractions of the caller's
  // edges are dropped here while the windows keep them.
  DialogScissor->left = Trunc(args->inner->left);
  DialogScissor->top = Trunc(args->inner->top);
  DialogScissor->right = Trunc(args->inner->right);
  DialogScissor->bottom = Trunc(args->inner->bottom);

  // Only the outer window grows by the extra height: a bottom of 200 becomes 232 in styles 2 and
  // 3, while the body keeps the caller's inner bottom.
  const Ptr<MenuWindowParams> outer = dialog->outer;
  outer->left = args->outer->left;
  outer->top = args->outer->top;
  outer->right = args->outer->right;
  outer->bottom = args->outer->bottom + dialog->extra_height;
  SetWindowFrame(outer, kOuterWindow, 1.0f, -1.0f);
  SetColour(outer, {20.0f, 20.0f, 20.0f}, 64.0f);

  // The strip takes the top 16 of the inner rectangle and the body starts where it ends: with an
  // inner top of 100, the strip runs from 100 to 116 and the body from 116 down. A change of one
  // 16 needs the same change in the other.
  const Ptr<MenuWindowParams> strip = dialog->title_strip;
  strip->left = args->inner->left;
  strip->top = args->inner->top;
  strip->right = args->inner->right;
  strip->bottom = args->inner->top + 16.0f;
  SetWindowFrame(strip, kTitleStrip, 0.0f, 0.0f);
  SetColour(strip, scheme.title, 128.0f);

  const Ptr<MenuWindowParams> body = dialog->body;
  body->left = args->inner->left;
  body->top = args->inner->top + 16.0f;
  body->right = args->inner->right;
  body->bottom = args->inner->bottom;
  SetWindowFrame(body, kBody, 1.0f, -1.0f);
  SetColour(body, scheme.body, 128.0f);

  if (cursor && HasCursor(DialogStyle)) FillCursor(dialog->cursor, args, DialogStyle);

  // The label itself is made on the dialog's first frame, from this block, so the title's
  // characters have to last until then.
  const Ptr<DialogLabelParams> title = dialog->title;
  title->colour[0] = 210.0f;
  title->colour[1] = 210.0f;
  title->colour[2] = 210.0f;
  title->x = args->title_x;
  title->y = args->title_y;
  title->size = 10.0f;
  title->widget = kTitleLabel;
  title->text = title_text;
  title->unk26 = 0;

  FillTextBox(dialog->text, kText, args->text_x, args->text_y, first_text);
}

// A frame count of 0 is what makes the frame routine create the widgets, and `decided` at 0 lets
// it look at the pads. `DialogChoice` is 0 even for style 3 until CreateChoiceCursor sets it to 1.
void ResetDialogState(Ptr<ChoiceDialogRecord> dialog) {
  dialog->decided = 0;
  dialog->frames = 0;
  dialog->finished = 0;
  dialog->closing_frames = 0;
  DialogChoice = 0;
}

// Takes the widgets down once the dialog is decided.
void CloseWidgets(u32 windows, u32 label, u32 text) {
  RequestWindowsClose.From(windows, kOuterWindow, kBody, 1);
  CloseMenuLabel.From(label, kTitleLabel);
  CloseMenuTextBox.From(text, kText);
}

// The value that the `From` of each creating call is given; every frame routine passes a set of
// its own.
struct CreationReturns {
  u32 outer, strip, body, label, text, cursor;
};

// Only the long dialog has them; the others have no count of texts.
struct ExtraTextReturns {
  u32 second = 0, third = 0;
};

// The first frame's widgets, over the backdrop that the dialog's rectangle clips.
void CreateWidgets(const CreationReturns& returns, const ExtraTextReturns& extra = {}) {
  // Runs once for a dialog, while its frame count is 0, and reads the blocks that the opener
  // filled. The record pointer is loaded again for each widget instead of being kept across the
  // calls.
  MenuDialogOpen = 1;
  CreateBorderedWindow.From(returns.outer, ChoiceDialogPointer.Load()->outer);
  CreateMenuWindow.From(returns.strip, ChoiceDialogPointer.Load()->title_strip);
  CreateMenuWindow.From(returns.body, ChoiceDialogPointer.Load()->body);
  CreateMenuLabel.From(returns.label, AsLabelParams(ChoiceDialogPointer.Load()->title));
  CreateMenuTextBox.From(returns.text, AsTextBoxParams(ChoiceDialogPointer.Load()->text));
  // The zero test has to come first: the other dialogs leave `text_count` as it was, so an old
  // count must not be read for them.
  if (extra.second != 0 && ChoiceDialogPointer.Load()->text_count >= 2) {
    CreateMenuTextBox.From(extra.second, AsTextBoxParams(ChoiceDialogPointer.Load()->second_text));
  }
  if (extra.third != 0 && ChoiceDialogPointer.Load()->text_count >= 3) {
    CreateMenuTextBox.From(extra.third, AsTextBoxParams(ChoiceDialogPointer.Load()->third_text));
  }
  MenuSlotTables->draws[kBackdropSlot] = MenuClippedBackdropVignette;
  // The cursor's block is filled only in styles 2 and 3, so the same test has to guard its
  // creation.
  if (HasCursor(DialogStyle)) {
    CreateChoiceCursor.From(returns.cursor, ChoiceDialogPointer.Load()->cursor);
  }
}

}  // namespace

// Copies the caller's rectangles and positions into the record's blocks. Nothing is shown yet;
// ChoiceDialogFrame makes the widgets on its first pass.
void OpenChoiceDialog::Body(Ptr<ChoiceDialogArgs> args) {
  const Ptr<ChoiceDialogRecord> dialog =
      TakeDialogSlot(0x1FC858, ChoiceDialogFrame, ReleaseDialogSlot);
  // Without a record the opener returns before it touches `DialogStyle` and the other shared
  // words.
  if (!dialog) return;

  const i8 style = args->style;
  dialog->style = style;
  // FillDialog takes the style from this word and not from the record, so it has to be stored
  // before that call.
  DialogStyle = static_cast<u8>(style);
  DialogUnk48F134 = 0;
  ResetDialogState(dialog);
  FillDialog(dialog, args, args->blue != 0 ? kBlue : kOrange, args->title, args->text);
}

// Decides first, then creates, then counts. As the decision needs a frame count other than 0, a
// press in the frame that makes the widgets cannot close the dialog at once.
void ChoiceDialogFrame::Body(i32) {
  Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  const u32 frames = dialog->frames;
  if (frames != 0 && dialog->decided == 0) {
    const bool pressed = Pressed(MenuInputBlock[0]->all) || Pressed(MenuInputBlock[1]->all);
    if (pressed || (dialog->style == 0 && frames == kFramesUntilItDecides)) {
      // The menu's input stays off from the decision until the closing is counted out, and
      // `decided` keeps this block from running a second time.
      MenuInputPhase = kMenuInputOff;
      const bool cursor = HasCursor(DialogStyle);
      if (cursor) {
        // Only the first pad's confirm on the first choice sounds as a yes.
        if ((static_cast<u32>(MenuInputBlock[0]->all) & MenuNewPress(kMenuCross)) != 0 &&
            DialogChoice == 0) {
          PlaySoundEffect.From(0x1FCE44, kMenuConfirmSound, kSoundVolume);
        } else {
          PlaySoundEffect.From(0x1FCE58, kMenuCancelSound, kSoundVolume);
        }
      }
      CloseWidgets(0x1FCE6C, 0x1FCE74, 0x1FCE7C);
      // The commit has to come before the callback, which reads its answer:
      // MenuScreenG1DialogCallback, for one, leaves the link only when `DialogChoiceResult` is 0.
      if (HasCursor(DialogStyle)) CommitChoiceCursor.From(0x1FCE98);
      const Fn<void()> done = MenuDialogRoutine;
      if (done) done.From(cursor ? 0x1FCEB4 : 0x1FCECC);
      // The backdrop goes at once, though the windows still take their closing frames. `decided`
      // is set after the callback has returned, on the record that the pointer names by then.
      MenuSlotTables->draws[kBackdropSlot] = nullptr;
      ChoiceDialogPointer.Load()->decided = 1;
    }
  }
  if (ChoiceDialogPointer.Load()->frames == 0) {
    CreateWidgets({0x1FCF04, 0x1FCF10, 0x1FCF1C, 0x1FCF28, 0x1FCF34, 0x1FCF60});
  }
  // True lets the input be given back once the closing is over.
  CountClosing(true);
  CountFrame();
}

// As the choice dialog, always in blue, and a caller's close request decides it too.
void OpenBorderedChoiceDialog::Body(Ptr<ChoiceDialogArgs> args) {
  const Ptr<ChoiceDialogRecord> dialog =
      TakeDialogSlot(0x1FD040, BorderedChoiceDialogFrame, ReleaseDialogSlotAt1FD7D0);
  if (!dialog) return;

  dialog->style = args->style;
  // The colours are fixed here, so the argument's `blue` serves as the report flag instead.
  dialog->report = args->blue;
  DialogStyle = static_cast<u8>(args->style.Load());
  DialogUnk48F134 = 0;
  dialog->close_request = 0;
  // With no report asked for, the dialog counts as accepted from the start and the input stays
  // taken at its end. With one, it starts at 0 and becomes 1 only on a confirmed first choice, so
  // a refusal gives the input back.
  dialog->accepted = dialog->report != 0 ? 0 : 1;
  ResetDialogState(dialog);
  FillDialog(dialog, args, kBlue, args->title, args->text);
}

// Reads both pads once, ahead of the decision, so the press that closes the dialog and the choice
// of sound rest on the same words.
void BorderedChoiceDialogFrame::Body(i32) {
  Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  const u32 frames = dialog->frames;
  if (frames != 0 && dialog->decided == 0) {
    const u64 first = MenuInputBlock[0]->all;
    const u64 second = MenuInputBlock[1]->all;
    if (Pressed(first) || Pressed(second) || dialog->close_request != 0 ||
        (dialog->style == 0 && frames == kFramesUntilItDecides)) {
      MenuInputPhase = kMenuInputOff;
      if (HasCursor(DialogStyle)) {
        const bool confirmed = ((first | second) & MenuNewPress(kMenuCross)) != 0;
        const bool cancelled = ((first | second) & MenuNewPress(kMenuCircle)) != 0;
        // A yes needs a confirm on either pad, no cancel on either, and the first button chosen. A
        // close request without a press therefore sounds as a cancel and leaves `accepted` alone.
        if (!confirmed || cancelled || DialogChoice != 0) {
          PlaySoundEffect.From(0x1FD64C, kMenuCancelSound, kSoundVolume);
        } else {
          PlaySoundEffect.From(0x1FD62C, kMenuConfirmSound, kSoundVolume);
          dialog = ChoiceDialogPointer;
          if (dialog->report != 0) dialog->accepted = 1;
        }
      }
      CloseWidgets(0x1FD660, 0x1FD668, 0x1FD670);
      // Unlike the other two dialogs, this one runs its callback only in the styles with a cursor,
      // after the commit has written the answer; a plain message closes without it.
      if (HasCursor(DialogStyle)) {
        CommitChoiceCursorAt1FF7A0.From(0x1FD68C);
        const Fn<void()> done = MenuDialogRoutine;
        if (HasCursor(DialogStyle) && done) done.From(0x1FD6B0);
      }
      MenuSlotTables->draws[kBackdropSlot] = nullptr;
      ChoiceDialogPointer.Load()->decided = 1;
    }
  }
  if (ChoiceDialogPointer.Load()->frames == 0) {
    CreateWidgets({0x1FD6E8, 0x1FD6F4, 0x1FD700, 0x1FD70C, 0x1FD718, 0x1FD744});
  }
  // An accepted dialog leaves the menu's input taken for its caller to report.
  CountClosing(ChoiceDialogPointer.Load()->accepted == 0);
  CountFrame();
}

// As the choice dialog with a fixed title and up to three texts, 32 apart; orange on request.
void OpenLongChoiceDialog::Body(Ptr<LongChoiceDialogArgs> args) {
  const Ptr<ChoiceDialogRecord> dialog =
      TakeDialogSlot(0x1FD848, LongChoiceDialogUpdate, ReleaseDialogSlotAt1FE118);
  if (!dialog) return;

  dialog->style = args->style;
  DialogStyle = static_cast<u8>(args->style.Load());
  DialogUnk48F134 = 0;
  dialog->close_request = 0;
  ResetDialogState(dialog);
  // The count stands for the first so many texts, and the widgets are made and closed by it.
  // Callers have to fill the texts from the front without a gap.
  dialog->text_count = 0;
  for (i32 i = 0; i < LongChoiceDialogArgs::kTexts; ++i) {
    LoopHead();
    if (args->texts[i].Load()) dialog->text_count = static_cast<i8>(dialog->text_count + 1);
  }

  // The two argument blocks share their layout as far as FillDialog reads it; the title and the
  // first text are passed separately.
  const Ptr<ChoiceDialogArgs> geometry = args.As<ChoiceDialogArgs>();
  FillDialog(dialog, geometry, args->orange != 0 ? kOrange : kBlue, LongDialogTitle,
             args->texts[0]);
  const F32 x = geometry->text_x;
  const F32 y = geometry->text_y;
  // The further texts keep the first one's x and go down in steps of 32: with a first y of 120
  // they stand at 152 and 184.
  if (args->texts[1].Load())
    FillTextBox(dialog->second_text, kSecondText, x, y + 32.0f, args->texts[1]);
  if (args->texts[2].Load())
    FillTextBox(dialog->third_text, kThirdText, x, y + 64.0f, args->texts[2]);
}

// As the bordered dialog's, with the extra texts, the callback in every style and the input always
// given back.
void LongChoiceDialogUpdate::Body(i32) {
  // The decision is skipped while the frame count is 0, so a close request made before the first
  // frame waits until the widgets exist.
  Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  const u32 frames = dialog->frames;
  if (frames != 0 && dialog->decided == 0) {
    if (Pressed(MenuInputBlock[0]->all) || Pressed(MenuInputBlock[1]->all) ||
        dialog->close_request != 0 || (dialog->style == 0 && frames == kFramesUntilItDecides)) {
      MenuInputPhase = kMenuInputOff;
      if (HasCursor(DialogStyle)) {
        const u64 first = MenuInputBlock[0]->all;
        // The tests run from no confirm, which is also the case of a bare close request, through a
        // cancel on either pad to the second button chosen. What is left is a confirmed first
        // choice, the one case with the confirm sound.
        if ((first & MenuNewPress(kMenuCross)) == 0 &&
            (MenuInputBlock[1]->all & MenuNewPress(kMenuCross)) == 0) {
          PlaySoundEffect.From(0x1FDF48, kMenuCancelSound, kSoundVolume);
        } else if ((first & MenuNewPress(kMenuCircle)) != 0 ||
                   (MenuInputBlock[1]->all & MenuNewPress(kMenuCircle)) != 0) {
          PlaySoundEffect.From(0x1FDF48, kMenuCancelSound, kSoundVolume);
        } else if (DialogChoice != 0) {
          PlaySoundEffect.From(0x1FDF48, kMenuCancelSound, kSoundVolume);
        } else {
          PlaySoundEffect.From(0x1FDF38, kMenuConfirmSound, kSoundVolume);
        }
      }
      CloseWidgets(0x1FDF58, 0x1FDF60, 0x1FDF68);
      // These tests must match those in CreateWidgets, so that just the text boxes that were made
      // are closed.
      if (ChoiceDialogPointer.Load()->text_count >= 2) CloseMenuTextBox.From(0x1FDF84, kSecondText);
      if (ChoiceDialogPointer.Load()->text_count >= 3) CloseMenuTextBox.From(0x1FDFA0, kThirdText);
      if (HasCursor(DialogStyle)) CommitChoiceCursor.From(0x1FDFC0);
      const Fn<void()> done = MenuDialogRoutine;
      if (done) done.From(0x1FDFD4);
      MenuSlotTables->draws[kBackdropSlot] = nullptr;
      ChoiceDialogPointer.Load()->decided = 1;
    }
  }
  if (ChoiceDialogPointer.Load()->frames == 0) {
    CreateWidgets({0x1FE00C, 0x1FE018, 0x1FE024, 0x1FE030, 0x1FE03C, 0x1FE0A0},
                  {0x1FE058, 0x1FE074});
  }
  CountClosing(true);
  CountFrame();
}

// The versus sequences' status box: no input, no end of its own, a cursor block that is never
// used. Its owner removes it.
void CreateMessageWindow::Body(Ptr<MessageWindowParams> params) {
  const Ptr<ChoiceDialogRecord> dialog =
      TakeDialogSlot(0x1FE938, MessageWindowUpdate, ReleaseDialogSlotAt1FEE78);
  if (!dialog) return;

  // The block has the choice dialog's layout up to the cursor's places.
  const Ptr<ChoiceDialogArgs> args = params.As<ChoiceDialogArgs>();
  const i8 style = args->style;
  dialog->style = style;
  DialogStyle = static_cast<u8>(style);
  DialogUnk48F134 = 0;
  // Does the work of ResetDialogState except for `DialogChoice`, which keeps its value here.
  dialog->decided = 0;
  dialog->frames = 0;
  dialog->finished = 0;
  dialog->closing_frames = 0;
  // The false keeps FillCursor from running, since that would read the choice positions, which
  // this block does not have in the same place.
  FillDialog(dialog, args, kBlue, params->label, params->text, false);
  if (HasCursor(DialogStyle)) {
    const Ptr<ChoiceCursorParams> cursor = dialog->cursor;
    // The four numbers are the top-left corners of the two buttons. The sizes added to them, 44 by
    // 20 and 120 by 20, are those that FillCursor uses.
    const F32 first_x = params->geometry[0];
    const F32 first_y = params->geometry[1];
    const F32 second_x = params->geometry[2];
    const F32 second_y = params->geometry[3];
    SetRect(cursor->first, first_x, first_y, first_x + 44.0f, first_y + 20.0f);
    SetRect(cursor->second, second_x, second_y, second_x + 120.0f, second_y + 20.0f);
    SetRect(cursor->first_image, 32.0f, 220.0f, 76.0f, 240.0f);
    SetRect(cursor->second_image, 76.0f, 220.0f, 196.0f, 240.0f);
    cursor->unk40 = 3;
    cursor->style = DialogStyle;
    cursor->widget = kCursor;
  }
}

// Makes the widgets on its first frame and then only counts.
void MessageWindowUpdate::Body(i32) {
  // Makes the same widgets as CreateWidgets but no cursor. As this routine leaves `decided` at 0
  // and does not count closing frames, the window stays until DestroyMessageWindow is called.
  if (ChoiceDialogPointer.Load()->frames == 0) {
    MenuDialogOpen = 1;
    CreateBorderedWindow.From(0x1FEE08, ChoiceDialogPointer.Load()->outer);
    CreateMenuWindow.From(0x1FEE14, ChoiceDialogPointer.Load()->title_strip);
    CreateMenuWindow.From(0x1FEE20, ChoiceDialogPointer.Load()->body);
    CreateMenuLabel.From(0x1FEE2C, AsLabelParams(ChoiceDialogPointer.Load()->title));
    CreateMenuTextBox.From(0x1FEE38, AsTextBoxParams(ChoiceDialogPointer.Load()->text));
    MenuSlotTables->draws[kBackdropSlot] = MenuClippedBackdropVignette;
  }
  CountFrame();
}

// Takes the window down at once, without closing frames. Call it while the shared record still
// belongs to the message window: the slot is read from that record, and the widget numbers are the
// same ones that the dialogs use.
void DestroyMessageWindow::Body() {
  DestroyWindows.From(0x1FEEDC, kOuterWindow, kBody);
  DestroyMenuLabel.From(0x1FEEE4, kTitleLabel);
  DestroyMenuTextBox.From(0x1FEEEC, kText);
  RemoveClippedBackdropVignette.From(0x1FEEF4);
  const i32 slot = ChoiceDialogPointer.Load()->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
  // Opening the input and clearing the dialog flag come last, when no widget or slot entry of the
  // window is left.
  MenuInputPhase = kMenuInputOpen;
  MenuDialogOpen = 0;
}

// The families that look at the request decide on their next frame.
i32 CloseChoiceDialog::Body() {
  // The bordered and the long dialog read this flag and clear it when they open; ChoiceDialogFrame
  // does not look at it. The answer is 1 in either case.
  ChoiceDialogPointer.Load()->close_request = 1;
  return 1;
}

// Frees the slot that the dialog's record names, whichever slot the pass is at.
void ReleaseDialogSlot::Body(i32) {
  const Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  // Runs idle until the closing is over. Clearing the final entry along with the other two also
  // ends the calls to this routine.
  if (static_cast<i8>(dialog->finished.Load()) == 0) return;
  const i32 slot = dialog->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

}  // namespace lifted
