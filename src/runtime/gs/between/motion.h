// How the vertices of a PACKED packet moved from one frame to the next. Pure; any thread.
//
// Positions are as the packets have them: in sixteenths of a pixel, before XYOFFSET is taken off.
// A packet's words begin with its tag.
#pragma once

#include <algorithm>
#include <span>

#include "runtime/gs/between/packets.h"
#include "runtime/gs/registers/vertex.h"

namespace ps2host::gs {

inline constexpr u32 kMaxCoordinate = 0xFFFF;

struct Point {
  double x = 0;
  double y = 0;
};

// The position in the quadword at `offset`.
inline Point PositionAt(std::span<const u32> packet, u32 offset) {
  return {static_cast<double>(packet[offset] & kMaxCoordinate),
          static_cast<double>(packet[offset + 1] & kMaxCoordinate)};
}

// Rounds to the nearest integer from 0 to `max`. NaN gives 0.
inline u32 RoundInto(double value, u32 max) {
  return value > 0 ? static_cast<u32>(std::min<double>(value, max) + 0.5) : 0;
}

void SetPositionAt(std::span<u32> packet, u32 offset, Point position);

// The part of the screen that matters, both ends included, and the longest believable move.
struct BlendWindow {
  float scale = 256;  // That move, in pixels.
  i32 x0 = 0;
  i32 y0 = 0;
  i32 x1 = kMaxCoordinate;
  i32 y1 = kMaxCoordinate;

  // A picture of 640 x 448 with a margin of 64 pixels.
  static BlendWindow Around(XyOffset origin);

  bool Contains(Point p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  bool IsJump(Point from, Point to) const;
};

// Whether `b` cannot be what `a` drew a frame later: its state differs, or a visible vertex jumped.
bool HasJumped(const GifTag& tag, std::span<const u32> a, std::span<const u32> b,
               const BlendWindow& window);

// Whether the visible vertices went their separate ways, as those of unrelated particles do.
bool IsLoose(const GifTag& tag, std::span<const u32> a, std::span<const u32> b,
             const BlendWindow& window);

// Fits an affine map to the motion from `q` to `p`, two packets with one tag, and moves `target`
// by it, less the fraction `factor`. Returns false, leaving `target` alone, when there is no motion
// to fit or it would make a vertex jump.
bool FitAndMove(std::span<const u32> p, std::span<const u32> q, const GifTag& tag,
                std::span<u32> target, const GifTag& target_tag, float factor,
                const BlendWindow& window);

}  // namespace ps2host::gs
