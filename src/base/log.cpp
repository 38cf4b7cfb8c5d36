/*
 * Writes each diagnostic to standard error as one flushed line and remembers the first failure
 * reported to a handler. Log goes straight to WriteLine; LogDiagnostic queues its line while
 * holding is on, and ReleaseDiagnostics writes the queue out. A failed write leads to
 * NoteFailedWrite, which stores the reason and calls the handler.
 */
#include "base/log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <vector>

#include "base/text.h"

namespace ps2host {
namespace {

struct LogWrites {
  LogFailureHandler on_failure;
  std::atomic<bool> failed = false;
  std::mutex lock;
  std::string reason;
};

LogWrites& Writes() {
  static auto& writes = *new LogWrites;  // Other threads log until the process ends.
  return writes;
}

struct HeldDiagnostics {
  std::mutex lock;
  bool holding = false;
  std::vector<std::string> lines;
};

HeldDiagnostics& Held() {
  static auto& held = *new HeldDiagnostics;
  return held;
}

void NoteFailedWrite(int error, const std::string& line) {
  LogWrites& writes = Writes();
  // Without a handler the flag stays clear, so a failure after one is set still counts as the
  // first. The exchange lets a single thread through, and a handler whose own logging fails is not
  // called again.
  if (!writes.on_failure || writes.failed.exchange(true)) return;
  const std::string reason = std::generic_category().message(error != 0 ? error : EIO);
  {
    const std::lock_guard held(writes.lock);
    writes.reason = reason;
  }
  // Called with `writes.lock` released, so the handler can call LogWriteFailure.
  writes.on_failure(reason, line);
}

// `line` ends with its break.
void WriteLine(const std::string& line) {
  // A short write need not set errno. Clearing it makes NoteFailedWrite fall back to EIO instead
  // of reporting an older error.
  errno = 0;
  const bool written =
      std::fwrite(line.data(), 1, line.size(), stderr) == line.size() && std::fflush(stderr) == 0;
  if (!written) NoteFailedWrite(errno, line);
}

}  // namespace

void Log(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string line = FormatList(format, arguments) + '\n';
  va_end(arguments);
  WriteLine(line);
}

void LogDiagnostic(const std::string& line) {
  HeldDiagnostics& held = Held();
  const std::lock_guard locked(held.lock);
  if (held.holding) {
    held.lines.push_back(line + '\n');
  } else {
    WriteLine(line + '\n');
  }
}

void HoldDiagnostics() {
  HeldDiagnostics& held = Held();
  const std::lock_guard locked(held.lock);
  held.holding = true;
}

void ReleaseDiagnostics() {
  HeldDiagnostics& held = Held();
  const std::lock_guard locked(held.lock);  // a line logged meanwhile comes after the held ones
  for (const std::string& line : held.lines) WriteLine(line);
  held.lines.clear();
  held.holding = false;
}

void WhenLogWritesFail(LogFailureHandler on_failure) {
  Writes().on_failure = std::move(on_failure);
}

std::string LogWriteFailure() {
  LogWrites& writes = Writes();
  const std::lock_guard held(writes.lock);
  return writes.reason;
}

}  // namespace ps2host
