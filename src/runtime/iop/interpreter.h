// The interpreter of the IOP's R3000: the integer instructions, branch delay slots and calls of
// host handlers. It has no caches, exceptions, load delays or interrupts. EE thread.
#pragma once

#include "base/types.h"
#include "runtime/iop/context.h"

namespace ps2host::iop {

enum class Stop {
  kBudgetUsed,
  kReturned,  // the program counter holds one of the return addresses of context.h
  kBlocked,   // a library call made the thread wait
  kYielded,   // the scheduler should choose again
};

// Runs `budget` instructions at most. A thread that has interrupts off gets up to a million more
// to leave its critical section.
Stop IopStep(Vm& vm, Context& context, u64 budget);

}  // namespace ps2host::iop
