// The process's entry point. The C runtime has not started yet, so only the system is called.
#include "port/entry/processor_check.h"

#include <windows.h>

extern "C" int WinMainCRTStartup();

namespace ps2host {
namespace {

bool TestSwitchIsSet() {
  wchar_t value[8];
  return GetEnvironmentVariableW(L"PS2HOST_TEST_NO_AVX2", value, ARRAYSIZE(value)) != 0;
}

bool FindSse4Sibling(wchar_t (&path)[MAX_PATH]) {
  constexpr wchar_t kSuffix[] = L"-sse4.exe";
  constexpr DWORD kExtensionLength = 4;
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length < kExtensionLength || length >= MAX_PATH) return false;
  if (path[length - kExtensionLength] == L'.') length -= kExtensionLength;
  if (length + ARRAYSIZE(kSuffix) > MAX_PATH) return false;
  lstrcpyW(path + length, kSuffix);
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

constexpr wchar_t kCaption[] = L"Processor not supported";

// As the box for a missing sibling, with the file that is there in the sibling's place named: an
// empty or cut copy, a text file or a folder.
void TellSiblingCannotStart(const wchar_t* path, DWORD error) {
  constexpr wchar_t kBefore[] =
      L"" GV2_NEEDS_AVX2_TEXT L"\n\nThe \"-sse4\" executable for a processor without it cannot be "
      L"started (system error ";
  constexpr wchar_t kAfter[] =
      L"): it may be damaged or incomplete. Install the game again to replace it.\n\n";
  wchar_t digits[11];  // of a 32-bit number, with the terminator
  wchar_t* first = digits + ARRAYSIZE(digits) - 1;
  *first = L'\0';
  do {
    *--first = static_cast<wchar_t>(L'0' + error % 10);
    error /= 10;
  } while (error != 0);
  wchar_t text[ARRAYSIZE(kBefore) + ARRAYSIZE(digits) + ARRAYSIZE(kAfter) + MAX_PATH];
  lstrcpyW(text, kBefore);
  lstrcatW(text, first);
  lstrcatW(text, kAfter);
  lstrcatW(text, path);  // of at most MAX_PATH units, with its terminator
  MessageBoxW(nullptr, text, kCaption, MB_ICONERROR);
}

DWORD RelaunchSibling(const wchar_t* path) {
  // CreateProcessW may write into the command line.
  const SIZE_T bytes = (lstrlenW(GetCommandLineW()) + 1) * sizeof(wchar_t);
  auto* command_line = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, bytes));
  if (!command_line) return kExitSiblingFailed;
  lstrcpyW(command_line, GetCommandLineW());

  STARTUPINFOW startup = {
      .cb = sizeof startup,
      .dwFlags = STARTF_USESTDHANDLES,
      .hStdInput = GetStdHandle(STD_INPUT_HANDLE),
      .hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE),
      .hStdError = GetStdHandle(STD_ERROR_HANDLE),
  };
  // Typed at a prompt, this windowed program starts with no standard handles and no console, and
  // the sibling looks for the console of its parent: it finds the prompt's once this process holds
  // it. The handles that it is given stay those that this process was started with.
  if (!startup.hStdOutput || startup.hStdOutput == INVALID_HANDLE_VALUE) {
    AttachConsole(ATTACH_PARENT_PROCESS);
  }
  PROCESS_INFORMATION sibling;
  if (!CreateProcessW(path, command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &sibling)) {
    TellSiblingCannotStart(path, GetLastError());
    return kExitSiblingFailed;
  }
  WaitForSingleObject(sibling.hProcess, INFINITE);
  DWORD exit_code = kExitSiblingFailed;
  GetExitCodeProcess(sibling.hProcess, &exit_code);
  CloseHandle(sibling.hThread);
  CloseHandle(sibling.hProcess);
  return exit_code;
}

}  // namespace

extern "C" int CheckProcessorAndStart() {
  if (ProcessorHasAvx2() && !TestSwitchIsSet()) return WinMainCRTStartup();
  wchar_t sibling[MAX_PATH];
  if (FindSse4Sibling(sibling)) ExitProcess(RelaunchSibling(sibling));
  MessageBoxW(nullptr, L"" GV2_UNSUPPORTED_PROCESSOR_TEXT, kCaption, MB_ICONERROR);
  ExitProcess(kExitUnsupportedProcessor);
}

}  // namespace ps2host
