// The RPC server behind the game's file library. It reads files of the "cdrom" device; it has no
// other device and writes nothing. An RpcHandler; EE thread.
#pragma once

#include "runtime/services/rpc_message.h"

namespace ps2host {

RpcBytes FileIoServer(u32 procedure, const RpcBytes& request);

}  // namespace ps2host
