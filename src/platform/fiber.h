// Stacks that one thread switches between by hand. A fiber stays on the thread that made it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

// Each fiber has its own floating-point mode and its own exceptions in flight, so it may switch
// away inside a catch block or a destructor.
class Fiber {
 public:
  // The calling thread's own stack. It must exist before the thread switches to another fiber,
  // and be running when it is destroyed.
  Fiber();

  // A new stack, on which `entry` starts at the first switch. `entry` must neither return nor let
  // an exception out: it ends by switching away for the last time.
  Fiber(std::size_t stack_bytes, std::function<void()> entry);

  // Frees the stack without unwinding it.
  ~Fiber();

  // Leaves this fiber, which must be the running one, and returns when another switches back.
  void SwitchTo(Fiber& next);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
