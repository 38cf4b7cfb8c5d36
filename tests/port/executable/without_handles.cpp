// without_handles [--output-only] PROGRAM [ARGUMENT...]: starts the program as the desktop does,
// with no standard handles and no console, waits for it, and ends with its exit code (125 when it
// cannot start). With --output-only, it is given this program's standard output alone, and no
// standard input or error.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The command line after its first word, unchanged.
const wchar_t* AfterFirstWord(const wchar_t* command_line) {
  for (bool quoted = false;
       *command_line && (quoted || (*command_line != L' ' && *command_line != L'\t'));
       ++command_line) {
    if (*command_line == L'"') quoted = !quoted;
  }
  while (*command_line == L' ' || *command_line == L'\t') ++command_line;
  return command_line;
}

}  // namespace

int main() {
  const wchar_t* rest = AfterFirstWord(GetCommandLineW());
  constexpr std::wstring_view kOutputOnly = L"--output-only";
  const bool output_only = std::wstring_view(rest).starts_with(kOutputOnly) &&
                           (rest[kOutputOnly.size()] == L' ' || rest[kOutputOnly.size()] == L'\t');
  if (output_only) rest = AfterFirstWord(rest);
  std::wstring command_line = rest;

  STARTUPINFOW startup{.cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES};  // all null
  DWORD flags = DETACHED_PROCESS;
  if (output_only) {
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    SetHandleInformation(startup.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    flags = 0;
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, output_only, flags, nullptr,
                      nullptr, &startup, &process)) {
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
