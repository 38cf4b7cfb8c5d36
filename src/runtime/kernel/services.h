// The kernel calls for threads, semaphores, alarms and interrupt handlers. For the EE thread.
#pragma once

#include "runtime/core/context.h"

namespace ps2host {

// Serves kernel call `number` with the arguments in a0 to a3; a negative number is the form for
// interrupt handlers. False, with `result` untouched, for a number that is not served here. A call
// that blocks returns when the thread runs again.
bool KernelService(lifted::Context& ctx, i32 number, i32& result);

// SignalSema for host code: it switches no thread, and ignores an unknown id.
void SignalGuestSemaphore(u32 id);

}  // namespace ps2host
