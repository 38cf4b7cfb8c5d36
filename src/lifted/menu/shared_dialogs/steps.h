// The steps that the dialog families share: taking slot 460, filling the widgets' parameter
// blocks and counting the frames of the dialog's life.
#pragma once

#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted::dialogs {

inline constexpr i32 kDialogSlot = 460;
inline constexpr u32 kMostFrames = 1000000;
inline constexpr u16 kClosingFrames = 0xFFF0;  // Any of these bits: sixteen frames have passed.

// The dialog's parameter blocks are laid out as the label's and the text box's, which read them.
inline Ptr<MenuLabelParams> AsLabelParams(Ptr<DialogLabelParams> title) {
  return title.As<MenuLabelParams>();
}
inline Ptr<MenuTextBoxParams> AsTextBoxParams(Ptr<DialogTextBoxParams> text) {
  return text.As<MenuTextBoxParams>();
}

struct Colour {
  F32 red, green, blue;
};

// The frame of every window of a dialog; each caller sets the edges, the colour and the alpha.
void SetWindowFrame(Ptr<MenuWindowParams> window, i32 widget, F32 top_row, F32 bottom_row);
void SetColour(Ptr<MenuWindowParams> window, const Colour& colour, F32 alpha);
void FillTextBox(Ptr<DialogTextBoxParams> box, i32 widget, F32 x, F32 y, Ptr<char> text);

// Every family takes slot 460 with its own update and final routines; the draw row stays free.
// A slot that is taken already opens nothing: the game would write its routines in front of the
// slot tables.
Ptr<ChoiceDialogRecord> TakeDialogSlot(u32 return_address, MenuSlotRoutine update,
                                       MenuSlotRoutine final);

inline bool Pressed(u64 word) {
  return (word & (MenuNewPress(kMenuCross) | MenuNewPress(kMenuCircle))) != 0;
}

// Sixteen frames after the decision the dialog is finished; `free_input` says whether the menu
// takes buttons again.
void CountClosing(bool free_input);
void CountFrame();

}  // namespace lifted::dialogs
