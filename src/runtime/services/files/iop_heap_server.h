// The RPC server through which the game allocates IOP memory and loads disc files into it. It
// shares the allocator of the IOP's own modules. An RpcHandler; EE thread.
#pragma once

#include "runtime/services/rpc_message.h"

namespace ps2host {

RpcBytes IopHeapServer(u32 procedure, const RpcBytes& request);

}  // namespace ps2host
