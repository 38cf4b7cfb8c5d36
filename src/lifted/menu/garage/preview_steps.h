// What the preview's update and its close share: the copy of a separate part's model.
#pragma once

#include "lifted/menu/garage/records.h"

namespace lifted::garage {

// A separate part's model, 32 KB, forward in passes of 32 bytes; each pass reads its four
// doublewords before it writes them, which the in-line copy of any alignment does as well, as
// the two areas never overlap.
inline void PreviewBlockCopy(Ptr<u8> from, Ptr<u8> to) {
  constexpr u32 kPass = 32;
  for (u32 done = 0; done < GaragePreviewRecord::kModelBytes; done += kPass) {
    LoopHead();
    MoveBlock(to + static_cast<i32>(done), from + static_cast<i32>(done), kPass);
  }
}

}  // namespace lifted::garage
