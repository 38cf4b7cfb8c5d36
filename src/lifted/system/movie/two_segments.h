// How a ring's two free segments take a source of one or two pieces, whatever copies the bytes:
// the first segment is filled from the first piece, and from the second when the first runs out.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

template <class Place, class Copy>
i32 SplitAcrossTwoSegments(Place first, i32 first_length, Place second, Ptr<u8> source,
                           i32 source_length, Ptr<u8> source2, i32 source2_length, Copy copy) {
  if (first_length <= source_length) {
    copy(first, source, first_length);
    copy(second, source + first_length, source_length - first_length);
    copy(second + (source_length - first_length), source2, source2_length);
  } else if (source2_length >= first_length - source_length) {
    const i32 room = first_length - source_length;
    copy(first, source, source_length);
    copy(first + source_length, source2, room);
    copy(second, source2 + room, source2_length - room);
  } else {
    copy(first, source, source_length);
    copy(first + source_length, source2, source2_length);
  }
  return source_length + source2_length;
}

}  // namespace lifted
