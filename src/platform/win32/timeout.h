#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/wait.h"
#include "platform/win32/win32.h"

namespace platform {

// A time-out as the Win32 waits take it, rounded up so that a short wait is not a poll.
inline DWORD TimeoutMs(std::int64_t timeout_ns) {
  if (timeout_ns == kForever) return INFINITE;
  if (timeout_ns <= 0) return 0;
  return static_cast<DWORD>(std::min<std::int64_t>((timeout_ns - 1) / 1'000'000 + 1, INFINITE - 1));
}

}  // namespace platform
