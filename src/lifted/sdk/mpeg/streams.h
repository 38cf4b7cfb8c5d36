// The stream callbacks that the player has registered.
#pragma once

#include "lifted/sdk/memory_map.h"
#include "lifted/sdk/mpeg/routines.h"

namespace lifted::sdk {

struct StreamEntry : Record {
  SIZE(8);
  FIELD(0, callback, StreamCallback);
  FIELD(4, data, Ptr<void>);
};

inline constexpr i32 kStreamChannels = 16;

// There is one movie at a time.
struct MpegStreams : Record {
  SIZE(0x100);
  FIELD(0x00, video, StreamEntry[kStreamChannels]);
  FIELD(0x80, sound, StreamEntry[kStreamChannels]);
};
inline constexpr Ptr<MpegStreams> kMpegStreams = StateIn<MpegStreams>(Page::kMpeg);

}  // namespace lifted::sdk
