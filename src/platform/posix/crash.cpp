/*
 * Reports fatal signals and offers the helpers that a watching process needs. SetCrashHandler
 * installs OnCrash, which starts the child prepared by StartChildOnCrash, describes the crash to
 * the handler, then lets the signal's default action end the process. The handler and child
 * arguments pass through atomics, since a signal can arrive on any thread. StartChildOnCrash has
 * to run before a crash for a child to be started.
 */
#include "platform/crash.h"

#include <spawn.h>

#include <csignal>
#include <fstream>

#include "platform/posix/posix.h"
#include "platform/posix/stack_walk.h"
#include "platform/process.h"
#include "platform/wait.h"

namespace platform {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The handler may need a lock that the crashed code holds.
constexpr unsigned kHandlerSeconds = 15;

constinit std::atomic<void (*)(const Crash&)> crash_handler = nullptr;
constinit std::atomic<char**> child_arguments = nullptr;
constinit std::atomic<pid_t> crashed_thread = 0;

void StartChild() {
  pid_t child;
  if (char** arguments = child_arguments) {
    posix_spawn(&child, arguments[0], nullptr, nullptr, arguments, environ);
  }
}

// Reads the fault from the x86-64 registers saved in the signal's context. Only SIGSEGV and SIGBUS
// carry a bad address; for the other signals bad_access stays unset.
Crash Describe(const siginfo_t& signal, const ucontext_t& context) {
  constexpr greg_t kWriteFault = 2;
  Crash crash{.code = static_cast<std::uint32_t>(signal.si_signo),
              .thread_id = static_cast<std::uint32_t>(gettid())};
  if (signal.si_signo == SIGSEGV || signal.si_signo == SIGBUS) {
    crash.bad_access = {reinterpret_cast<std::uint64_t>(signal.si_addr),
                        (context.uc_mcontext.gregs[REG_ERR] & kWriteFault) != 0};
  }
  const std::uint64_t pc = context.uc_mcontext.gregs[REG_RIP];
  if (crash.bad_access && crash.bad_access->address == pc) {
    // A call of a bad address, which the unwinder would try to read.
    crash.frames = {pc, *reinterpret_cast<std::uint64_t*>(context.uc_mcontext.gregs[REG_RSP])};
  } else {
    WalkStack(context, crash.frames);
  }
  return crash;
}

void OnCrash(int number, siginfo_t* signal, void* context) {
  pid_t first = 0;
  // The first thread to crash claims the report. On failure the exchange loads the claimant into
  // `first`, which tells a crash inside the handler, on the same thread, from one on another
  // thread.
  if (crashed_thread.compare_exchange_strong(first, gettid())) {
    StartChild();
    // If the handler hangs, SIGALRM's default action ends the process. The child is started before
    // this, so a hang does not prevent it.
    alarm(kHandlerSeconds);
    crash_handler.load()(Describe(*signal, *static_cast<const ucontext_t*>(context)));
  } else if (first != gettid()) {
    for (;;) pause();  // The first crash ends the process when it has been reported.
  }
  // Reached after the report, or at once when the handler itself crashed. Restoring the default
  // first keeps the raised signal from entering OnCrash again.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// A field of /proc/<process>/status; empty when there is no such process.
std::string StatusField(std::uint32_t process_id, const std::string& label) {
  std::ifstream status("/proc/" + std::to_string(process_id) + "/status");
  for (std::string word; status >> word;) {
    // Only the first word after the label is returned: "State: S (sleeping)" gives "S".
    if (word == label && status >> word) return word;
  }
  return "";
}

}  // namespace

void SetCrashHandler(void (*handler)(const Crash&)) {
  // Stored before the signals are hooked, because OnCrash calls it without a null check.
  crash_handler = handler;
  // So that an overflow of this thread's stack, or of one of its fibers, is reported too.
  static char handler_stack[256 * 1024];
  const stack_t stack = {.ss_sp = handler_stack, .ss_size = sizeof handler_stack};
  sigaltstack(&stack, nullptr);

  struct sigaction action = {};
  action.sa_sigaction = OnCrash;
  // SA_NODEFER leaves the signal unblocked while OnCrash runs, so a second fault there comes back
  // to OnCrash, and the final raise acts at once.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  for (const int number : kCrashSignals) sigaction(number, &action, nullptr);
}

void StartChildOnCrash(const std::vector<std::string>& arguments) {
  // Never destroyed, so the argument pointers outlive static destruction, during which a crash can
  // still come.
  static auto& texts = *new std::vector<std::string>;
  static auto& pointers = *new std::vector<char*>;
  texts = arguments;
  texts.insert(texts.begin(), ExecutablePath());
  // The extra null ends the argument list, as posix_spawn requires. Pointers are taken only once
  // `texts` has its final size, since growth would move the strings.
  pointers.assign(texts.size() + 1, nullptr);
  for (std::size_t i = 0; i < texts.size(); ++i) pointers[i] = texts[i].data();
  child_arguments = pointers.data();
}

void WaitForProcessEnd(std::uint32_t process_id, std::int64_t timeout_ns) {
  constexpr std::int64_t kPollNs = 20'000'000;
  for (const std::int64_t start = MonotonicNs(); MonotonicNs() - start < timeout_ns;) {
    const std::string state = StatusField(process_id, "State:");
    // A zombie has ended but keeps its /proc entry until its parent collects it, so it counts as
    // gone.
    if (state.empty() || state == "Z" || state == "X") return;
    SleepNs(kPollNs);
  }
}

bool DebuggerAttached() {
  const std::string tracer = StatusField(ProcessId(), "TracerPid:");
  return !tracer.empty() && tracer != "0";
}

}  // namespace platform
