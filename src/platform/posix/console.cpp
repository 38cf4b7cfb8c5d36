#include "platform/console.h"

#include <fcntl.h>

#include <cstdio>

#include "platform/posix/posix.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

void AttachParentConsole() {}  // Every process inherits its terminal.

bool RedirectOutput(const std::string& path, std::string& error) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
  if (file < 0) {  // A pipe without a reader too, rather than waiting for one.
    error = ErrorText();
    return false;
  }
  fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
  for (std::FILE* stream : {stdout, stderr}) {
    std::fflush(stream);
    dup2(file, fileno(stream));
    std::setvbuf(stream, nullptr, _IONBF, 0);
  }
  // It is one of the two itself when the process was started with them closed.
  if (file > STDERR_FILENO) close(file);
  return true;
}

}  // namespace platform
