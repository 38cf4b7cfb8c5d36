// The 2D element editor's finish-confirmation panel: whether to leave the editor and, when the
// editor asks for it, whether to copy the edited image to its destination.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/menu/prompt_screens/input.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

using namespace element_screens;

// Puts one or two yes/no questions to the player through a message box, as a panel that its update
// routine steps along. The creator puts up the first question. The update waits for the box to
// open, takes an answer, waits for the box to close, and then either starts over with the second
// question or sets `done`. `counter` holds both progress and result: once `done` is set, 1 means
// stay in the editor and 3 means leave it.
constexpr i16 kFinishPanel = 100;
constexpr i32 kQuestionRow = 16;
constexpr i32 kFirstQuestionX = 32;
constexpr F32 kQuestionRaise = 16.0f;

constexpr i8 kOpening = 0;
constexpr i8 kAnswering = 1;
constexpr i8 kClosing = 2;

constexpr i8 kYes = 0;
constexpr i8 kNo = 1;

// The counter as the editor reads it.
constexpr i16 kAsked = 1;
// The opening step adds 1 to the counter, so this 2 becomes kLeave once the second question is
// open.
constexpr i16 kAskAgain = 2;
constexpr i16 kLeave = 3;

Ptr<Menu2DDialogWindow> Ask(Ptr<Menu2DFinishConfirm> panel, Ptr<Menu2DDialogLayout> layout,
                            Ptr<Menu2DDialogLine> line, i32 x, i32 text) {
  line->x = x;
  line->text = Ptr<char>(static_cast<u32>(GetCellWord(panel->texts, kQuestionRow, text)));
  // This changes the caller's local copy, which is loaded afresh from the template for each
  // question, so the raise does not add up.
  layout->bottom = layout->bottom - kQuestionRaise;
  return CreateMenu2DDialogElement(layout.As<Menu2DBoxRect>(), 1, line, 0).As<Menu2DDialogWindow>();
}

// The editor's prompts while it edits: the undo prompt only when there is something to undo.
void RestorePrompts(Ptr<Menu2DFinishConfirm> panel) {
  SetRowBarEntries(panel->prompt.Load().As<Menu2DRowBar>(), 6, 0, 3, -1,
                   *panel->deciding >= 1 ? 5 : -1);
}

}  // namespace

Ptr<Menu2DFinishConfirm> CreateMenu2DFinishConfirm::Body(Ptr<Menu2DElement> prompt,
                                                         Ptr<CellDisplayElement> texts,
                                                         Ptr<i32> deciding, Ptr<i32> kept,
                                                         Ptr<Menu2DImageRecord> destination) {
  const Local<Menu2DDialogLayout> layout;
  MoveRecord<Menu2DDialogLayout>(layout, FinishQuestionLayout);
  const Local<Menu2DDialogLine> line;
  const Ptr<Menu2DFinishConfirm> panel = AllocMenu2DElement(0).As<Menu2DFinishConfirm>();
  if (!panel) return panel;
  panel->prompt = prompt;
  panel->kind = 0;
  panel->update = Menu2DElementRoutine(Menu2DFinishConfirmUpdate.pc);
  panel->deciding = deciding;
  panel->kept = kept;
  panel->destination = destination;
  panel->state = kOpening;
  panel->done = 0;
  for (i32 n = 0; n < 3; ++n) panel->unk26[n] = 0;
  panel->choice = kYes;
  panel->texts = texts;
  panel->counter = 0;
  panel->panel_kind = kFinishPanel;
  panel->box = Ask(panel, layout, line, kFirstQuestionX, 0);
  SetRowBarEntries(prompt.As<Menu2DRowBar>(), -1, 0, 3, -1, -1);
  return panel;
}

// A panel without a box (none could be made, or the last has gone) waits as if it were closed.
void Menu2DFinishConfirmUpdate::Body(Ptr<Menu2DFinishConfirm> panel) {
  const Local<Menu2DDialogLayout> layout;
  MoveRecord<Menu2DDialogLayout>(layout, FinishQuestionLayout);
  const Local<Menu2DDialogLine> line;
  const Ptr<Menu2DDialogWindow> box = panel->box;
  switch (panel->state) {
    case kOpening:
      if (!box || box->state == kDialogOpen) {
        panel->state = kAnswering;
        // 0 becomes kAsked on the first question, and kAskAgain becomes kLeave on the second. The
        // answers below tell the two questions apart by this.
        panel->counter = static_cast<i16>(static_cast<u16>(panel->counter.Load()) + 1);
      }
      return;

    case kAnswering: {
      const Ptr<Menu2DPointerState> pointer = Menu2DPointerPtr;
      const auto show = [&] {
        if (box) box->choice = static_cast<u8>(panel->choice.Load());
      };
      const auto answer = [&] {
        if (box) box->close_request = 1;
        panel->state = kClosing;
      };
      // Left and right both swap 0 and 1. The return makes a swap win over a button pressed in the
      // same frame.
      if (Repeats(kRight) || Repeats(kLeft) || static_cast<i16>(pointer->motion3.Load()) != 0) {
        panel->choice = static_cast<i8>(1 - panel->choice);
        PlaySound(kMenuCursorSound);
        show();
        return;
      }
      if (Pressed(kCircle) || pointer->held[1] == 1) {
        PlaySound(kMenuCancelSound);
        RestorePrompts(panel);
        // On the second question the counter is already 3, and without this reset a cancel would
        // read as leaving.
        panel->counter = kAsked;
        answer();
        return;
      }
      if (Pressed(kCross) || pointer->held[0] == 1) {
        const i8 choice = panel->choice;
        if (choice == kNo) {
          PlaySound(kMenuCancelSound);
          // No to the first question goes back to editing with the counter at 1. No to the second
          // keeps it at 3, so the editor is left without the copy.
          if (panel->counter == kAsked) RestorePrompts(panel);
          answer();
          return;
        }
        if (choice == kYes) {
          PlaySound(kMenuConfirmSound);
          if (box) box->close_request = 1;
          if (panel->counter == kAsked) {
            // A `*deciding` of 0 gives 3 and ends the panel after this box; any other value gives
            // 2, which brings up the second question.
            panel->counter = *panel->deciding == 0 ? kLeave : kAskAgain;
            panel->state = kClosing;
            show();
          } else {
            MoveRecord<Menu2DImageRecord>(panel->destination, Menu2DImagePtr);
            panel->state = kClosing;
          }
          return;
        }
      }
      show();
      return;
    }

    case kClosing:
      if (box && box->state != kDialogClosed) return;
      if (box) {
        box->remove = 1;
        panel->box = nullptr;
      }
      if (panel->counter == kAskAgain) {
        // `choice` still holds kYes from the first answer, so the second question starts on yes.
        const Ptr<Menu2DDialogWindow> second = Ask(panel, layout, line, kCentredLine, 1);
        panel->state = kOpening;
        panel->box = second;
        PlaySound(kMenuWarningSound);
      } else {
        panel->done = 1;
      }
      return;

    default: return;
  }
}

}  // namespace lifted
