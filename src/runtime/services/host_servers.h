// The console's standard IOP modules, answered on the host.
#pragma once

namespace ps2host {

// Registers every RPC server of this directory and LOADFILE, and gives the IOP its network
// exports. Called once, before the game starts.
void RegisterHostRpcServers();

}  // namespace ps2host
