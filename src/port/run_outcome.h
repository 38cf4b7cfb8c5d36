// How a run ended: turns the run-ending exceptions into a stop reason and an exit code. EE thread.
#pragma once

#include <functional>
#include <string>

#include "port/exit_codes.h"
#include "port/host_options.h"
#include "port/stuck_watchdog.h"

namespace lifted {
struct Abort;
}

namespace ps2host {

class RunOutcome {
 public:
  RunOutcome(const HostOptions& options, const StuckWatchdog& watchdog)
      : options_(options), watchdog_(watchdog) {}

  // Runs `work` and notes what ends it. A failure found while shutting down is added to the
  // reason on a line of its own, and fails a run that had ended well.
  void Watch(const std::function<void()>& work);

  const std::string& reason() const { return reason_; }
  ExitCode exit_code() const { return exit_code_; }
  // The time limit stopped the run, and nothing else failed.
  bool ended_at_time_limit() const { return ended_at_time_limit_; }

 private:
  void Note(const std::string& reason);
  void Fail(const std::string& why);
  void StopAtTimeLimit(const std::string& why);
  void NoteAbort(const lifted::Abort& abort);

  const HostOptions& options_;
  const StuckWatchdog& watchdog_;
  std::string reason_;
  ExitCode exit_code_ = kExitSuccess;
  bool ended_at_time_limit_ = false;
};

}  // namespace ps2host
