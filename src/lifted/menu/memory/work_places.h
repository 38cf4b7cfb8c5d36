// Where the menus' work-area layouts place their records: each at the next multiple of 16, as the
// game's own rounding routine gives it.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/memory/routines.h"

namespace lifted {

inline u32 AlignedWorkPlace(u32 address) {
  constexpr u32 kAlignment = 16;
  return RoundUpMultiple(address, kAlignment);
}

// A work initialiser's step: the record goes to the next multiple of 16 from `area`, `pointer`
// publishes where, and the initialiser answers the `bytes` that the record takes.
template <typename Record, Location where>
i32 PlaceWorkRecord(const Place<Ptr<Record>, where>& pointer, Ptr<void> area, i32 bytes) {
  pointer = Ptr<Record>(AlignedWorkPlace(area.address));
  return bytes;
}

}  // namespace lifted
