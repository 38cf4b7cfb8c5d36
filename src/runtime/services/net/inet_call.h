// How a network export ends, waits and logs. No export blocks the host: one that cannot complete
// puts its IOP thread to sleep for a millisecond, after which the thread makes the same call again.
// EE thread.
#pragma once

#include <string>

#include "platform/socket.h"
#include "runtime/iop/context.h"

namespace ps2host::iop {

enum InetError : i32 {
  kInetFailed = -1,
  kInetAborted = -501,
  kInetTimedOut = -502,
  kInetNoConnection = -503,
};

// Every export ends here, so that the thread's next wait starts a deadline of its own.
Outcome InetFinish(Vm& vm, Context& context, i32 result);

// Has the call repeated, or ends it: with 0 when it may not wait, with kInetTimedOut once
// `milliseconds` have passed since it first waited.
Outcome InetWait(Vm& vm, Context& context, i32 milliseconds);

inline bool EnsureWinsock() { return platform::StartSockets(); }

void InetLog(const std::string& text);
// Once for each export and code.
void LogUnknownControlCode(const char* export_name, u32 code, u32 length);

// "10.0.0.1:80"
std::string FormatInetAddress(platform::Endpoint endpoint);

// The address in an environment variable; 0 when it holds none.
u32 AddressFromSwitch(const char* name);

}  // namespace ps2host::iop
