// hold_journal FOLDER SECONDS NAME...: does to a save's journal what a virus scanner, the search
// indexer or a sync client does to a fresh file. It prints "waiting", waits until
// FOLDER\save-journal.gv2-tmp names every NAME, opens it without sharing its deletion, prints
// "held", holds it for SECONDS and ends with 0; it ends with 1 when the journal has not named them
// within two minutes.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.pop_back();
  return wide;
}

// An open of the journal, or none. Only one that holds it leaves out the sharing of its deletion,
// so that looking at the journal while the save writes it stands in no one's way.
HANDLE Open(const std::wstring& path, bool held) {
  const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | (held ? 0 : FILE_SHARE_DELETE);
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
  if (argc < 4) {
    std::fprintf(stderr, "usage: hold_journal FOLDER SECONDS NAME...\n");
    return 2;
  }
  const std::wstring journal = Wide(argv[1]) + L"\\save-journal.gv2-tmp";
  const DWORD seconds = std::strtoul(argv[2], nullptr, 10);
  std::printf("waiting\n");
  std::fflush(stdout);
  const ULONGLONG deadline = GetTickCount64() + 120'000;
  const auto names_all = [&](bool held) {
    const HANDLE file = Open(journal, held);
    if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    const std::string contents = Contents(file);
    // Each entry is a mark, the name and a zero byte.
    for (int n = 3; n < argc; ++n) {
      if (contents.find(std::string(argv[n]) + '\0') == std::string::npos) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
      }
    }
    return file;
  };
  while (GetTickCount64() < deadline) {
    if (const HANDLE seen = names_all(false); seen != INVALID_HANDLE_VALUE) {
      CloseHandle(seen);
      if (const HANDLE held = names_all(true); held != INVALID_HANDLE_VALUE) {
        std::printf("held\n");
        std::fflush(stdout);
        Sleep(seconds * 1000);
        CloseHandle(held);
        return 0;
      }
    }
    Sleep(1);
  }
  std::fprintf(stderr, "hold_journal: %ls never named them all\n", journal.c_str());
  return 1;
}
