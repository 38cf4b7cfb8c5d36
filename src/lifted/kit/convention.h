// The guest's calling convention. Integers, pointers and doubles go to a0-a3 and t0-t3, singles to
// f12-f19, and what does not fit to 8-byte stack slots in order. The result is in v0 or f0.
#pragma once

#include <initializer_list>

#include "lifted/kit/floats.h"
#include "lifted/kit/local.h"
#include "lifted/kit/record.h"

namespace lifted {

// A value as a 64-bit register holds it. Words are sign-extended, unsigned ones too.
template <class T>
constexpr u64 ToRegister(T value) {
  static_assert(!std::is_floating_point_v<T> && !std::is_pointer_v<T>, "not a guest value");
  if constexpr (sizeof(T) == 8) {
    return __builtin_bit_cast(u64, value);
  } else if constexpr (sizeof(T) == 4) {
    return SignExtendWord(__builtin_bit_cast(u32, value));
  } else {
    return static_cast<u64>(value);
  }
}

template <class T>
constexpr T FromRegister(u64 bits) {
  if constexpr (!std::is_class_v<T>) {
    return static_cast<T>(bits);
  } else if constexpr (sizeof(T) == 8) {
    return __builtin_bit_cast(T, bits);
  } else {
    return __builtin_bit_cast(T, static_cast<u32>(bits));
  }
}

// The `...` of a variadic routine, as its last parameter. Callers give a list in braces:
// `FormatString(text, format, {count, name})`. The body reads consecutive 8-byte slots in guest
// memory, whose address is also what the game passes on as a va_list.
struct VarArgs {
  Ptr<u64> next;

  template <class T>
  T Next() {
    return FromRegister<T>(*next++);
  }
};

// One element of that list. A single must first be made a double, as C does.
struct VarArg {
  template <class T>
  VarArg(const T& value) : bits(ToRegister(ValueOf(value))) {
    static_assert(!std::is_same_v<decltype(ValueOf(value)), F32>);
  }
  u64 bits;
};
using VarArgList = std::initializer_list<VarArg>;

namespace detail {

inline constexpr u32 kArgumentRegisters = 8;  // of each kind
inline constexpr u32 kFirstFloatArgument = 12;
inline constexpr u32 kSlotBytes = 8;

// The type in which a caller gives a parameter.
template <class T>
using Passed = std::conditional_t<std::is_same_v<T, VarArgs>, VarArgList, T>;

// Counts out registers and slots. With the types known, it all folds away at compile time.
class ArgumentCursor {
 public:
  explicit ArgumentCursor(Context& context) : context_(context) {}

  // Lowers the stack pointer over the slots that these arguments need.
  template <class... A>
  [[gnu::always_inline]] void Reserve(const A&... arguments) {
    constexpr u32 floats = (0 + ... + std::is_same_v<A, F32>);
    const u32 integers = (0 + ... + IntegerCount(arguments));
    Lower((Overflow(floats) + Overflow(integers) + 1) / 2 * 2 * kSlotBytes);
  }

  template <class T>
  [[gnu::always_inline]] void Put(T value) {
    if constexpr (std::is_same_v<T, VarArgList>) {
      for (const VarArg& element : value) Put(element.bits);
    } else if (!HasRegister<T>()) {
      *NextSlot() = ToRegister(value);
    } else if constexpr (std::is_same_v<T, F32>) {
      NextFloat() = value.bits;
    } else {
      NextInteger() = ToRegister(value);
    }
  }

  template <class T>
  [[gnu::always_inline]] T Take() {
    if constexpr (std::is_same_v<T, VarArgs>) {
      return SpillRest();
    } else if (!HasRegister<T>()) {
      // A caller may have written only the low word of a slot.
      const Ptr<u64> slot = NextSlot();
      return FromRegister<T>(sizeof(T) == 8 ? slot[0].Load() : slot.As<u32>()[0].Load());
    } else if constexpr (std::is_same_v<T, F32>) {
      return F32::FromBits(NextFloat());
    } else {
      return FromRegister<T>(NextInteger());
    }
  }

 private:
  static constexpr u32 Overflow(u32 count) {
    return count > kArgumentRegisters ? count - kArgumentRegisters : 0;
  }
  static constexpr u32 IntegerCount(VarArgList list) { return static_cast<u32>(list.size()); }
  template <class T>
  static constexpr u32 IntegerCount(const T&) {
    return !std::is_same_v<T, F32>;
  }

  template <class T>
  bool HasRegister() const {
    return (std::is_same_v<T, F32> ? floats_ : integers_) < kArgumentRegisters;
  }
  u32& NextFloat() { return context_.fpr[kFirstFloatArgument + floats_++]; }
  u64& NextInteger() { return context_.gpr[reg::a0 + integers_++]; }
  Ptr<u64> NextSlot() { return Ptr<u64>(context_.Word(reg::sp)) + slots_++; }
  void Lower(u32 bytes) { context_.gpr[reg::sp] -= bytes; }

  // Stores the unread registers just below the caller's slots, so that they form one array.
  VarArgs SpillRest() {
    const Ptr<u64> first = NextSlot() - (kArgumentRegisters - integers_);
    Lower(kArgumentRegisters * kSlotBytes);
    for (Ptr<u64> slot = first; integers_ < kArgumentRegisters;) *slot++ = NextInteger();
    return {first};
  }

  Context& context_;
  u32 integers_ = 0;
  u32 floats_ = 0;
  u32 slots_ = 0;
};

template <class R>
R ResultOf(const Context& context) {
  if constexpr (std::is_same_v<R, F32>) {
    return F32::FromBits(context.fpr[0]);
  } else if constexpr (!std::is_void_v<R>) {
    return FromRegister<R>(context.gpr[reg::v0]);
  }
}

template <class R>
void SetResult(Context& context, R result) {
  if constexpr (std::is_same_v<R, F32>) {
    context.fpr[0] = result.bits;
  } else {
    context.gpr[reg::v0] = ToRegister(result);
  }
}

}  // namespace detail
}  // namespace lifted
