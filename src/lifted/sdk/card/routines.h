// The memory-card library. A call only starts its request and returns 0, or something else when it
// cannot; one request runs at a time, and McSync gives its outcome. McOpen's flags and McSeek's
// origins are the file client's.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kMcWait = 0, kMcPoll = 1;  // McSync's modes

enum McSyncResult : i32 { kMcIdle = -1, kMcRunning = 0, kMcFinished = 1 };

struct McDirectoryEntry : Record {
  SIZE(64);
  FIELD(0x00, created, u8[8]);
  FIELD(0x08, modified, u8[8]);
  FIELD(0x10, size, u32);
  FIELD(0x14, attributes, u16);
  FIELD(0x20, name, char[32]);
};

#include "lifted/sdk/card/routines.def"

}  // namespace lifted
