// Speaker layouts, and the conversions between them and between sample formats. Any thread.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "base/types.h"

namespace ps2host::audio {

// In the order of a frame's samples. Stereo has the first two and 5.1 the first six.
enum Speaker : u8 {
  kFrontLeft,
  kFrontRight,
  kCentre,
  kLowFrequency,
  kBackLeft,
  kBackRight,
  kSideLeft,
  kSideRight,
};

inline constexpr u32 kMostChannels = 8;

// Speakers that its layout lacks are 0.
using SpeakerFrame = std::array<float, kMostChannels>;

// Whatever is neither 5.1 nor 7.1 is stereo.
constexpr u32 NormalChannels(u32 channels) { return channels == 6 || channels == 8 ? channels : 2; }

// Moves the sound of speakers that the layout `to` lacks into their neighbours.
inline SpeakerFrame FoldDown(SpeakerFrame frame, u32 from, u32 to) {
  constexpr float kHalfPower = 0.70710677f, kBassShare = 0.25f;
  if (from <= to) return frame;
  for (const u32 side : {0, 1}) {
    float& front = frame[kFrontLeft + side];
    float& back = frame[kBackLeft + side];
    if (to == 2) front += kHalfPower * (frame[kCentre] + back) + kBassShare * frame[kLowFrequency];
    (to == 2 ? front : back) += kHalfPower * frame[kSideLeft + side];
  }
  std::fill(frame.begin() + to, frame.end(), 0.0f);
  return frame;
}

inline float FromPcm16(i32 sample) { return static_cast<float>(sample) / 32768; }

inline i16 ToPcm16(float sample) {
  return static_cast<i16>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767));
}

}  // namespace ps2host::audio
