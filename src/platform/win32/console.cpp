#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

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

bool RedirectOutput(const std::string& path, std::string& error) {
  const int file = _wsopen(Widen(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT,
                           _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (file < 0) {
    error = std::generic_category().message(errno);
    return false;
  }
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
