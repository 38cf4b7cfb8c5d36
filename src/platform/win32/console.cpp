#include "platform/console.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/win32/win32.h"

// After windows.h.
#include <shellapi.h>

namespace platform {
namespace {

// Whether the descriptor stands for a file, device or pipe of the system. In a windowed program
// started without standard handles (from the desktop or a shortcut), the runtime gives standard
// output and standard error no descriptor (-2), or one over no handle.
bool IsUsable(int descriptor) {
  if (descriptor < 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Makes the standard descriptor `standard` (1 or 2) a duplicate of `file` and sends `stream`
// through it, whether or not it had a descriptor before. Some runtimes' freopen refuses a stream
// without one and leaves it closed, so the stream is given its descriptor directly, in the field of
// msvcrt's FILE that holds it.
void SendStreamTo(std::FILE* stream, int standard, int file) {
  std::fflush(stream);
  if (_dup2(file, standard) == 0) stream->_file = standard;
  std::clearerr(stream);  // writes that failed before, without a descriptor
}

// Standard output and standard error, both.
void SendOutputTo(int file) {
  SendStreamTo(stdout, 1, file);
  SendStreamTo(stderr, 2, file);
}

// Sends both streams to the console, which the process has just attached.
void ReopenOnConsole() {
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  const int file = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_WRONLY | _O_TEXT);
  if (file < 0) {
    CloseHandle(console);
    return;
  }
  SendOutputTo(file);
  if (file != 1 && file != 2) _close(file);
}

// A console reads the bytes that it is given in its own code page, which is seldom UTF-8: a path
// outside ASCII would show as other characters. It is given the text as UTF-16.
bool WriteToWindowsConsole(HANDLE console, std::string_view text) {
  std::wstring wide;
  for (const wchar_t unit : Widen(text)) {
    if (unit == L'\n') wide += L'\r';
    wide += unit;
  }
  for (std::wstring_view rest = wide; !rest.empty();) {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(std::min<size_t>(rest.size(), 1 << 14));
    if (!WriteConsoleW(console, rest.data(), count, &written, nullptr) || written == 0) {
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

namespace {

// The standard streams' descriptors before the first redirection; -1 where the process had none.
int console_output = -1;
int console_error = -1;

void KeepConsole() {
  static const bool kept = [] {
    // Started without standard error, the process says on standard output what it has to say.
    if (!IsUsable(_fileno(stderr)) && IsUsable(_fileno(stdout))) {
      SendStreamTo(stderr, 2, _fileno(stdout));
    }
    // A windowed program without a console has streams with no handle beneath, which is not kept.
    for (const auto& [stream, kept] :
         {std::pair{stdout, &console_output}, std::pair{stderr, &console_error}}) {
      std::fflush(stream);
      if (IsUsable(_fileno(stream))) *kept = _dup(_fileno(stream));
    }
    return true;
  }();
  static_cast<void>(kept);
}

}  // namespace

// A process that holds a console already, as one that its parent started may under Wine, is
// refused the parent's as attached.
void AttachParentConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool has_output = output && output != INVALID_HANDLE_VALUE;
  if (!has_output &&
      (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED)) {
    ReopenOnConsole();
  }
  KeepConsole();  // where the streams go now, for the lines of the start
}

bool HasConsole() {
  KeepConsole();  // before the first redirection, where the streams go now
  return console_error >= 0;
}

bool WriteToConsole(std::string_view text) {
  if (console_error < 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(console_error));
  if (DWORD mode; GetConsoleMode(handle, &mode)) return WriteToWindowsConsole(handle, text);
  while (!text.empty()) {
    const unsigned count = static_cast<unsigned>(std::min<size_t>(text.size(), 1 << 20));
    const int written = _write(console_error, text.data(), count);
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool ReturnOutputToConsole() {
  if (console_error < 0) return false;
  const int output = console_output >= 0 ? console_output : console_error;
  for (const auto& [stream, console] :
       {std::pair{stdout, output}, std::pair{stderr, console_error}}) {
    std::clearerr(stream);
    _dup2(console, _fileno(stream));
  }
  return true;
}

bool RedirectOutput(const std::string& path, std::string& error) {
  // Shared for deleting too, so that a second copy of the game started meanwhile can move this log
  // aside as the previous one, as on other systems, instead of cutting it short under this copy.
  const HANDLE handle = CreateFileW(Widen(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrorText();
    return false;
  }
  const int file = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
  if (file < 0) {
    error = std::generic_category().message(errno);
    CloseHandle(handle);
    return false;
  }
  KeepConsole();
  SendOutputTo(file);
  for (std::FILE* stream : {stdout, stderr}) {
    std::setvbuf(stream, nullptr, _IONBF, 0);
    // A child that held the file open would keep the next start from renaming it.
    SetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))),
                         HANDLE_FLAG_INHERIT, 0);
  }
  // It is one of the two itself when the process was started without them.
  if (file != 1 && file != 2) _close(file);
  return true;
}

}  // namespace platform
