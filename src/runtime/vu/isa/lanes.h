// The four fields of a vector register, and masks over them. Any thread.
#pragma once

#include <bit>

#include "base/types.h"

namespace ps2host::vu {

// Lanes are numbered in memory order, but masks hold x in their highest bit, as instructions do.
using LaneMask = u32;

inline constexpr u32 kLaneCount = 4;
inline constexpr LaneMask kX = 8, kY = 4, kZ = 2, kW = 1;
inline constexpr LaneMask kXyz = kX | kY | kZ;
inline constexpr LaneMask kXyzw = kXyz | kW;

constexpr LaneMask LaneBit(u32 lane) { return kX >> lane; }
constexpr char LaneLetter(u32 lane) { return "xyzw"[lane]; }

// `lanes` must not be empty.
constexpr u32 FirstLane(LaneMask lanes) { return kLaneCount - std::bit_width(lanes); }

// `for (u32 lane : Lanes(mask))` visits the lanes of a mask, x first.
class Lanes {
 public:
  constexpr explicit Lanes(LaneMask lanes) : left_(lanes) {}

  constexpr Lanes begin() const { return *this; }
  constexpr Lanes end() const { return Lanes(0); }
  constexpr u32 operator*() const { return FirstLane(left_); }
  constexpr void operator++() { left_ ^= std::bit_floor(left_); }
  constexpr bool operator==(const Lanes&) const = default;

 private:
  LaneMask left_;
};

}  // namespace ps2host::vu
