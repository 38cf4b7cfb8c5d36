// The one-line message dialogs that the screens open through OpenChoiceDialog: where its frame,
// inner area, title and choices stand, filled into the layout that the dialog reads as its
// arguments. The screens differ only in these places.
#pragma once

#include "lifted/menu/shared_dialogs/routines.h"

namespace lifted {

struct ChoiceDialogPlaces {
  F32 outer[4];  // left, top, right, bottom
  F32 inner[4];
  F32 title[2];  // x, y
  F32 text_y;
  F32 choices[4];  // the first's x and y, the second's x and y
};

// The stores all land in the caller's local before the dialog reads it, so their order is not
// seen by anyone.
inline void FillChoiceDialogLayout(Ptr<ChoiceDialogLayout> layout, const ChoiceDialogPlaces& at,
                                   F32 text_x, Ptr<void> style, Ptr<char> text) {
  for (i32 k = 0; k < 4; ++k) layout->outer[k] = at.outer[k];
  for (i32 k = 0; k < 4; ++k) layout->inner[k] = at.inner[k];
  layout->text_area[0] = at.title[0];
  layout->text_area[1] = at.title[1];
  layout->text_x = text_x;
  layout->text_y = at.text_y;
  layout->first_choice_x = at.choices[0];
  layout->first_choice_y = at.choices[1];
  layout->second_choice_x = at.choices[2];
  layout->second_choice_y = at.choices[3];
  layout->unk40 = 104.0f;
  layout->unk44 = 0;  // A message: closed by a press, or by itself after a while.
  layout->unk48 = 100;
  layout->unk4C = 1;
  layout->style = style;
  layout->text = text;
  layout->unk58 = 2;
}

}  // namespace lifted
