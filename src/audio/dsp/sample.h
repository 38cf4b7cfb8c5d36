// The units and the fixed-point arithmetic of the console's sound processor.
#pragma once

#include <algorithm>
#include <array>

#include "base/types.h"

namespace ps2host::audio {

inline constexpr u32 kSampleRate = 48000;
inline constexpr u32 kCores = 2;
inline constexpr u32 kVoicesPerCore = 24;
inline constexpr u32 kAllVoices = (1u << kVoicesPerCore) - 1;

// Levels are signed fractions of 15 bits.
inline constexpr i32 kFullLevel = 0x7FFF;

enum Side : u8 { kLeft, kRight };
inline constexpr Side kSides[] = {kLeft, kRight};

template <class T>
using Stereo = std::array<T, 2>;

constexpr i32 Clamp16(i32 value) { return std::min(std::max(value, -0x8000), 0x7FFF); }

// The product must fit 32 bits, as that of two 16-bit values does.
constexpr i32 Scale(i32 sample, i32 level) { return sample * level >> 15; }

}  // namespace ps2host::audio
