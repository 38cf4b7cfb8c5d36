/*
 * Collects the code addresses on another thread's stack. Capture suspends the thread, reads its
 * registers and has WalkStack step from caller to caller until the span is full or the stack ends;
 * entries left over stay zero. The thread resumes only after the walk and the callback, so its
 * stack holds still meanwhile.
 */
#include "platform/stack_walk.h"

#include <algorithm>

#include "platform/win32/stack_walk.h"

namespace platform {
namespace {

// Moves `context` to its caller. False when the stack cannot be read.
bool Unwind(CONTEXT& context) {
  DWORD64 image_base = 0;
  if (RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(context.Rip, &image_base, nullptr)) {
    void* handler_data = nullptr;
    DWORD64 frame = 0;
    // Rewrites the context in place to the caller's registers, where the next step starts.
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data,
                     &frame, nullptr);
    return true;
  }
  // A function without unwind data is a leaf, whose return address is on top of the stack.
  const void* top = reinterpret_cast<const void*>(context.Rsp);
  context.Rsp += sizeof context.Rip;
  // Copying through the system fails on an unreadable address, where a plain load would fault.
  return ReadProcessMemory(GetCurrentProcess(), top, &context.Rip, sizeof context.Rip, nullptr);
}

}  // namespace

void WalkStack(CONTEXT context, std::span<std::uint64_t> frames) {
  // Needs a span of at least one entry.
  frames[0] = context.Rip;
  for (std::uint64_t& frame : frames.subspan(1)) {
    if (!Unwind(context) || context.Rip == 0) return;
    frame = context.Rip;
  }
}

struct ThreadInspector::State {
  UniqueHandle thread;
};

ThreadInspector::ThreadInspector(std::uint32_t thread_id)
    : state_(new State{
          UniqueHandle(OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, thread_id))}) {
}

ThreadInspector::~ThreadInspector() = default;

bool ThreadInspector::Capture(std::span<std::uint64_t> frames,
                              const std::function<void()>& while_stopped) {
  std::ranges::fill(frames, 0);
  const HANDLE thread = state_->thread.get();
  if (!thread || SuspendThread(thread) == static_cast<DWORD>(-1)) return false;
  CONTEXT context{.ContextFlags = CONTEXT_FULL};
  if (GetThreadContext(thread, &context)) WalkStack(context, frames);
  // Runs even when the registers could not be read. The stopped thread may hold a lock, such as
  // the heap's, and a callback that waits for it would never return.
  if (while_stopped) while_stopped();
  ResumeThread(thread);
  return true;
}

}  // namespace platform
