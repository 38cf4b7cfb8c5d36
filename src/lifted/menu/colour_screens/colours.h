// The module's walks over colour values: a copy, a fill from table 3301, a comparison. Each
// touches the fifteen used words of every group and never the last word of a group.
#pragma once

#include "lifted/menu/colour_screens/records.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/frame/screen_queues.h"

namespace lifted {

// Both blocks are taken once: the routines read the bank number again for every word, and nothing
// changes it during the copy.
inline void CopyColourValues(Ptr<ColourValues> to, Ptr<ColourValues> from) {
  for (i32 g = 0; g < kColourGroups; ++g) {
    for (i32 s = 0; s < kColourSlots; ++s) {
      LoopHead();
      for (i32 c = 0; c < kColourComponents; ++c) *to->At(g, s, c) = i32(*from->At(g, s, c));
    }
  }
}

// Every group takes the same fifteen values, of the table-3301 records from `first` on.
inline void FillFromTable3301(Ptr<ColourValues> to, i32 first) {
  for (i32 g = 0; g < kColourGroups; ++g) {
    for (i32 s = 0; s < kColourSlots; ++s) {
      LoopHead();
      for (i32 c = 0; c < kColourComponents; ++c) {
        *to->At(g, s, c) = MenuNumbers3301[first + kColourComponents * s + c]->value.Load();
      }
    }
  }
}

// All sixty words are compared; there is no early way out.
inline bool ColourValuesDiffer(Ptr<ColourValues> a, Ptr<ColourValues> b) {
  bool differ = false;
  for (i32 g = 0; g < kColourGroups; ++g) {
    for (i32 s = 0; s < kColourSlots; ++s) {
      LoopHead();
      for (i32 c = 0; c < kColourComponents; ++c) {
        if (i32(*a->At(g, s, c)) != i32(*b->At(g, s, c))) differ = true;
      }
    }
  }
  return differ;
}

// The prompt comes back with the option that led here. The second argument word stays as the last
// late call in that entry left it, and the prompt receives it.
inline void QueuePromptAgain(Fn<void(i32, i32)> set_up) {
  const i32 index = FindFreeLateCall();
  const i32 second = u32(index) < u32(kLateCalls) ? MenuCallArguments->late[index]->second : 0;
  QueueLateCallAt(index, set_up.pc, MenuScreenStates->two_choice_result, second);
}

}  // namespace lifted
