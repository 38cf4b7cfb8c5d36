#include "platform/fiber.h"

#include <sys/mman.h>

#include <cstdint>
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

#if !defined(__x86_64__)
#error "The fiber switch is written for x86-64."
#endif

// A switch saves what the calling convention has the callee keep: the six callee-saved registers,
// the SSE control and status word and the x87 control word. The signal mask is the thread's, and
// no fiber changes it, so a switch leaves it alone and makes no system call.
//
// The frame that a fiber leaves on its stack, from its saved stack pointer up:
//   +0 MXCSR (4 bytes), x87 control word (2 bytes), padding
//   +8 r15, r14, r13, r12, rbx, rbp
//   +56 the address at which the fiber resumes
extern "C" {
// Saves the running fiber's frame and its stack pointer into `*save`, then resumes the fiber whose
// stack pointer is `resume`.
void gv2_switch_stacks(void** save, void* resume);
// Where a new fiber begins: it calls the function in r12, and nothing returns to it.
void gv2_fiber_trampoline();
}

asm(R"(
  .text
  .p2align 4
  .globl gv2_switch_stacks
  .hidden gv2_switch_stacks
  .type gv2_switch_stacks, @function
gv2_switch_stacks:
  .cfi_startproc
  pushq %rbp
  .cfi_adjust_cfa_offset 8
  pushq %rbx
  .cfi_adjust_cfa_offset 8
  pushq %r12
  .cfi_adjust_cfa_offset 8
  pushq %r13
  .cfi_adjust_cfa_offset 8
  pushq %r14
  .cfi_adjust_cfa_offset 8
  pushq %r15
  .cfi_adjust_cfa_offset 8
  subq $8, %rsp
  .cfi_adjust_cfa_offset 8
  stmxcsr (%rsp)
  fnstcw 4(%rsp)
  movq %rsp, (%rdi)
  movq %rsi, %rsp
  ldmxcsr (%rsp)
  fldcw 4(%rsp)
  addq $8, %rsp
  .cfi_adjust_cfa_offset -8
  popq %r15
  .cfi_adjust_cfa_offset -8
  popq %r14
  .cfi_adjust_cfa_offset -8
  popq %r13
  .cfi_adjust_cfa_offset -8
  popq %r12
  .cfi_adjust_cfa_offset -8
  popq %rbx
  .cfi_adjust_cfa_offset -8
  popq %rbp
  .cfi_adjust_cfa_offset -8
  ret
  .cfi_endproc
  .size gv2_switch_stacks, .-gv2_switch_stacks

  .p2align 4
  .globl gv2_fiber_trampoline
  .hidden gv2_fiber_trampoline
  .type gv2_fiber_trampoline, @function
gv2_fiber_trampoline:
  .cfi_startproc
  .cfi_undefined rip
  callq *%r12
  ud2
  .cfi_endproc
  .size gv2_fiber_trampoline, .-gv2_fiber_trampoline
)");

namespace platform {
namespace {

constexpr std::size_t kGuardBytes = 64 * 1024;

// The frame of gv2_switch_stacks, as a new fiber's first switch finds it.
struct StartFrame {
  std::uint32_t mxcsr;
  std::uint16_t x87_control;
  std::uint16_t padding;
  std::uint64_t r15, r14, r13, r12, rbx, rbp;
  void (*resume)();
  // Above the frame: the trampoline's stack, 16-byte aligned at its call, and an empty return
  // address that ends a walk of the stack.
  std::uint64_t empty_return[2];
};
static_assert(sizeof(StartFrame) % 16 == 0);

}  // namespace

struct Fiber::State {
  void* stack_pointer = nullptr;  // Where a fiber that is not running left its frame.
  std::function<void()> entry;    // Empty for a thread's own stack.
  char* mapping = nullptr;        // The guard, then the stack.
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

  // The new fiber starts with the floating-point modes of the thread that makes it.
  const auto top = reinterpret_cast<std::uintptr_t>(state.mapping + kGuardBytes + stack_bytes);
  auto* frame = reinterpret_cast<StartFrame*>((top & ~std::uintptr_t{15}) - sizeof(StartFrame));
  *frame = {.r12 = reinterpret_cast<std::uint64_t>(&State::Start), .resume = &gv2_fiber_trampoline};
  asm volatile("stmxcsr %0\n\tfnstcw %1" : "=m"(frame->mxcsr), "=m"(frame->x87_control));
  state.stack_pointer = frame;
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
  gv2_switch_stacks(&self.stack_pointer, target.stack_pointer);
  self.AnnounceArrival();
}

}  // namespace platform
