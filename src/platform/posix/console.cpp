#include "platform/console.h"

#include <fcntl.h>

#include <cstdio>
#include <utility>

#include "platform/posix/posix.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv, argv + argc}; }

namespace {

// The standard streams' descriptors before the first redirection; -1 when they were closed.
int console_output = -1;
int console_error = -1;

void KeepConsole() {
  static const bool kept = [] {
    // Started with standard error closed, the process says on standard output what it has to say.
    if (fcntl(STDERR_FILENO, F_GETFD) < 0 && fcntl(STDOUT_FILENO, F_GETFD) >= 0) {
      dup2(STDOUT_FILENO, STDERR_FILENO);
    }
    console_output = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    console_error = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    return true;
  }();
  static_cast<void>(kept);
}

}  // namespace

// Every process inherits its terminal. It is kept at the start, before a file that the process
// opens can take the descriptor of a standard stream that it was started without.
void AttachParentConsole() { KeepConsole(); }

bool HasConsole() {
  KeepConsole();  // before the first redirection, where the streams go now
  return console_error >= 0;
}

bool WriteToConsole(std::string_view text) {
  if (console_error < 0) return false;
  while (!text.empty()) {
    const ssize_t written =
        Uninterrupted([&] { return write(console_error, text.data(), text.size()); });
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
    dup2(console, fileno(stream));
  }
  return true;
}

bool RedirectOutput(const std::string& path, std::string& error) {
  KeepConsole();  // before the file can take the descriptor of a closed stream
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
