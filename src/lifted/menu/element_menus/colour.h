// The colour quadword that the drawers of outlines, grids and masks copy into every vertex.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// A word below 256, negative ones included, is one grey level for red, green and blue; any other
// is split, and its red word keeps whatever stands above the red byte.
inline void StoreMenu2DColour(Ptr<Quadword> rgba, i32 colour) {
  constexpr i32 kGreyLimit = 256;
  if (colour >= kGreyLimit) {
    rgba->words[0] = static_cast<u32>(colour >> 16);
    rgba->words[1] = static_cast<u32>(colour >> 8 & 0xFF);
    rgba->words[2] = static_cast<u32>(colour & 0xFF);
  } else {
    rgba->words[0] = static_cast<u32>(colour);
    rgba->words[2] = static_cast<u32>(colour);
    rgba->words[1] = static_cast<u32>(colour);
  }
}

}  // namespace lifted
