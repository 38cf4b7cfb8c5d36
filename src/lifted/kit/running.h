// The context that game code is running on, so that bodies need not pass it around.
#pragma once

#include "runtime/core/context.h"

namespace lifted {
namespace detail {

inline Context* running = nullptr;

// Whatever leaves game code (a call, a kernel call, a preemption) may come back after other guest
// threads have run. It holds one of these, as does each routine for the code that entered it.
class KeepRunningContext {
 public:
  KeepRunningContext() = default;
  KeepRunningContext(const KeepRunningContext&) = delete;
  ~KeepRunningContext() { running = kept_; }

 private:
  Context* kept_ = running;
};

}  // namespace detail

inline Context& RunningContext() { return *detail::running; }

// For host code that wants to call routines and use Locals on a context that it holds.
class RunOn : detail::KeepRunningContext {
 public:
  explicit RunOn(Context& context) { detail::running = &context; }
};

}  // namespace lifted
