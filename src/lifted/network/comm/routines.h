// The versus link's connection: its queues, its clock and its frames.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/sif/routines.h"

namespace lifted {

// The device clients: three RPC clients of the game's own IOP modules, apart from the link's.
inline constexpr i32 kDeviceRpcRecords = 3;
GLOBAL(0x49F9A0, DeviceRpcServerIds, u32[kDeviceRpcRecords]);  // of the executable's data
GLOBAL(0x49F9B0, DeviceRpcClients, SifRpcClient[kDeviceRpcRecords]);
GLOBAL(0x1D4F380, DeviceRpcRequest0, u32[4]);  // the probe's request
GLOBAL(0x1D4F3C0, DeviceRpcRequest1, u32[4]);  // the read's and the write's

// DeviceRpcWait's modes; any other only answers 1.
inline constexpr i32 kDeviceRpcWaitIdle = 0, kDeviceRpcPoll = 1;

#include "lifted/network/comm/routines.def"

}  // namespace lifted
