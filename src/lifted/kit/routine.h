// Guest routines: declaring them, calling them, and entering their bodies.
//
// A module lists its routines in a routines.def, one line each, sorted by entry:
//
//   ROUTINE(entry, guest bytes, result, Name, parameters...)   written, as Name::Body
//   PENDING(entry, guest bytes, result, Name, parameters...)   not written: stops the run by name
//   SAME_AS(entry, guest bytes, Name, Other)                   a second copy of Other's code
//
// A size of 0 means unknown. The function table is made from these lists (table.h).
#pragma once

#include "lifted/kit/control.h"
#include "lifted/kit/convention.h"

// A constant and a struct share the name. `Name(...)` finds the constant and calls through the
// dispatcher; `Name::Body` finds the struct. `Name::Entry` is the plain form that overrides wrap.
// Inside its own body the name is the struct's, so a routine calls itself `Self`.
#define ROUTINE(entry, bytes, Result, Name, ...)                                \
  struct Name {                                                                 \
    Name() = delete;                                                            \
    static Result Body(__VA_ARGS__);                                            \
    static void Entry(::lifted::Context&);                                      \
    static constexpr ::lifted::Routine<Result(__VA_ARGS__)> Self{entry, bytes}; \
  };                                                                            \
  inline constexpr auto Name = Name::Self;

#define PENDING(entry, bytes, Result, Name, ...) \
  inline constexpr ::lifted::Routine<Result(__VA_ARGS__)> Name{entry, bytes};

#define SAME_AS(entry, bytes, Name, Other) inline constexpr decltype(Other) Name{entry, bytes};

namespace lifted {
namespace detail {

// Both come back with the caller's context running and `sp` and `ra` as given.
void Dispatch(Context& context, u32 pc, u64 sp, u64 ra);
void DispatchSyscall(Context& context, i32 number);

// The registers that a body may change and its caller must get back.
class BodyFrame : RunOn {
 public:
  BodyFrame(Context& context, u32 entry) : RunOn(context), context_(context) {
    // Overrides tell callers apart by `ra`. This value lies inside the routine, and no real call
    // could return to it.
    context.gpr[reg::ra] = entry + 4;
  }
  ~BodyFrame() {
    context_.gpr[reg::ra] = ra_;
    context_.gpr[reg::sp] = sp_;
  }

 private:
  Context& context_;
  u64 ra_ = context_.gpr[reg::ra];
  u64 sp_ = context_.gpr[reg::sp];
};

}  // namespace detail

// The address of a guest routine, typed by its signature: a function pointer in guest memory.
template <class Signature>
struct Fn;

template <class R, class... A>
struct Fn<R(A...)> {
  u32 pc;

  Fn() = default;
  constexpr Fn(std::nullptr_t) : pc(0) {}
  constexpr explicit Fn(u32 entry) : pc(entry) {}

  constexpr explicit operator bool() const { return pc != 0; }
  friend constexpr bool operator==(Fn a, Fn b) { return a.pc == b.pc; }

  // For a slot that holds routines of several signatures.
  template <class Other>
  constexpr Fn<Other> As() const {
    return Fn<Other>(pc);
  }

  R operator()(detail::Passed<A>... arguments) const { return Call(pc, 0, arguments...); }

  // A call whose return address an override tests.
  R From(u32 return_address, detail::Passed<A>... arguments) const {
    return Call(pc, return_address, arguments...);
  }

  // The other direction: runs a typed body on the arguments that a context holds.
  template <class Body>
  [[gnu::always_inline]] static void Enter(Context& context, u32 entry, Body&& body) {
    struct Invocation {
      Invocation(Context& context, Body& body, A... arguments) {
        if constexpr (std::is_void_v<R>) {
          body(arguments...);
        } else {
          detail::SetResult<R>(context, body(arguments...));
        }
      }
    };
    const detail::BodyFrame frame(context, entry);
    [[maybe_unused]] detail::ArgumentCursor cursor(context);
    // Only braces fix the order in which the arguments are taken.
    Invocation{context, body, cursor.template Take<A>()...};
  }

 private:
  // One copy for each signature keeps call sites as small as ordinary calls.
  [[gnu::noinline]] static R Call(u32 target, u32 return_address, detail::Passed<A>... arguments) {
    Context& context = RunningContext();
    const u64 sp = context.gpr[reg::sp];
    const u64 ra = context.gpr[reg::ra];
    if (return_address != 0) context.gpr[reg::ra] = return_address;
    detail::ArgumentCursor cursor(context);
    cursor.Reserve(arguments...);
    (cursor.Put(arguments), ...);
    detail::Dispatch(context, target, sp, ra);
    return detail::ResultOf<R>(context);
  }
};

// A declared routine: its address, and how far its guest code reaches.
template <class Signature>
struct Routine;

template <class R, class... A>
struct Routine<R(A...)> : Fn<R(A...)> {
  u32 bytes;

  constexpr Routine(u32 entry, u32 guest_bytes) : Fn<R(A...)>(entry), bytes(guest_bytes) {}

  // The `default` of a switch on a word from one of this routine's jump tables. A word that leads
  // out of the routine is a tail call; one inside it is a case that we do not know. The callee
  // finds in its argument registers whatever the jump left there: where the game jumps through the
  // first argument's register, that argument is the word itself, `Self.JumpTo(word, i32(word))`.
  R JumpTo(u32 target, detail::Passed<A>... arguments) const {
    if (target - this->pc < bytes) StopRun("a jump-table word that is no known case", target);
    return Fn<R(A...)>(target)(arguments...);
  }
};

// The `syscall` instruction.
template <class R = i32, class... A>
R KernelCall(i32 number, const A&... arguments) {
  static_assert(sizeof...(A) <= detail::kArgumentRegisters);
  Context& context = RunningContext();
  [[maybe_unused]] detail::ArgumentCursor cursor(context);
  (cursor.Put(ValueOf(arguments)), ...);
  detail::DispatchSyscall(context, number);
  return detail::ResultOf<R>(context);
}

}  // namespace lifted
