// Where a dialog's window and the parts inside it stand. Every dialog window of the menus keeps
// one geometry: its inner rectangle 8 inside the window on each side, and its title 16 right of
// and 12 below the window's top-left corner. Callers give the window; the rest follows.
#pragma once

#include "lifted/menu/shared_dialogs/records.h"

namespace lifted {

struct DialogWindow {
  F32 left, top, right, bottom;
};

// For the argument blocks of both dialogs (ChoiceDialogArgs, LongChoiceDialogArgs). The stores
// land in the caller's local before the dialog reads it, so their order is seen by no one.
template <typename Args>
void PlaceDialogWindow(Ptr<Args> args, const DialogWindow& window) {
  args->outer->left = window.left;
  args->outer->top = window.top;
  args->outer->right = window.right;
  args->outer->bottom = window.bottom;
  args->inner->left = window.left + 8.0f;
  args->inner->top = window.top + 8.0f;
  args->inner->right = window.right - 8.0f;
  args->inner->bottom = window.bottom - 8.0f;
  args->title_x = window.left + 16.0f;
  args->title_y = window.top + 12.0f;
}

}  // namespace lifted
