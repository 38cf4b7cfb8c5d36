// This process and its children. Arguments are passed as a list and never meet a shell.
// One thread at a time may use a Process.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wait.h"

namespace platform {

std::string ExecutablePath();
std::uint32_t ProcessId();

// Ends the process at once: no destructor runs and no stream is flushed.
[[noreturn]] void ExitNow(int code);

// From this call on, a write to a pipe or a socket whose reader has gone (a closed terminal, a
// display that went away) fails with an error for its writer to handle, instead of ending the
// process by a signal. Children started with Process begin with the system's default again. Call it
// first, before any thread starts. Does nothing where such a write raises no signal.
void IgnoreBrokenPipes();

// From this call on, a write that would take a file past the size limit that the system sets for
// this process fails with an error for its writer to handle, as on a full disk, instead of ending
// the process by a signal. Children started with Process begin with the system's default again.
// Call it first, before any thread starts. Does nothing where there is no such signal.
void FailWritesPastTheFileSizeLimit();

// From this call on, a child forked from this process that ends through exit() ends at once with
// code 1 instead of running this process's exit handlers, which stop threads that only the parent
// has and would hang the child. Call it just before a library may fork such a child (a dialog
// shown from a child that calls exit() when it loses its display). Does nothing where processes
// are not forked.
void EndForkedChildrenAtOnce();

// From this call on, a library that ends the process through exit() (the display's library does
// when its display goes away) ends it at once with `code`, the code that the process was going to
// end with, and not the library's own. A later call changes the code. Exit handlers run last
// registered first, and the static objects made after a call would be destroyed before it ends
// the process: call it, or RenewLibraryExitGuard, again once such an object is made whose
// destructor must not run then (the GPU renderer's, which waits for a device that may wait for the
// display). Calls are few.
void ExitWithIfALibraryExits(int code);
// Where ExitWithIfALibraryExits was called, puts its guard before the destructors of what was made
// since, with the same code; else (a test that runs a part of the program) does nothing.
void RenewLibraryExitGuard();

enum class ChildOutput {
  kInherit,
  kDiscard,
  kCapture,  // Standard output and standard error, merged, for Process::Read.
};

struct ProcessOptions {
  ChildOutput output = ChildOutput::kInherit;
  std::string directory;  // Empty: this process's.
  // False: the child is given none of this process's handles, not even its standard streams (it
  // cannot then keep a file of ours open). `output` must then be kInherit.
  bool inherit_handles = true;
};

class Process {
 public:
  // A `program` without a directory is looked for on the PATH. Returns null, and the system's
  // reason in `error`, when it cannot be started.
  static std::unique_ptr<Process> Start(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const ProcessOptions& options, std::string& error);

  // Leaves the child running.
  ~Process();

  std::uint32_t id() const;

  // The exit code (128 + the signal's number for a child that a signal ended), or nothing if the
  // child still runs after the time-out.
  std::optional<int> Wait(std::int64_t timeout_ns = kForever);

  // On Windows also ends every process that the child started.
  void Kill();

  // The next captured output: empty after the time-out, nothing once the child has closed its end.
  // On Windows also nothing once the child has ended and its output has been read, even if a
  // process that it started still holds its end.
  std::optional<std::string> Read(std::int64_t timeout_ns = kForever);

 private:
  struct State;
  explicit Process(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace platform
