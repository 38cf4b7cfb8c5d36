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

std::tm LocalTime(std::time_t time);
std::tm UtcTime(std::time_t time);
inline std::tm LocalTimeNow() { return LocalTime(std::time(nullptr)); }

// Keeps the process on the processors whose bits are set. Call it before other threads start.
bool SetProcessAffinity(std::uint64_t mask);

}  // namespace platform
