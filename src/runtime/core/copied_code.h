// Calls to addresses that have no row of their own. The game copies some of its code at run time
// and jumps to the copies; a copy is recognised by its bytes. EE thread only.
#pragma once

#include "runtime/core/function_entry.h"

namespace ps2host {

struct GuestRange {
  u32 lo = 0;
  u32 hi = 0;

  u32 Size() const { return hi > lo ? hi - lo : 0; }
  bool Contains(u32 address) const { return address >= lo && address < hi; }
};

// Where the boot executable's code lies. Empty until it has been loaded.
extern GuestRange ProgramCodeRange;

// The first translated function whose code equals the bytes at `pc`, or null. The answer is kept.
const FunctionEntry* FindCopiedFunction(u32 pc);
void ForgetCopiedCode();

// `pc` itself when it lies in the program or an overlay module; else the lowest address in the
// program that holds the same 32 bytes; else 0.
u32 FindCodeOrigin(u32 pc);

void RecordDiscoveredCopy(u32 pc, u32 origin);

// Ends the run with a text that says what is missing at `pc`.
[[noreturn]] void StopAtUntranslatedCode(u32 pc);

}  // namespace ps2host
