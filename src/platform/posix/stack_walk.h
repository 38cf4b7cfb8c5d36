#pragma once

#include <ucontext.h>

#include <cstdint>
#include <span>

namespace platform {

// Inside a signal handler: fills `frames`, which hold zeros, from the place that was interrupted.
void WalkStack(const ucontext_t& interrupted, std::span<std::uint64_t> frames);

}  // namespace platform
