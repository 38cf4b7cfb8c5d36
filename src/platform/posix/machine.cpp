/*
 * Answers questions about the system, the user's home and calendar time straight from the C
 * library, and restricts processors; nothing is cached between calls.
 */
#include "platform/machine.h"

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/environment.h"

namespace platform {

const char* SystemName() { return "Linux"; }

std::string SystemVersion() {
  utsname system;
  return uname(&system) == 0 ? system.release : "";
}

std::uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  // The product is taken in 64 bits; sysconf's -1 for an unknown count becomes 0.
  return pages > 0 ? static_cast<std::uint64_t>(pages) * sysconf(_SC_PAGESIZE) : 0;
}

std::string HomeDirectory() { return GetEnv("HOME").value_or(""); }

std::tm LocalTime(std::time_t time) {
  std::tm parts{};
  localtime_r(&time, &parts);
  return parts;
}

std::tm UtcTime(std::time_t time) {
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts;
}

// Bit n selects processor n: mask 5 allows processors 0 and 2. Pid 0 means the calling thread,
// whose mask later threads inherit.
bool SetProcessAffinity(std::uint64_t mask) {
  cpu_set_t processors;
  CPU_ZERO(&processors);
  for (int processor = 0; processor < 64; ++processor) {
    if (mask >> processor & 1) CPU_SET(processor, &processors);
  }
  return sched_setaffinity(0, sizeof processors, &processors) == 0;
}

}  // namespace platform
