// The child of process_test.cpp: prints each argument in brackets and exits with their number.
// "hang" waits for ever; "holds HANDLE" exits with 1 when it has that handle of its parent, else 0;
// "leaves" starts a hanging child of its own on its output, prints that child's id and exits;
// "starts" does the same but hangs instead of exiting; "locks PATH" takes the lock of that file,
// prints "locked" and hangs; "room DIRECTORY" prints the room there in bytes and the file system's
// unit, or "unknown".
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/process.h"
#include "platform/wait.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "hang") {
    for (;;) platform::SleepNs(1'000'000'000);
  }
  if (argc == 2 &&
      (std::string_view(argv[1]) == "leaves" || std::string_view(argv[1]) == "starts")) {
    std::string error;
    const auto child = platform::Process::Start(platform::ExecutablePath(), {"hang"}, {}, error);
    if (!child) return 1;
    std::printf("%u", static_cast<unsigned>(child->id()));
    std::fflush(stdout);
    if (std::string_view(argv[1]) == "leaves") return 0;
    for (;;) platform::SleepNs(1'000'000'000);
  }
  if (argc == 3 && std::string_view(argv[1]) == "locks") {
    std::string error;
    const auto lock = platform::FileLock::TryTake(argv[2], error);
    if (!lock) return 1;
    std::printf("locked");
    std::fflush(stdout);
    for (;;) platform::SleepNs(1'000'000'000);
  }
  if (argc == 3 && std::string_view(argv[1]) == "room") {
    const auto room = platform::RoomInDirectory(argv[2]);
    if (room) {
      std::printf("%llu %llu", static_cast<unsigned long long>(room->bytes),
                  static_cast<unsigned long long>(room->unit));
    } else {
      std::printf("unknown");
    }
    return 0;
  }
  if (argc == 3 && std::string_view(argv[1]) == "holds") {
    const unsigned long long handle = std::strtoull(argv[2], nullptr, 10);
#ifdef _WIN32
    DWORD flags = 0;
    return GetHandleInformation(reinterpret_cast<HANDLE>(handle), &flags) ? 1 : 0;
#else
    return fcntl(static_cast<int>(handle), F_GETFD) != -1 ? 1 : 0;
#endif
  }
  for (int i = 1; i < argc; ++i) std::printf("[%s]", argv[i]);
  return argc - 1;
}
