// The port-0 analog stick read as the d-pad, for the pause check and the link step.
#pragma once

#include "lifted/records/pad.h"

namespace lifted {

// A tilt this far from the centre counts as a press.
inline constexpr i32 kStickThreshold = 65;

// Adds the d-pad bit of each tilted axis, unless the opposite bit is already set. The word is read
// again before each test.
template <class Word>
void AddStickAsDirections(Ptr<Word> word) {
  const i32 y = PadBuffers[0]->left_y - PadReading::kStickCentre;
  const i32 x = PadBuffers[0]->left_x - PadReading::kStickCentre;
  if (y <= -kStickThreshold) {
    if (!(*word & kButtonDown)) *word = static_cast<Word>(*word | kButtonUp);
  } else if (y >= kStickThreshold) {
    if (!(*word & kButtonUp)) *word = static_cast<Word>(*word | kButtonDown);
  }
  if (x <= -kStickThreshold) {
    if (!(*word & kButtonRight)) *word = static_cast<Word>(*word | kButtonLeft);
  } else if (x >= kStickThreshold) {
    if (!(*word & kButtonLeft)) *word = static_cast<Word>(*word | kButtonRight);
  }
}

}  // namespace lifted
