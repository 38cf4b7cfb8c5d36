#pragma once

#include <cstdint>
#include <span>

#include "platform/win32/win32.h"

namespace platform {

// Fills `frames`, which hold zeros, from a stopped thread's registers.
void WalkStack(CONTEXT context, std::span<std::uint64_t> frames);

}  // namespace platform
