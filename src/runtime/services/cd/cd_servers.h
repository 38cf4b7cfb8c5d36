// The RPC servers behind the game's CD/DVD library, answered from the disc image. Each is an
// RpcHandler. EE thread.
#pragma once

#include "runtime/services/rpc_message.h"

namespace ps2host {

RpcBytes CdInitServer(u32 procedure, const RpcBytes& request);
RpcBytes CdDiskReadyServer(u32 procedure, const RpcBytes& request);

// The commands that answer at once: the clock, the disc's type, the drive's state.
RpcBytes CdSCommandServer(u32 procedure, const RpcBytes& request);

// Looks a file up by name.
RpcBytes CdSearchFileServer(u32 procedure, const RpcBytes& request);

// The commands that take the drive's time: reads into EE or IOP memory.
RpcBytes CdNCommandServer(u32 procedure, const RpcBytes& request);

}  // namespace ps2host
