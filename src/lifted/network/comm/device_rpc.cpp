// The device clients: binding them at start-up, the probe and the read of a device's state, and
// the waits for their replies. Every call goes out without waiting; the callers wait afterwards.
#include "lifted/library/support/routines.h"
#include "lifted/network/comm/routines.h"

namespace lifted {

namespace {

constexpr u32 kRequestBytes = 16, kReplyBytes = 64;
constexpr i32 kBindRetryPasses = 0x10001;

// The game binds, and waits for a reply, for as long as it takes. A server that never answers
// would hold the start-up for ever, so both waits give up here, well beyond a real answer: a bind
// with -1, a wait with the busy state that a poll would give.
constexpr i32 kBindAttempts = 256;
constexpr i32 kBusyPolls = 0x100000;
constexpr i32 kStillBusy = 1;

// The procedures of each record.
constexpr u32 kProbe = 1, kClose0 = 2;
constexpr u32 kRead = 1, kWrite = 2, kClose1 = 4;
constexpr u32 kClose2 = 2;

Ptr<SifRpcClient> Client(i32 record) { return &DeviceRpcClients[record]; }

i32 CallWithoutData(u32 return_address, i32 record, u32 procedure) {
  return sceSifCallRpc.From(return_address, Client(record), procedure, kRpcNoWait, nullptr, 0,
                            nullptr, 0, nullptr, nullptr);
}

}  // namespace

i32 DeviceRpcBind::Body(i32 record) {
  const Ptr<SifRpcClient> client = Client(record);
  const u32 id = DeviceRpcServerIds[record];
  for (i32 attempt = 0; attempt < kBindAttempts; ++attempt) {
    if (sceSifBindRpc.From(0x2B6EB8, client, id, kRpcWait) < 0) return -1;
    if (client->server != 0) return 0;
    for (i32 pass = 0; pass < kBindRetryPasses; ++pass) LoopHead(0x2B6E78);
    LoopHead(0x2B6E94);
  }
  return -1;
}

i32 DeviceRpcProbe::Body(i32 index, i32 second, Ptr<void> reply) {
  DeviceRpcRequest0[0] = u32(index);
  DeviceRpcRequest0[1] = u32(second);
  return sceSifCallRpc.From(0x2B6F38, Client(0), kProbe, kRpcNoWait, &DeviceRpcRequest0[0],
                            kRequestBytes, reply, kReplyBytes, nullptr, nullptr);
}

i32 DeviceRpcClose::Body() {
  if (DeviceRpcClients[1]->server != 0) {
    const i32 result = CallWithoutData(0x2B6F8C, 1, kClose1);
    if (result != 0) return result;
  }
  if (DeviceRpcClients[2]->server != 0) {
    const i32 result = CallWithoutData(0x2B6FC8, 2, kClose2);
    if (result != 0) return result;
  }
  // Record 0 is closed whether it was bound or not.
  const i32 result = CallWithoutData(0x2B6FFC, 0, kClose0);
  if (result != 0) return result;
  MemoryFill.From(0x2B7014, Client(1), 0, SifRpcClient::kSize);
  MemoryFill.From(0x2B7024, Client(2), 0, SifRpcClient::kSize);
  MemoryFill.From(0x2B7034, Client(0), 0, SifRpcClient::kSize);
  return 0;
}

i32 DeviceRpcWait::Body(i32 mode, i32 record) {
  const Ptr<SifRpcClient> client = Client(record);
  if (mode == kDeviceRpcWaitIdle) {
    for (i32 poll = 0; poll < kBusyPolls; ++poll) {
      LoopHead(0x2B7080);
      if (SifRpcBusy.From(0x2B7088, client) == 0) return 0;
    }
    return kStillBusy;
  }
  if (mode == kDeviceRpcPoll) return SifRpcBusy.From(0x2B70B0, client);
  return 1;
}

i32 DeviceRpcRead::Body(i32 identifier, Ptr<void> reply) {
  DeviceRpcRequest1[0] = u32(identifier);
  return sceSifCallRpc.From(0x2B7104, Client(1), kRead, kRpcNoWait, &DeviceRpcRequest1[0],
                            kRequestBytes, reply, kReplyBytes, nullptr, nullptr);
}

i32 DeviceRpcWrite::Body(i32 first, i32 second) {
  DeviceRpcRequest1[0] = u32(first);
  DeviceRpcRequest1[1] = u32(second);
  return sceSifCallRpc.From(0x2B7150, Client(1), kWrite, kRpcNoWait, &DeviceRpcRequest1[0],
                            kRequestBytes, nullptr, 0, nullptr, nullptr);
}

}  // namespace lifted
