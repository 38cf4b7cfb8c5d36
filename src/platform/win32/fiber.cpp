/*
 * Switches between stacks within a thread. A thread first turns itself into a fiber with the
 * default constructor, since SwitchToFiber may only be called from one; SwitchTo then suspends the
 * caller until something switches back to it.
 */
#include "platform/fiber.h"

#include <xmmintrin.h>

#include <exception>
#include <new>

#include "platform/exception_state.h"
#include "platform/win32/win32.h"

namespace platform {

struct Fiber::State {
  void* handle = nullptr;
  std::function<void()> entry;  // Empty for a thread's own stack.

  static void WINAPI Start(void* state) noexcept {
    static_cast<State*>(state)->entry();
    // Returning from a fiber's start routine would end the whole thread, so entry must never
    // return.
    std::terminate();
  }
};

Fiber::Fiber() : state_(std::make_unique<State>()) {
  state_->handle = ConvertThreadToFiberEx(nullptr, FIBER_FLAG_FLOAT_SWITCH);
  if (!state_->handle) throw std::bad_alloc();
}

Fiber::Fiber(std::size_t stack_bytes, std::function<void()> entry)
    : state_(std::make_unique<State>()) {
  state_->entry = std::move(entry);
  state_->handle =
      CreateFiberEx(0, stack_bytes, FIBER_FLAG_FLOAT_SWITCH, &State::Start, state_.get());
  if (!state_->handle) throw std::bad_alloc();
}

Fiber::~Fiber() {
  // An empty entry marks the converted thread, so a created fiber needs a non-empty one.
  if (state_->entry) {
    DeleteFiber(state_->handle);
  } else {
    ConvertFiberToThread();
  }
}

void Fiber::SwitchTo(Fiber& next) {
  const ScopedExceptionState exceptions;
  const unsigned float_mode = _mm_getcsr();  // Wine ignores FIBER_FLAG_FLOAT_SWITCH.
  SwitchToFiber(next.state_->handle);
  _mm_setcsr(float_mode);
}

}  // namespace platform
