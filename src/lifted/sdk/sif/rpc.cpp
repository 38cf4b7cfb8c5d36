// A request carries its client, its number and the semaphore of the thread that waits for it, and
// the answer brings them back. So several threads may have calls open on one client.
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/memory_map.h"
#include "lifted/sdk/sif/commands.h"

namespace lifted {

using namespace sdk;

namespace {

constexpr i32 kSif0Channel = 5;
constexpr i32 kNobodyWaits = -1;
constexpr i32 kNotSent = -2;

struct ReceiveAddressPacket : SifPacket {
  SIZE(0x14);
  FIELD(0x10, address, Ptr<void>);
};

struct RpcPacket : SifPacket {
  SIZE(0x40);
  FIELD(0x14, semaphore, i32);
  FIELD(0x18, number, u32);
  FIELD(0x1C, client, Ptr<SifRpcClient>);
};

struct BindPacket : RpcPacket {
  FIELD(0x20, server_id, u32);
};

struct CallPacket : RpcPacket {
  FIELD(0x20, procedure, u32);
  FIELD(0x24, send_size, i32);
  FIELD(0x28, receive, Ptr<void>);
  FIELD(0x2C, receive_size, i32);
  FIELD(0x30, wants_answer, u32);
  FIELD(0x34, server, u32);
};

struct EndPacket : RpcPacket {
  FIELD(0x20, answered, SifCommand);
  FIELD(0x24, server, u32);
  FIELD(0x28, server_buffer, u32);
};

struct SifState : Record {
  SIZE(0x110);
  FIELD(0x00, request_count, u32);
  FIELD(0x04, has_handler, u32);
  FIELD(0x10, received, EndPacket);  // with room for the longest command, of 255 bytes
};
constexpr Ptr<SifState> kState = StateIn<SifState>(Page::kSif);

i32 Request(SifCommand command, Ptr<RpcPacket> packet, Ptr<SifRpcClient> client, i32 mode,
            SifData data = {}) {
  const i32 semaphore = mode & kRpcNoWait ? kNobodyWaits : CreateEmptySemaphore();
  const u32 number = ++kState->request_count;
  packet->semaphore = semaphore;
  packet->number = number;
  packet->client = client;
  client->last_request = number;
  client->in_flight = 1;

  const bool sent = SendCommand(command, packet, SizeOf<RpcPacket>(), data);
  if (!sent) client->in_flight = 0;
  if (semaphore != kNobodyWaits) {
    if (sent) WaitSema(semaphore);
    DeleteSema(semaphore);
  }
  return sent ? 0 : kNotSent;
}

void EndRequest(Ptr<EndPacket> end) {
  const Ptr<SifRpcClient> client = end->client;
  const i32 semaphore = end->semaphore;
  if (client->last_request == end->number) client->in_flight = 0;
  if (end->answered == SifCommand::kRpcBind) {
    client->server = end->server;
    client->server_buffer = end->server_buffer;
  } else if (client->end_function) {
    client->end_function(client->end_parameter);
  }
  if (semaphore != kNobodyWaits) KernelCall(kServiceSignalSemaInHandler, semaphore);
}

}  // namespace

// The EE serves nothing itself, so it has no use for any other command.
i32 SifInterrupt::Body(i32) {
  const Ptr<EndPacket> packet = kState->received;
  if (packet->sizes == 0) return 0;
  packet->sizes = 0;
  if (packet->command == SifCommand::kRpcEnd) EndRequest(packet);
  return 0;
}

// Does nothing the second time, unless the IOP has been rebooted since.
void SifRpcInit::Body(i32) {
  if (SifCommandsReady) return;
  SifCommandsReady = 1;
  if (!kState->has_handler) {
    kState->has_handler = 1;
    AddDmacHandler(kSif0Channel, SifInterrupt, 0);
  }
  DmacChannelEnable(kSif0Channel);

  Local<ReceiveAddressPacket> packet;
  packet->address = kState->received;
  SendCommand(SifCommand::kSetReceiveAddress, packet, SizeOf<ReceiveAddressPacket>());
}

i32 sceSifBindRpc::Body(Ptr<SifRpcClient> client, u32 server_id, i32 mode) {
  client->server = 0;
  Local<BindPacket> packet;
  packet->server_id = server_id;
  return Request(SifCommand::kRpcBind, packet, client, mode);
}

i32 sceSifCallRpc::Body(Ptr<SifRpcClient> client, u32 procedure, i32 mode, Ptr<void> send,
                        i32 send_size, Ptr<void> receive, i32 receive_size,
                        RpcEndFunction end_function, Ptr<void> end_parameter) {
  // Without a server the data would land at the start of the IOP's memory.
  if (client->server == 0) return kNotSent;
  client->end_function = end_function;
  client->end_parameter = end_parameter;

  Local<CallPacket> packet;
  packet->procedure = procedure;
  packet->send_size = Max(send_size, 0);
  packet->receive = receive;
  packet->receive_size = Max(receive_size, 0);
  packet->wants_answer = 1;
  packet->server = client->server;
  return Request(SifCommand::kRpcCall, packet, client, mode,
                 {send, client->server_buffer, send_size});
}

i32 SifRpcBusy::Body(Ptr<SifRpcClient> client) {
  LoopHead();  // Answers are delivered at such a check, and a caller may poll without one.
  return client->in_flight != 0;
}

}  // namespace lifted
