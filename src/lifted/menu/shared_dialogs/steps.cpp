// The steps that the dialog families share.
#include "lifted/menu/shared_dialogs/steps.h"

#include "lifted/menu/frame/routines.h"

namespace lifted::dialogs {

void SetWindowFrame(Ptr<MenuWindowParams> window, i32 widget, F32 top_row, F32 bottom_row) {
  window->left_cap_width = 16.0f;
  window->right_cap_width = 16.0f;
  window->opening_frames = 5.0f;
  window->opening_factor = 50.0f;
  window->top_row_offset = top_row;
  window->bottom_row_offset = bottom_row;
  window->item_word = -1;
  window->highlight_group = -1;
  window->slot_request = widget;
  window->texture = 1;
  window->cursor_entry = -1;
  window->style = 2;
  window->extra = 0xFF;
}

void SetColour(Ptr<MenuWindowParams> window, const Colour& colour, F32 alpha) {
  window->colour[0] = colour.red;
  window->colour[1] = colour.green;
  window->colour[2] = colour.blue;
  window->alpha = alpha;
}

void FillTextBox(Ptr<DialogTextBoxParams> box, i32 widget, F32 x, F32 y, Ptr<char> text) {
  box->colour[0] = 128.0f;
  box->colour[1] = 128.0f;
  box->colour[2] = 128.0f;
  box->widget = widget;
  box->size = 10;
  box->x = x;
  box->y = y;
  box->text = text;
  box->unk2C = 24;
}

// Gives null before touching the shared record when the slot is taken, because that record may
// still serve an open dialog. The opener must test the result before it fills anything.
Ptr<ChoiceDialogRecord> TakeDialogSlot(u32 return_address, MenuSlotRoutine update,
                                       MenuSlotRoutine final) {
  const i32 slot = FindFreeMenuSlot.From(return_address, kDialogSlot);
  if (slot < 0) return nullptr;
  const Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  MenuSlotTables->updates[slot] = update;
  dialog->slot = slot;
  MenuSlotTables->finals[slot] = final;
  return dialog;
}

// Must run once per update. In NoticeDialogUpdate the deciding update already counts 1, so the
// count reaches 16 fifteen updates later.
void CountClosing(bool free_input) {
  const Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  if (dialog->decided == 0) return;
  const u16 closing = static_cast<u16>(dialog->closing_frames + 1);
  dialog->closing_frames = closing;
  // Counts 1 to 15 leave these bits clear; 16 (0x10) is the first to set one.
  if ((closing & kClosingFrames) == 0) return;
  // Without free_input the phase stays as the closing code left it.
  if (free_input) MenuInputPhase = kMenuInputOpen;
  MenuDialogOpen = 0;
  dialog->finished = 1;
}

void CountFrame() {
  const Ptr<ChoiceDialogRecord> dialog = ChoiceDialogPointer;
  const u32 counted = dialog->frames;
  // Stopping at the limit keeps the count from wrapping to 0, which NoticeDialogUpdate takes as
  // the first frame and would answer by creating its widgets again.
  if (counted < kMostFrames) dialog->frames = counted + 1;
}

}  // namespace lifted::dialogs
