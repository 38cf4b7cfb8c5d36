// The replay tool's blend mode, which shows what picture blending makes of a capture.
#pragma once

#include "runtime/gs/replay/replay_stream.h"

namespace ps2host::gs {

// The stream with a blended picture between every two of its own. Logs a line for each.
ReplayStream WithBlendedPictures(const ReplayStream& stream, float t);

}  // namespace ps2host::gs
