// The EE's calls and commands that an IOP module serves. EE thread.
#pragma once

#include <span>

#include "base/types.h"
#include "runtime/iop/objects.h"

namespace ps2host::iop {

// Queues a call for the thread of a registered server, whose receive buffer already holds the
// data. The EE is answered when the server function returns, now or in a later advance.
void ServeIopRpc(RpcRequest request);

// Runs the module's handler of a user command. False when there is none.
bool ServeIopCommand(u32 id, std::span<const u8> packet);

// Byte by byte through the bus, so that devices and write watches see it as a guest's stores.
void CopyToEe(const Vm& vm, u32 iop_source, u32 ee_destination, u32 size);

}  // namespace ps2host::iop
