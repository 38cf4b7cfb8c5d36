// The vertex data of one packet at a moment between two frames. Pure; any thread.
#pragma once

#include "runtime/gs/between/motion.h"

namespace ps2host::gs {

// `a` and `b` are the PACKED packet in the two frames and `out` a copy of `b`, all from the tag on.
// Moves positions, colours, texture coordinates and fog in `out` to `t` of the way from `a` to `b`.
// Where the vertices have a Q, they move in a straight line in space rather than on the screen.
void BlendPacket(const GifTag& tag, std::span<const u32> a, std::span<const u32> b, float t,
                 const BlendWindow& window, std::span<u32> out);

}  // namespace ps2host::gs
