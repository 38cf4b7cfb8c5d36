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

void ReopenOutput(const char* device) {
  for (std::FILE* stream : {stdout, stderr}) std::freopen(device, "w", stream);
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

void AttachParentConsole() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const bool has_output = output && output != INVALID_HANDLE_VALUE;
  if (!has_output && AttachConsole(ATTACH_PARENT_PROCESS)) ReopenOutput("CONOUT$");
}

namespace {

// The standard streams' descriptors before the first redirection; -1 where the process had none.
int console_output = -1;
int console_error = -1;

void KeepConsole() {
  static const bool kept = [] {
    // A windowed program without a console has streams without descriptors, which _dup refuses.
    for (const auto& [stream, kept] :
         {std::pair{stdout, &console_output}, std::pair{stderr, &console_error}}) {
      std::fflush(stream);
      if (_fileno(stream) >= 0) *kept = _dup(_fileno(stream));
    }
    return true;
  }();
  static_cast<void>(kept);
}

}  // namespace

bool WriteToConsole(std::string_view text) {
  if (console_error < 0) return false;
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
  ReopenOutput("NUL");  // Without a console the streams have no descriptors to replace.
  for (std::FILE* stream : {stdout, stderr}) {
    _dup2(file, _fileno(stream));
    std::setvbuf(stream, nullptr, _IONBF, 0);
    // A child that held the file open would keep the next start from renaming it.
    SetHandleInformation(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))),
                         HANDLE_FLAG_INHERIT, 0);
  }
  _close(file);
  return true;
}

}  // namespace platform
