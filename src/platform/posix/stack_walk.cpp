// No thread can suspend another here, so the inspected thread walks its own stack in the handler
// of a signal.
#include "platform/stack_walk.h"

#include <unwind.h>

#include <algorithm>
#include <csignal>
#include <mutex>

#include "platform/posix/posix.h"
#include "platform/posix/stack_walk.h"
#include "platform/wait.h"

namespace platform {
namespace {

// A thread that blocks the signal never answers.
constexpr std::int64_t kAnswerTimeoutNs = 2'000'000'000;

// One request at a time. Its handler and its time-out race to take it out of `waiting_for`.
struct Request {
  std::atomic<pid_t> waiting_for = 0;
  std::atomic<std::uint32_t> answered = 0;
  std::span<std::uint64_t> frames;
  const std::function<void()>* while_stopped = nullptr;

  bool Take(pid_t thread) { return waiting_for.compare_exchange_strong(thread, 0); }
};

constinit std::mutex request_mutex;
constinit Request request;

int InspectionSignal() { return SIGRTMIN + 4; }

void Answer(int, siginfo_t*, void* context) {
  if (!request.Take(gettid())) return;
  const int saved_errno = errno;
  WalkStack(*static_cast<const ucontext_t*>(context), request.frames);
  if (*request.while_stopped) (*request.while_stopped)();
  request.answered = 1;
  WakeAll(request.answered);
  errno = saved_errno;
}

void InstallHandler() {
  // The unwinder sets itself up on first use, which must not happen inside the handler.
  _Unwind_Backtrace([](_Unwind_Context*, void*) { return _URC_END_OF_STACK; }, nullptr);
  struct sigaction action = {};
  action.sa_sigaction = Answer;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(InspectionSignal(), &action, nullptr);
}

bool AwaitAnswer(std::int64_t timeout_ns) {
  const std::int64_t start = MonotonicNs();
  while (!request.answered && MonotonicNs() - start < timeout_ns) {
    WaitWhileEqual(request.answered, 0, kAnswerTimeoutNs);
  }
  return request.answered;
}

struct Walk {
  std::span<std::uint64_t> frames;
  std::size_t count = 0;
};

_Unwind_Reason_Code VisitFrame(_Unwind_Context* context, void* data) {
  Walk& walk = *static_cast<Walk*>(data);
  const std::uint64_t address = _Unwind_GetIP(context);
  const bool in_handler = walk.count == 0 && address != walk.frames[0];
  if (!in_handler) walk.frames[walk.count++] = address;
  return walk.count < walk.frames.size() ? _URC_NO_REASON : _URC_END_OF_STACK;
}

}  // namespace

void WalkStack(const ucontext_t& interrupted, std::span<std::uint64_t> frames) {
  frames[0] = interrupted.uc_mcontext.gregs[REG_RIP];
  Walk walk{frames};
  _Unwind_Backtrace(VisitFrame, &walk);
}

struct ThreadInspector::State {
  pid_t thread;
};

ThreadInspector::ThreadInspector(std::uint32_t thread_id)
    : state_(new State{static_cast<pid_t>(thread_id)}) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
}

ThreadInspector::~ThreadInspector() = default;

bool ThreadInspector::Capture(std::span<std::uint64_t> frames,
                              const std::function<void()>& while_stopped) {
  std::ranges::fill(frames, 0);
  const std::lock_guard lock(request_mutex);
  request.frames = frames;
  request.while_stopped = &while_stopped;
  request.answered = 0;
  request.waiting_for = state_->thread;

  const bool sent = tgkill(getpid(), state_->thread, InspectionSignal()) == 0;
  if (sent && AwaitAnswer(kAnswerTimeoutNs)) return true;
  return request.Take(state_->thread) ? sent : AwaitAnswer(kForever);
}

}  // namespace platform
