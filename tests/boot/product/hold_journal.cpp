// hold_journal FOLDER SHARING SECONDS SIGNAL NAME...: does to a save's journal what a virus
// scanner, the search indexer, a backup or a sync client does to a fresh file. It prints "waiting",
// waits until FOLDER\save-journal.gv2-tmp names every NAME, opens it sharing as SHARING says,
// prints "held", makes the empty file SIGNAL, holds the journal for SECONDS (a decimal number) and
// ends with 0. The save that it holds the journal of waits for SIGNAL before it ends, so the hold
// always falls between the save's last write and its end. SHARING is one of:
//   deny-deletion  others may read and write it, but not remove or rename it
//   deny-reading   others may only write it
//   share-nothing  others may not open it at all
//   share-all      others may do anything to it, as the search indexer lets them: a removal only
//                  marks it for deletion, and it stays until the holder lets go
// Its wait depends on no machine's speed: it ends with 1 only after a time that no save takes, ten
// minutes grown by the tests' wall-clock factor, when the journal has still not named them all.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/files/wall_clock.h"

namespace {

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.pop_back();
  return wide;
}

struct Sharing {
  const char* name;
  DWORD mode;
};
constexpr Sharing kSharings[] = {
    {"deny-deletion", FILE_SHARE_READ | FILE_SHARE_WRITE},
    {"deny-reading", FILE_SHARE_WRITE},
    {"share-nothing", 0},
    {"share-all", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
};

// An open of the journal, or none. Looking at it while the save writes it shares everything, so
// that it stands in no one's way.
HANDLE Open(const std::wstring& path, DWORD sharing) {
  return CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string Contents(HANDLE file) {
  std::string contents(4096, '\0');
  DWORD count = 0;
  if (!ReadFile(file, contents.data(), static_cast<DWORD>(contents.size()), &count, nullptr)) {
    count = 0;
  }
  contents.resize(count);
  return contents;
}

}  // namespace

int main(int argc, char** argv) {
  const Sharing* sharing = nullptr;
  for (const Sharing& known : kSharings) {
    if (argc > 2 && std::strcmp(argv[2], known.name) == 0) sharing = &known;
  }
  if (argc < 6 || !sharing) {
    std::fprintf(stderr,
                 "usage: hold_journal FOLDER deny-deletion|deny-reading|share-nothing|share-all "
                 "SECONDS SIGNAL NAME...\n");
    return 2;
  }
  const std::wstring journal = Wide(argv[1]) + L"\\save-journal.gv2-tmp";
  const DWORD held_ms = static_cast<DWORD>(std::strtod(argv[3], nullptr) * 1000);
  const std::wstring signal = Wide(argv[4]);
  std::printf("waiting\n");
  std::fflush(stdout);
  const ULONGLONG hang_limit = test::WallClockLimit(std::chrono::minutes(10)).count();
  const ULONGLONG deadline = GetTickCount64() + hang_limit;
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const auto names_all = [&](DWORD mode) {
    const HANDLE file = Open(journal, mode);
    if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    const std::string contents = Contents(file);
    // Each entry ends with the name and a zero byte.
    for (int n = 5; n < argc; ++n) {
      if (contents.find(std::string(argv[n]) + '\0') == std::string::npos) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
      }
    }
    return file;
  };
  while (GetTickCount64() < deadline) {
    if (const HANDLE seen = names_all(kShareAll); seen != INVALID_HANDLE_VALUE) {
      CloseHandle(seen);
      if (const HANDLE held = names_all(sharing->mode); held != INVALID_HANDLE_VALUE) {
        std::printf("held\n");
        std::fflush(stdout);
        const HANDLE said = CreateFileW(signal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (said == INVALID_HANDLE_VALUE) {
          std::fprintf(stderr, "hold_journal: cannot make %ls: error %lu\n", signal.c_str(),
                       GetLastError());
          CloseHandle(held);
          return 1;
        }
        CloseHandle(said);
        Sleep(held_ms);
        CloseHandle(held);
        return 0;
      }
    }
    Sleep(1);
  }
  std::fprintf(stderr, "hold_journal: %ls never named them all in %llu s\n", journal.c_str(),
               hang_limit / 1000);
  return 1;
}
