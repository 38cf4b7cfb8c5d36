// hold_file PATH: does to a fresh file what a virus scanner or the search indexer does. It opens
// PATH for reading, letting others read, write and remove it (a removal then only marks it for
// deletion, and it stays until the holder lets go), prints "held" and holds it until it is ended.
// A folder it holds as a program holds its current folder: others may add to it and remove what it
// holds, but not remove it. It ends by itself with 1 only after a time that no test takes, ten
// minutes grown by the tests' wall-clock factor; with 2 when PATH cannot be opened.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/files/wall_clock.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hold_file PATH\n");
    return 2;
  }
  const int length = MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, nullptr, 0);
  std::wstring path(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, path.data(), length);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool folder =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const HANDLE held = folder ? nullptr
                             : CreateFileW(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (folder ? !SetCurrentDirectoryW(path.c_str()) : held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s: error %lu\n", argv[1], GetLastError());
    return 2;
  }
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(test::WallClockLimit(std::chrono::minutes(10)).count()));
  if (held) CloseHandle(held);
  return 1;
}
