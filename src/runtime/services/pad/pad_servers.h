// The RPC servers behind the game's two pad libraries, and the frame's update of the buffers that
// those libraries read. Only port 0, slot 0 has a pad plugged in. EE thread.
#pragma once

#include "runtime/services/rpc_message.h"

namespace ps2host {

// Both are RpcHandlers.
RpcBytes PadmanServer(u32 procedure, const RpcBytes& request);
RpcBytes DbcmanServer(u32 procedure, const RpcBytes& request);

// Starts a new pad frame and writes its report to every open pad and socket.
void UpdatePadAreas();

}  // namespace ps2host
