// The exports of the IOP library "inet", with their parameters as the caller passes them. A
// timeout is in milliseconds; 0 does not wait and a negative one has no limit. EE thread.
#pragma once

#include "runtime/iop/context.h"

namespace ps2host::iop {

// interface_exports.cpp
Outcome InetResolveName(Vm& vm, Context& context, u32 flags, u32 result, u32 name_address);
Outcome InetInterfaceList(Vm& vm, Context& context, u32 ids, u32 capacity);
Outcome sceInetInterfaceControl(Vm& vm, Context& context, u32 id, u32 code, u32 data, u32 length);

// connection_exports.cpp
Outcome InetNewConnection(Vm& vm, Context& context, u32 parameters);
Outcome InetOpenConnection(Vm& vm, Context& context, i32 id, i32 timeout);
Outcome InetCloseConnection(Vm& vm, Context& context, i32 id);
Outcome InetAbortConnection(Vm& vm, Context& context, i32 id);
Outcome sceInetControl(Vm& vm, Context& context, i32 id, u32 code, u32 data, u32 length);

// transfer_exports.cpp. `flags`, `sender` and `sender_port` are addresses, and may be 0.
Outcome InetReceive(Vm& vm, Context& context, i32 id, u32 buffer, u32 count, u32 flags,
                    i32 timeout);
Outcome InetSend(Vm& vm, Context& context, i32 id, u32 data, u32 count, u32 flags, i32 timeout);
Outcome InetReceiveFrom(Vm& vm, Context& context, i32 id, u32 buffer, u32 count, u32 flags,
                        u32 sender, u32 sender_port, i32 timeout);
Outcome InetSendTo(Vm& vm, Context& context, i32 id, u32 data, u32 count, u32 flags,
                   u32 destination, u32 destination_port, i32 timeout);

}  // namespace ps2host::iop
