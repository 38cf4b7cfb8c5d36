// Properties of the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The number by which the system knows the calling thread; never 0.
std::uint32_t ThisThreadId();

// The name that debuggers and profilers show.
void NameThisThread(const std::string& name);

// Runs `action` when the calling thread ends, the latest first. Use this in place of a thread_local
// object with a destructor, which MinGW runs after freeing the object's storage.
void AtThreadExit(std::function<void()> action);

}  // namespace platform
