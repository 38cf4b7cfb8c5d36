// What happens when the process crashes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Crash {
  struct BadAccess {
    std::uint64_t address;
    bool write;
  };

  std::uint32_t code = 0;  // The exception code, or the signal's number.
  std::uint32_t thread_id = 0;
  std::optional<BadAccess> bad_access;
  std::array<std::uint64_t, 24> frames = {};  // As ThreadInspector gives them.
};

// The first crash calls `handler`, while the other threads run on, and then ends the process in
// the system's own way.
void SetCrashHandler(void (*handler)(const Crash&));

// Has a crash start this executable again with `arguments`. Everything is prepared now, and the
// child starts before the handler runs: a crashed process may not get far.
void StartChildOnCrash(const std::vector<std::string>& arguments);

// For that child. Returns at once when there is no such process.
void WaitForProcessEnd(std::uint32_t process_id, std::int64_t timeout_ns);

bool DebuggerAttached();

}  // namespace platform
