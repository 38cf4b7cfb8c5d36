// Facts about the computer and its user. Any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// "Windows" or "Linux".
const char* SystemName();

// These are empty, or 0, when the system does not say.
std::string SystemVersion();
std::string ProcessorName();
std::uint64_t PhysicalMemoryBytes();
std::string HomeDirectory();

std::tm LocalTimeNow();

// Keeps the process on the processors whose bits are set. Call it before other threads start.
bool SetProcessAffinity(std::uint64_t mask);

}  // namespace platform
