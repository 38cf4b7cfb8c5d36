#include "platform/fiber.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <exception>
#include <new>

#include "platform/exception_state.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif
#if __has_feature(thread_sanitizer)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {
namespace {

constexpr std::size_t kGuardBytes = 64 * 1024;

}  // namespace

struct Fiber::State {
  ucontext_t context{};
  std::function<void()> entry;  // Empty for a thread's own stack.
  char* mapping = nullptr;      // The guard, then the stack.
  const void* stack = nullptr;
  std::size_t stack_bytes = 0;
  void* sanitizer_state = nullptr;

  // The two ends of the switch in progress.
  static inline thread_local State* leaving = nullptr;
  static inline thread_local State* entering = nullptr;

  static void Start() noexcept {
    State& self = *entering;
    self.AnnounceArrival();
    self.entry();
    std::terminate();
  }

  // The sanitizers track which stack is in use, and must be told of every change.
#if __has_feature(address_sanitizer)
  void AnnounceCreation() {
    if (entry) __lsan_register_root_region(stack, stack_bytes);
  }
  void AnnounceDeparture(State& next) {
    __sanitizer_start_switch_fiber(&sanitizer_state, next.stack, next.stack_bytes);
  }
  void AnnounceArrival() {
    __sanitizer_finish_switch_fiber(sanitizer_state, &leaving->stack, &leaving->stack_bytes);
  }
  void AnnounceDestruction() {
    __lsan_unregister_root_region(stack, stack_bytes);
    __asan_unpoison_memory_region(stack, stack_bytes);
  }
#elif __has_feature(thread_sanitizer)
  void AnnounceCreation() {
    sanitizer_state = entry ? __tsan_create_fiber(0) : __tsan_get_current_fiber();
  }
  [[gnu::always_inline]] void AnnounceDeparture(State& next) {
    __tsan_switch_to_fiber(next.sanitizer_state, 0);
  }
  void AnnounceArrival() {}
  void AnnounceDestruction() { __tsan_destroy_fiber(sanitizer_state); }
#else
  void AnnounceCreation() {}
  void AnnounceDeparture(State&) {}
  void AnnounceArrival() {}
  void AnnounceDestruction() {}
#endif
};

Fiber::Fiber() : state_(std::make_unique<State>()) { state_->AnnounceCreation(); }

Fiber::Fiber(std::size_t stack_bytes, std::function<void()> entry)
    : state_(std::make_unique<State>()) {
  void* mapping = mmap(nullptr, kGuardBytes + stack_bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  mprotect(mapping, kGuardBytes, PROT_NONE);

  State& state = *state_;
  state.entry = std::move(entry);
  state.mapping = static_cast<char*>(mapping);
  state.stack = state.mapping + kGuardBytes;
  state.stack_bytes = stack_bytes;
  getcontext(&state.context);
  state.context.uc_stack = {.ss_sp = state.mapping + kGuardBytes, .ss_size = stack_bytes};
  makecontext(&state.context, &State::Start, 0);
  state.AnnounceCreation();
}

Fiber::~Fiber() {
  if (!state_->mapping) return;
  state_->AnnounceDestruction();
  munmap(state_->mapping, kGuardBytes + state_->stack_bytes);
}

void Fiber::SwitchTo(Fiber& next) {
  const ScopedExceptionState exceptions;
  State& self = *state_;
  State& target = *next.state_;
  State::leaving = &self;
  State::entering = &target;
  self.AnnounceDeparture(target);
  swapcontext(&self.context, &target.context);
  self.AnnounceArrival();
}

}  // namespace platform
