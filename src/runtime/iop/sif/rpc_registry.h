// The SIF RPC servers that are host functions, by server id. EE thread.
#pragma once

#include <functional>
#include <vector>

#include "base/types.h"

namespace ps2host {

// The reply is cut or padded with zeros to the size that the caller asked for.
using RpcHandler = std::function<std::vector<u8>(u32 procedure, const std::vector<u8>& request)>;

// Replaces the handler that the id had.
void RegisterRpcServer(u32 server_id, RpcHandler handler);

// A copy of the id's handler, for wrapping it; empty when there is none.
RpcHandler FindRpcServer(u32 server_id);

// The stored handler itself, which keeps its state from call to call; null when there is none.
const RpcHandler* RegisteredRpcServer(u32 server_id);

}  // namespace ps2host
