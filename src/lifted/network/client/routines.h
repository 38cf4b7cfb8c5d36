// The network client: the calls to the game's own IOP network module, server 0x1030, all through
// one client record and one shared request buffer. Every call first waits until the record's last
// call has completed, so that no request overwrites one still in flight.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/sif/routines.h"

namespace lifted {

inline constexpr u32 kNetServer = 0x1030, kNetSecondServer = 0x1031;
inline constexpr i32 kNetRpcBufferBytes = 2048;

// Requests are built at the start of the buffer and replies land there too, over them.
struct NetRpcBufferLayout : Record {
  SIZE(kNetRpcBufferBytes);
  FIELD(0x000, word0, i32);  // also the reply's result
  FIELD(0x004, word1, i32);
  FIELD(0x008, word2, i32);
  FIELD(0x00C, word3, i32);
  FIELD(0x010, word4, i32);
  FIELD(0x000, count, i8);  // of the interface list's reply
  FIELD(0x004, reply, u8[kNetRpcBufferBytes - 4]);
  FIELD(0x00C, block, u8[kNetRpcBufferBytes - 12]);  // of an interface control request
  FIELD(0x010, payload, u8[kNetRpcBufferBytes - 16]);
  FIELD(0x120, config_text1, char[256]);
  FIELD(0x220, config_text2, char[256]);
  FIELD(0x320, config_text0, char[288]);
};
GLOBAL(0x1D57D00, NetRpcBuffer, NetRpcBufferLayout);
GLOBAL(0x4C4E70, NetClientRecord, SifRpcClient);
GLOBAL(0x4DA32C, NetTextClient, Ptr<SifRpcClient>);
GLOBAL(0x4D9EDC, NetCall65Done, i32);
GLOBAL(0x4D9EE0, NetCall66Done, i32);
GLOBAL(0x4D5220, NetBindFailed, char[]);  // of the game's data
GLOBAL(0x4D5230, NetBindDone, char[]);

// The largest payloads that keep a request or reply inside the buffer.
inline constexpr i32 kNetSendLimit = kNetRpcBufferBytes - 16;
inline constexpr i32 kNetReceiveLimit = kNetRpcBufferBytes - 4;

#include "lifted/network/client/routines.def"

}  // namespace lifted
