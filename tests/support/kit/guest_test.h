// The fixture for tests of game code: zeroed guest memory, a context with a stack, and typed stubs.
// Tests call routines as game code does, and plant the disc's data by assigning to globals.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "lifted/kit/kit.h"
#include "lifted/kit/table.h"
#include "support/kit/matchers.h"

namespace lifted {

// The way to and from host floats, which the kit denies to game code.
inline F32 GuestFloat(double value) {
  return F32::FromBits(__builtin_bit_cast(u32, static_cast<float>(value)));
}
inline float HostFloat(F32 value) { return __builtin_bit_cast(float, value); }
inline F64 GuestDouble(double value) { return F64::FromBits(__builtin_bit_cast(u64, value)); }
inline double HostDouble(F64 value) { return __builtin_bit_cast(double, value); }

std::string HostString(Ptr<char> text);
std::vector<u8> HostBytes(Ptr<void> block, u32 bytes);
std::vector<float> HostFloats(Ptr<void> first, u32 count = 4);
// The bit patterns of the floats.
std::vector<u32> FloatBits(Ptr<void> first, u32 count = 4);

// The arguments of each call of one stub.
template <class... A>
using Calls = std::vector<std::tuple<A...>>;

struct StubCall {
  u32 pc;
  std::string name;
  u32 return_address;
};

class GuestTest : public testing::Test {
 public:
  // Far above the game's own data.
  static constexpr u32 kTestHeap = 0x01800000;
  static constexpr u32 kStackTop = 0x01FFFF00;
  static constexpr u32 kGlobalPointer = 0x4DEA70;

  explicit GuestTest(ModuleRows table);
  ~GuestTest() override;

  // Zeroed and 64-byte aligned.
  template <class T>
  Ptr<T> New(u32 count = 1) {
    return NewBytes(count * SizeOf<T>()).template As<T>();
  }
  Ptr<void> NewBytes(u32 bytes);
  Ptr<char> NewString(std::string_view text);
  Ptr<Vec4> NewVector(double x, double y, double z, double w = 1);

  static void Plant(Ptr<void> at, std::span<const u8> bytes);
  static void PlantString(Ptr<char> at, std::string_view text);
  static void PlantFloats(Ptr<void> at, const std::vector<double>& values);

  // Replaces a routine by `body`, as an override does, and records its calls.
  template <class R, class... A>
  const Calls<A...>& Stub(Fn<R(A...)> routine, std::type_identity_t<std::function<R(A...)>> body) {
    return Install(routine.pc, new TypedStub<R, A...>(std::move(body)));
  }

  // The same with a body that only returns zero.
  template <class R, class... A>
  const Calls<A...>& Stub(Fn<R(A...)> routine) {
    return Install(routine.pc, new TypedStub<R, A...>());
  }

  // Gives a body that returns zero to each routine not stubbed so far that is PENDING, or that is
  // not one of those under test.
  void StubPending();
  void StubAllBut(const auto&... under_test) { StubAllExcept({under_test.pc...}); }

  // Every call of a stub, in order.
  const std::vector<StubCall>& stub_calls() const { return stub_calls_; }
  std::vector<std::string> StubCallNames() const;
  void ForgetStubCalls() { stub_calls_.clear(); }

  // The text with which `action` ends the run, or "" if it returns.
  static std::string StopTextOf(const std::function<void()>& action);

  Context context;

 private:
  // A stub's calls and body. Each signature compiles only this: what holds a stub of any kind
  // (its std::function, the shared ownership of this) is compiled once, in Install.
  template <class R, class... A>
  struct TypedStub {
    TypedStub() : returns_zero(true) {}
    explicit TypedStub(std::function<R(A...)> with) : body(std::move(with)), returns_zero(false) {}

    static void Run(Context& context, u32 pc, void* self) {
      TypedStub& stub = *static_cast<TypedStub*>(self);
      Fn<R(A...)>::Enter(context, pc, [&](A... arguments) {
        stub.calls.emplace_back(arguments...);
        if (stub.returns_zero) return R();
        return stub.body(arguments...);
      });
    }
    static void Delete(void* self) { delete static_cast<TypedStub*>(self); }

    Calls<A...> calls;
    std::function<R(A...)> body;
    bool returns_zero;
  };

  template <class R, class... A>
  const Calls<A...>& Install(u32 pc, TypedStub<R, A...>* stub) {
    Install(pc, &TypedStub<R, A...>::Run, stub, &TypedStub<R, A...>::Delete);
    return stub->calls;
  }
  // Takes `stub`, which `free` deletes.
  void Install(u32 pc, void (*run)(Context&, u32, void*), void* stub, void (*free)(void*));
  void Install(u32 pc, std::function<void(Context&)> body);
  void StubAllExcept(std::initializer_list<u32> entries);
  void StubRows(const std::function<bool(const ps2host::FunctionEntry&)>& wanted);
  static void RunStub(Context& context);

  RunOn run_on_{context};
  u32 heap_ = kTestHeap;
  // Shared, so that a stub's call holds its body at the cost of a count, not a copy.
  std::vector<std::pair<u32, std::shared_ptr<const std::function<void(Context&)>>>> stubs_;
  std::vector<StubCall> stub_calls_;
};

// How GoogleTest shows guest values.
void PrintTo(F32 value, std::ostream* out);
void PrintAddress(u32 address, std::ostream* out);
template <class T>
void PrintTo(Ptr<T> pointer, std::ostream* out) {
  PrintAddress(pointer.address, out);
}
template <class T, Location kWhere>
void PrintTo(const Place<T, kWhere>& place, std::ostream* out) {
  *out << testing::PrintToString(ValueOf(place));
}

}  // namespace lifted
