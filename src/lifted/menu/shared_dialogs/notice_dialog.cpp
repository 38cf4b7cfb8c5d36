// Screen F's notice: up to three lines under a fixed title in a framed window with an inner panel,
// shown until the first pad's confirm or cancel is newly pressed or the caller asks it to close.
// It has no cursor and no sound. It lives in menu slot 460 with widgets 461 to 469.
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/shared_dialogs/steps.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

using namespace dialogs;

namespace {

constexpr i32 kFrame = 461, kTitleBar = 462, kBody = 463, kFooter = 464;
constexpr i32 kTitleLabel = 465, kFirstLine = 466, kSecondLine = 467, kThirdLine = 468;
constexpr i32 kPanel = 469;
constexpr i32 kPanelTexture = 8;
constexpr i32 kWindowsClosing = 1;

void SetEdges(Ptr<MenuWindowParams> window, F32 left, F32 top, F32 right, F32 bottom) {
  window->left = left;
  window->top = top;
  window->right = right;
  window->bottom = bottom;
}

void FillWindows(Ptr<ChoiceDialogRecord> dialog, Ptr<NoticeDialogArgs> args) {
  const Ptr<DialogRect> frame = args->frame;
  SetEdges(dialog->outer, frame->left, frame->top, frame->right, frame->bottom);
  SetWindowFrame(dialog->outer, kFrame, 1.0f, -1.0f);
  SetColour(dialog->outer, {20.0f, 20.0f, 20.0f}, 64.0f);

  SetEdges(dialog->title_strip, frame->left + 20.0f, frame->top + 12.0f, frame->right - 20.0f,
           (frame->top + 12.0f) + 16.0f);
  SetWindowFrame(dialog->title_strip, kTitleBar, 0.0f, -1.0f);
  SetColour(dialog->title_strip, {5.0f, 125.0f, 150.0f}, 128.0f);

  SetEdges(dialog->body, frame->left + 20.0f, frame->top + 28.0f, frame->right - 20.0f,
           (frame->top + 28.0f) + 196.0f);
  SetWindowFrame(dialog->body, kBody, 2.0f, -1.0f);
  SetColour(dialog->body, {2.0f, 77.0f, 99.0f}, 128.0f);

  SetEdges(dialog->footer, frame->left + 20.0f, frame->top + 224.0f, frame->right - 20.0f,
           (frame->top + 224.0f) + 32.0f);
  SetWindowFrame(dialog->footer, kFooter, 1.0f, -1.0f);
  SetColour(dialog->footer, {5.0f, 125.0f, 150.0f}, 128.0f);
}

// The panel stands at one place whatever the caller's edges, cut from the whole of its image.
void FillPanel(Ptr<AltWindowParams> panel) {
  panel->left = 200.0f;
  panel->top = 120.0f;
  panel->right = 440.0f;
  panel->bottom = 300.0f;
  panel->left_cap_width = 16.0f;
  panel->right_cap_width = 16.0f;
  panel->u0 = 0.0f;
  panel->v0 = 0.0f;
  panel->u1 = 240.0f;
  panel->v1 = 180.0f;
  panel->opening_frames = 5.0f;
  panel->opening_factor = 50.0f;
  panel->colour[0] = 128.0f;
  panel->colour[1] = 128.0f;
  panel->colour[2] = 128.0f;
  panel->alpha = 128.0f;
  panel->unk40 = 0.0f;
  panel->unk44 = 0.0f;
  panel->slot_request = kPanel;
  panel->texture = kPanelTexture;
}

void BeginClose() {
  MenuInputPhase = kMenuInputOff;
  RequestWindowsClose.From(0x1FE744, kFrame, kFooter, kWindowsClosing);
  RequestWindowsClose.From(0x1FE754, kPanel, kPanel, kWindowsClosing);
  CloseMenuLabel.From(0x1FE75C, kTitleLabel);
  CloseMenuTextBox.From(0x1FE764, kFirstLine);
  if (ChoiceDialogPointer.Load()->text_count > 1) CloseMenuTextBox.From(0x1FE780, kSecondLine);
  if (ChoiceDialogPointer.Load()->text_count > 2) CloseMenuTextBox.From(0x1FE79C, kThirdLine);
  const Fn<void()> done = MenuDialogRoutine;
  if (done) done.From(0x1FE7B4);
  ChoiceDialogPointer.Load()->decided = 1;
}

// Texts given with a gap are made by their count, so the second box shows what its block holds.
void CreateWidgets() {
  MenuDialogOpen = 1;
  CreateBorderedWindow.From(0x1FE7E0, ChoiceDialogPointer.Load()->outer);
  CreateMenuWindow.From(0x1FE7EC, ChoiceDialogPointer.Load()->title_strip);
  CreateMenuWindow.From(0x1FE7F8, ChoiceDialogPointer.Load()->body);
  CreateMenuWindow.From(0x1FE804, ChoiceDialogPointer.Load()->footer);
  CreateAltWindow.From(0x1FE810, ChoiceDialogPointer.Load()->panel);
  CreateMenuLabel.From(0x1FE81C, AsLabelParams(ChoiceDialogPointer.Load()->title));
  CreateMenuTextBox.From(0x1FE828, AsTextBoxParams(ChoiceDialogPointer.Load()->text));
  if (ChoiceDialogPointer.Load()->text_count > 1) {
    CreateMenuTextBox.From(0x1FE844, AsTextBoxParams(ChoiceDialogPointer.Load()->second_text));
  }
  if (ChoiceDialogPointer.Load()->text_count > 2) {
    CreateMenuTextBox.From(0x1FE860, AsTextBoxParams(ChoiceDialogPointer.Load()->third_text));
  }
}

}  // namespace

// The first line is centred on the screen below the body; the others stand at the left margin.
void OpenNoticeDialog::Body(Ptr<NoticeDialogArgs> args) {
  const Ptr<ChoiceDialogRecord> dialog =
      TakeDialogSlot(0x1FE1A4, NoticeDialogUpdate, ReleaseDialogSlotAt1FE8D0);
  if (!dialog) return;

  DialogUnk48F134 = 0;
  dialog->close_request = 0;
  dialog->unk2F6 = 0;
  dialog->decided = 0;
  dialog->unk300 = args->unk28;
  dialog->frames = 0;
  dialog->finished = 0;
  dialog->closing_frames = 0;
  dialog->text_count = 0;
  for (i32 i = 0; i < NoticeDialogArgs::kTexts; ++i) {
    LoopHead();
    if (args->texts[i].Load()) {
      dialog->text_count = static_cast<i8>(static_cast<u8>(dialog->text_count) + 1);
    }
  }
  FillWindows(dialog, args);

  const Ptr<DialogLabelParams> title = dialog->title;
  title->colour[0] = 210.0f;
  title->colour[1] = 210.0f;
  title->colour[2] = 210.0f;
  title->x = args->frame->left + 28.0f;
  title->y = args->frame->top + 16.0f;
  title->size = 10.0f;
  title->widget = kTitleLabel;
  title->text = LongDialogTitle;
  title->unk26 = 0;

  const Local<F32> centred;
  CenteredTextX.From(0x1FE548, args->texts[0], centred);
  FillTextBox(dialog->text, kFirstLine, *centred, args->frame->top + 228.0f, args->texts[0]);
  if (args->texts[1].Load()) {
    FillTextBox(dialog->second_text, kSecondLine, args->frame->left + 28.0f,
                args->frame->top + 264.0f, args->texts[1]);
  }
  if (args->texts[2].Load()) {
    FillTextBox(dialog->third_text, kThirdLine, args->frame->left + 28.0f,
                args->frame->top + 296.0f, args->texts[2]);
  }
  FillPanel(dialog->panel);
}

// Only the first pad's buttons count, and not before the frame after the widgets were made.
void NoticeDialogUpdate::Body(i32) {
  const Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  if (dialog->frames != 0 && static_cast<i8>(dialog->decided.Load()) == 0) {
    if (Pressed(MenuInputBlock[0]->all) || static_cast<i8>(dialog->close_request.Load()) != 0) {
      BeginClose();
    }
  }
  if (ChoiceDialogPointer.Load()->frames == 0) CreateWidgets();
  CountClosing(true);
  CountFrame();
}

}  // namespace lifted
