// The command layer under the remote procedure calls, and how the other libraries make those calls.
#pragma once

#include "lifted/sdk/sif/routines.h"

namespace lifted {

GLOBAL(0x4C4F00, SifCommandsReady, u32);

namespace sdk {

enum class SifCommand : u32 {
  kSetReceiveAddress = 0x80000000,
  kResetIop = 0x80000003,
  kRpcEnd = 0x80000008,
  kRpcBind = 0x80000009,
  kRpcCall = 0x8000000A,
};

// What every command begins with.
struct SifPacket : Record {
  FIELD(0x0, sizes, u32);  // the packet's in the low byte, its data's above
  FIELD(0x4, data_address, u32);
  FIELD(0x8, command, SifCommand);
};

// Bytes that go to the IOP's memory.
struct SifData {
  Ptr<void> source = nullptr;
  u32 iop_address = 0;
  i32 size = 0;
};

// Both return once the memory may be used again; false when the transfer was refused. A command's
// data arrives ahead of it.
bool SendToIop(SifData data);
bool SendCommand(SifCommand command, Ptr<SifPacket> packet, u32 packet_size, SifData data = {});

// Unless the client is bound already, asks until the server is there.
bool Connect(Ptr<SifRpcClient> client, u32 server_id);

// Returns once the reply is there; false when the call could not be made.
template <class Request, class Reply>
bool Call(Ptr<SifRpcClient> client, u32 procedure, Ptr<Request> request, Ptr<Reply> reply) {
  return sceSifCallRpc(client, procedure, kRpcWait, request, SizeOf<Request>(), reply,
                       SizeOf<Reply>(), nullptr, nullptr) >= 0;
}

// The same for a reply of one word, connecting first if need be.
template <class Request>
i32 Ask(Ptr<SifRpcClient> client, u32 server_id, u32 procedure, Ptr<Request> request, i32 failure) {
  Local<i32> reply;
  if (!Connect(client, server_id) || !Call<Request, i32>(client, procedure, request, reply)) {
    return failure;
  }
  return *reply;
}

// And for a request of one word.
inline i32 AskWord(Ptr<SifRpcClient> client, u32 server_id, u32 procedure, u32 word, i32 failure) {
  Local<u32> request;
  *request = word;
  return Ask<u32>(client, server_id, procedure, request, failure);
}

// Returns when the client's last call is over.
void WaitUntilIdle(Ptr<SifRpcClient> client);

}  // namespace sdk
}  // namespace lifted
