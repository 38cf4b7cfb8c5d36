// The keypad's parameter blocks, which its two pages lay out in two places.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct KeypadLayout {
  F32 left, top;  // of the first key
  F32 key_height;
  F32 list_lefts[3], list_rights[3];  // of the column lists
  F32 list_top, list_bottom;
};

// Fills the fourteen key windows and labels and the three column lists; the two pages differ only
// in the places and the keys' height.
void LayOutKeypad(const KeypadLayout& layout);

}  // namespace lifted
