// The registers of one IOP thread, and the form of a library export that the host serves.
#pragma once

#include <array>
#include <functional>

#include "base/types.h"

namespace ps2host::iop {

class Vm;

// General registers that the host reads or writes by name.
enum Register : u32 { kV0 = 2, kA0 = 4, kA1, kA2, kA3, kGp = 28, kSp = 29, kRa = 31 };

// Return addresses that no code has. The interpreter stops when it reaches one.
inline constexpr u32 kRpcReturn = 0x1FFFFFD0;       // an RPC server function has returned
inline constexpr u32 kThreadReturn = 0x1FFFFFE0;    // a thread's entry function has returned
inline constexpr u32 kHostCallReturn = 0x1FFFFFF0;  // Vm::CallFunction's function has returned

struct Context {
  std::array<u32, 32> r{};
  u32 hi = 0;
  u32 lo = 0;
  u32 pc = 0;
  u32 next_pc = 4;  // a branch writes here, which gives it its delay slot

  void JumpTo(u32 address) {
    pc = address;
    next_pc = address + 4;
  }
};

// What a library call means for the thread that made it.
enum class Outcome : u32 {
  kReturned,         // it goes on at its return address
  kWaits,            // it is blocked, and goes on at its return address once woken
  kYields,           // it goes on after the scheduler has chosen again
  kWaitsAndRepeats,  // it is blocked, and makes the same call again once woken
};

// Takes its arguments from a0-a3 and the IOP stack, and leaves its result in v0.
using ExportHandler = std::function<Outcome(Vm&, Context&)>;

// Ends a library call with `result` in v0.
template <typename Result>
Outcome Return(Context& context, Result result) {
  context.r[kV0] = static_cast<u32>(result);
  return Outcome::kReturned;
}

}  // namespace ps2host::iop
