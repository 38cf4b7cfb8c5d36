// The `syscall` instruction: the number in v1, the arguments in a0 to a3, the result in v0.
// A negative number is the form of a service that interrupt handlers use. EE thread only.
#pragma once

#include "runtime/core/context.h"

namespace ps2host {

// A handler that the game installed comes first, then the kernel, then the services of this layer.
// A number that nobody serves gives 0.
void Syscall(lifted::Context& ctx);

// "?" for a number without a name.
const char* SyscallName(i32 number);

// The services that higher layers provide. Either may be null.
struct SyscallHooks {
  // False for a number that the kernel does not serve.
  bool (*kernel_service)(lifted::Context& ctx, i32 number, i32& result) = nullptr;
  // Takes the guest address of `count` transfer records.
  void (*sif_dma_transfers)(u32 records, i32 count) = nullptr;
};

SyscallHooks& GetSyscallHooks();

}  // namespace ps2host
