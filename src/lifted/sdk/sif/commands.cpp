/*
 * Moves data and command packets to the IOP by SIF DMA. Both senders go through Transfer, which
 * blocks until the DMA is over. Connect's bind requests come back through SendCommand.
 */
#include "lifted/sdk/sif/commands.h"

#include "lifted/sdk/kernel/routines.h"

namespace lifted::sdk {
namespace {

constexpr u32 kInterruptsIop = 0x44;  // A descriptor's attributes, for a command.

bool Transfer(SifData data, SifData command) {
  Local<SifDmaDescriptor[2]> list;
  i32 count = 0;
  const auto add = [&](SifData piece, u32 attributes) {
    // An empty piece gets no descriptor, so a command without data goes out as a list of one.
    if (piece.size <= 0) return;
    const Ptr<SifDmaDescriptor> descriptor = list + count++;
    descriptor->source = piece.source;
    descriptor->iop_address = piece.iop_address;
    descriptor->size = piece.size;
    descriptor->attributes = attributes;
  };
  add(data, 0);
  add(command, kInterruptsIop);

  const i32 transfer = SifSetDma(list, count);
  if (transfer == 0) return false;
  while (SifDmaStat(transfer) >= 0) LoopHead();
  return true;
}

}  // namespace

bool SendToIop(SifData data) { return Transfer(data, {}); }

bool SendCommand(SifCommand command, Ptr<SifPacket> packet, u32 packet_size, SifData data) {
  // A 0x40-byte packet with 0x80 bytes of data gives 0x8040. A packet over 255 bytes would spill
  // into the data's size.
  packet->sizes = static_cast<u32>(Max(data.size, 0)) << 8 | packet_size;
  packet->data_address = data.iop_address;
  packet->command = command;
  return Transfer(data, {.source = packet, .size = static_cast<i32>(packet_size)});
}

bool Connect(Ptr<SifRpcClient> client, u32 server_id) {
  SifRpcInit(0);
  // A bind can succeed and still leave the server 0, so only a negative result gives up.
  while (client->server == 0) {
    if (sceSifBindRpc(client, server_id, kRpcWait) < 0) return false;
    LoopHead();
  }
  return true;
}

void WaitUntilIdle(Ptr<SifRpcClient> client) {
  while (SifRpcBusy(client)) LoopHead();
}

}  // namespace lifted::sdk
