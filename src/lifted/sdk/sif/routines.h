// Remote procedure calls to the IOP's servers. A request leaves by SIF DMA, and its answer arrives
// in an interrupt, which wakes the caller or only marks the client idle. Both calls return 0 once
// the request has been made, or a negative value.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kRpcWait = 0, kRpcNoWait = 1;

// Runs in the interrupt that ends a call.
using RpcEndFunction = Fn<void(Ptr<void>)>;

// All zeros is an idle client that is not bound.
struct SifRpcClient : Record {
  SIZE(0x28);
  FIELD(0x00, in_flight, u32);
  FIELD(0x04, last_request, u32);
  FIELD(0x14, server_buffer, u32);  // where in the IOP's memory a request's data goes
  FIELD(0x1C, end_function, RpcEndFunction);
  FIELD(0x20, end_parameter, Ptr<void>);
  FIELD(0x24, server, u32);  // not 0 once bound
};

#include "lifted/sdk/sif/routines.def"

}  // namespace lifted
