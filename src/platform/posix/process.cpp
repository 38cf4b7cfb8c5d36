/*
 * Starts child processes with posix_spawnp, collects their output and exit codes, and sets how
 * this process reacts to certain signals and to exit(). Start prepares the descriptors and a list
 * of actions that the child performs before its program begins, then hands the pid and the pipe's
 * read end to a Process. Wait and Kill share the remembered exit code, which marks a pid that must
 * not be used again. The exit guards keep pids in atomics, so that a handler can tell the
 * registering process from a forked child.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/posix/posix.h"

namespace platform {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

  // The copies made by dup2 lack the close-on-exec flag, so the child keeps streams 1 and 2 while
  // the original descriptor closes when its program starts.
  void SendOutputTo(int descriptor) {
    posix_spawn_file_actions_adddup2(&actions_, descriptor, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions_, descriptor, STDERR_FILENO);
  }
  // The standard streams from and to nowhere, and nothing else open.
  void InheritNothing() {
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Closes everything from descriptor 3 up. It comes last so that the three streams are already
    // in place.
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
  }
  void Enter(const std::string& directory) {
    posix_spawn_file_actions_addchdir_np(&actions_, directory.c_str());
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// A child begins with the default actions of SIGPIPE and SIGXFSZ, as programs expect, whatever
// this process does.
class SpawnAttributes {
 public:
  // A signal that is ignored stays ignored across exec, unlike one with a handler, so the defaults
  // must be asked for. The set has no effect without the POSIX_SPAWN_SETSIGDEF flag.
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace

std::string ExecutablePath() {
  // Remembered, because the link follows the file when an update renames it.
  static const std::string path = [] {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink adds no terminating null, so the length bounds the string; its -1 on failure
    // becomes an empty path.
    return std::string(buffer, std::max<ssize_t>(length, 0));
  }();
  return path;
}

std::uint32_t ProcessId() { return getpid(); }

void ExitNow(int code) { _exit(code); }

void IgnoreBrokenPipes() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

void FailWritesPastTheFileSizeLimit() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

namespace {

std::atomic<pid_t> g_guarded_parent = 0;

// After a fork getpid() differs from the remembered pid, so the child stops here, before the
// handlers registered earlier; in the parent this returns and they run as usual.
void EndIfForkedChild() {
  if (getpid() != g_guarded_parent) _exit(1);
}

}  // namespace

namespace {

// Zero, which getpid() does not return, means that no exit code has been chosen.
std::atomic<pid_t> g_exiting_process = 0;
std::atomic<int> g_exit_code = 0;

void ExitWithChosenCode() {
  if (getpid() != g_exiting_process) return;  // a forked child, whose guard comes first
  // _exit skips the flushing that exit() would do later, so buffered stdio output is written out
  // first.
  std::fflush(nullptr);
  _exit(g_exit_code);
}

}  // namespace

// Registered at each call, so that it comes before the destructors of what was made since.
void ExitWithIfALibraryExits(int code) {
  g_exit_code = code;
  g_exiting_process = getpid();
  std::atexit(ExitWithChosenCode);
}

void RenewLibraryExitGuard() {
  // Registering the handler again is harmless: the first one to run in this process ends it.
  if (g_exiting_process == getpid()) std::atexit(ExitWithChosenCode);
}

// Exit handlers run last registered first, so the guard must be registered after every handler it
// is to keep from the child: once per call, and calls are few (one per dialog shown).
void EndForkedChildrenAtOnce() {
  g_guarded_parent = getpid();
  std::atexit(EndIfForkedChild);
}

// Once exit_code is set, the child has been reaped or cannot be waited for, and the system may
// give its id to another process.
struct Process::State {
  pid_t id = 0;
  UniqueDescriptor output;
  std::optional<int> exit_code;
};

Process::Process(std::unique_ptr<State> state) : state_(std::move(state)) {}

// A single check without blocking, which reaps a child that has already ended so that it does not
// stay a zombie.
Process::~Process() { Wait(0); }

std::unique_ptr<Process> Process::Start(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const ProcessOptions& options, std::string& error) {
  auto state = std::make_unique<State>();
  // Closes this process's copy of the write end on every return. If it stayed open, Read would not
  // see the end of the output after the child had gone.
  UniqueDescriptor childs_output;
  if (options.output == ChildOutput::kDiscard) {
    childs_output = UniqueDescriptor(open("/dev/null", O_WRONLY | O_CLOEXEC));
  } else if (int ends[2]; options.output == ChildOutput::kCapture && pipe2(ends, O_CLOEXEC) == 0) {
    state->output = UniqueDescriptor(ends[0]);
    childs_output = UniqueDescriptor(ends[1]);
  }
  // An empty descriptor here means that open or pipe2 failed, and errno still holds the reason.
  if (options.output != ChildOutput::kInherit && !childs_output) {
    error = ErrorText();
    return nullptr;
  }

  SpawnActions actions;
  if (childs_output) actions.SendOutputTo(childs_output.get());
  if (!options.inherit_handles) actions.InheritNothing();
  if (!options.directory.empty()) actions.Enter(options.directory);

  // By convention the first argument is the program itself, and a null pointer ends the list. The
  // pointers borrow from the caller's strings, which outlive the spawn; the casts only satisfy its
  // signature.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const SpawnAttributes attributes;
  // posix_spawnp returns its error code instead of setting errno, hence the explicit argument to
  // ErrorText.
  if (const int code = posix_spawnp(&state->id, argv[0], actions.get(), attributes.get(),
                                    argv.data(), environ)) {
    error = ErrorText(code);
    return nullptr;
  }
  return std::unique_ptr<Process>(new Process(std::move(state)));
}

std::uint32_t Process::id() const { return state_->id; }

std::optional<int> Process::Wait(std::int64_t timeout_ns) {
  const std::int64_t start = MonotonicNs();
  while (!state_->exit_code) {
    int status = 0;
    // Forever blocks in waitpid; any other time-out polls about once a millisecond, where 0 means
    // still running. The check precedes the clock, so even a time-out of 0 notices a child that
    // has ended.
    const pid_t ended = Uninterrupted(
        [&] { return waitpid(state_->id, &status, timeout_ns == kForever ? 0 : WNOHANG); });
    if (ended < 0) {
      // The child cannot be waited for, for example because it was reaped elsewhere. Storing -1
      // ends the loop and makes later calls return at once.
      state_->exit_code = -1;
    } else if (ended > 0) {
      // A child that calls exit(3) gives 3; one ended by SIGKILL, signal 9, gives 137.
      state_->exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (MonotonicNs() - start >= timeout_ns) {
      break;
    } else {
      SleepNs(kNsPerMs);
    }
  }
  return state_->exit_code;
}

void Process::Kill() {
  // A reaped id may already belong to another process, which must not be hit.
  if (!state_->exit_code) kill(state_->id, SIGKILL);
}

std::optional<std::string> Process::Read(std::int64_t timeout_ns) {
  if (!state_->output) return std::nullopt;
  pollfd request{.fd = state_->output.get(), .events = POLLIN};
  // Rounds down to whole milliseconds: 2,500,000 ns waits 2 ms, and less than 1 ms only looks. The
  // clamp keeps long time-outs within poll's int.
  const int timeout_ms =
      timeout_ns == kForever ? -1 : std::clamp<std::int64_t>(timeout_ns / kNsPerMs, 0, INT_MAX);
  // Zero means time-out. A closed write end also counts as ready, so read then returns 0 and the
  // caller gets nothing rather than an empty string.
  if (Uninterrupted([&] { return poll(&request, 1, timeout_ms); }) == 0) return "";

  char buffer[16384];
  const ssize_t count = Uninterrupted([&] { return read(request.fd, buffer, sizeof buffer); });
  if (count <= 0) return std::nullopt;
  return std::string(buffer, count);
}

}  // namespace platform
