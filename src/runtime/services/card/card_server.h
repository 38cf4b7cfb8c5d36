// The RPC server behind the game's memory-card library, over a MemoryCard on the folder that
// MemcardFolder names when the first call arrives. EE thread.
#pragma once

#include "runtime/services/rpc_message.h"

namespace ps2host {

inline constexpr u32 kMemoryCardServerId = 0x80000400;

// Both are RpcHandlers. The second also logs each call while PS2HOST_MC_LOG is present.
RpcBytes MemoryCardServer(u32 procedure, const RpcBytes& request);
RpcBytes LoggedMemoryCardServer(u32 procedure, const RpcBytes& request);

}  // namespace ps2host
