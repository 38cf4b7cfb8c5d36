// without_handles PROGRAM [ARGUMENT...]: starts the program as the desktop does, with no standard
// handles and no console, waits for it, and ends with its exit code (125 when it cannot start).
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
  // The rest of this program's command line, unchanged, after its own name.
  const wchar_t* rest = GetCommandLineW();
  for (bool quoted = false; *rest && (quoted || (*rest != L' ' && *rest != L'\t')); ++rest) {
    if (*rest == L'"') quoted = !quoted;
  }
  while (*rest == L' ' || *rest == L'\t') ++rest;
  std::wstring command_line = rest;

  STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};  // all null
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                      nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "without_handles: cannot start %ls (error %lu)\n", rest, GetLastError());
    return 125;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 125;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
