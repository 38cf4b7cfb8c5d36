// The commands that the EE sends over the SIF, and the choice of who serves an RPC: an IOP
// module, else a host server, else nobody, which answers with zeros. EE thread.
#pragma once

#include <span>
#include <vector>

#include "base/types.h"

namespace ps2host {

// `last_data` is the transfer ahead of the packet in its list: a host server's request.
void ProcessSifCommand(const std::vector<u8>& packet, const std::vector<u8>& last_data);

// Queues the answer to a bind or a call.
void SendRpcEnd(std::span<const u8> request, u32 answered_command, u32 server_address,
                u32 receive_buffer, u32 second_buffer);

}  // namespace ps2host
