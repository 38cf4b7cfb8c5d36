/*
 * Drives the runtime's SIF from the EE's side. Send is the base: it writes data and a list of
 * records to guest memory and starts the transfer, and Connect, Bind and Call wrap command packets
 * around it. Answers take the other path: Receive runs the due deliveries, and the interrupt hook
 * copies each packet into received_. Connect comes first, because it names the address that the
 * hook reads.
 */
#include "support/iop/sif_client.h"

#include <utility>

#include "runtime/core/bus.h"
#include "runtime/iop/sif/sif.h"

namespace test {
namespace {

using ps2host::GetBus;

constexpr u32 kListAddress = 0x101000;
// The list has 0x1000 bytes before the data starts, room for 256 records of 16 bytes.
constexpr u32 kDataAddress = 0x102000;

void WriteGuest(u32 address, std::span<const u8> bytes) {
  GetBus().WriteBlock(address, bytes.data(), bytes.size());
}

}  // namespace

std::vector<u8> BytesOf(const Words& words) {
  const auto* bytes = reinterpret_cast<const u8*>(words.data());
  return {bytes, bytes + 4 * words.size()};
}

Words ReadGuestWords(u32 address, u32 count) {
  Words words;
  for (u32 i = 0; i < count; ++i)
    words.push_back(static_cast<u32>(GetBus().Read(address + 4 * i, 4)));
  return words;
}

// The hook holds `this`, so the client must stay where it was built until the destructor resets
// the hooks.
SifClient::SifClient() : start_dma(ps2host::SifDmaToIop) {
  ps2host::GetSifHooks().deliver_interrupt = [this] {
    received_.push_back(ReadGuestWords(kReceiveAddress, 16));
  };
}

SifClient::~SifClient() { ps2host::GetSifHooks() = {}; }

void SifClient::Connect() { Send({Command(0x80000000, {kReceiveAddress})}); }

// Data is packed without gaps: transfers of 64 and 20 bytes start at 0x102000 and 0x102040.
void SifClient::Send(const std::vector<Transfer>& list) {
  Words records;
  u32 source = kDataAddress;
  for (const Transfer& transfer : list) {
    const u32 size = static_cast<u32>(transfer.bytes.size());
    WriteGuest(source, transfer.bytes);
    records.insert(records.end(), {source, transfer.destination, size, 0});
    source += size;
  }
  WriteGuest(kListAddress, BytesOf(records));
  start_dma(kListAddress, static_cast<u32>(list.size()));
}

// The first word is the size in bytes, header included: one word of payload gives 20.
SifClient::Transfer SifClient::Command(u32 id, const Words& words) {
  Words packet{static_cast<u32>(16 + 4 * words.size()), 0, id, 0};
  packet.insert(packet.end(), words.begin(), words.end());
  return {0, BytesOf(packet)};
}

std::vector<Words> SifClient::Receive() {
  while (ps2host::DeliverSif0Transfer()) continue;
  return std::exchange(received_, {});
}

// Takes everything that is waiting and reads the first packet as the answer, so earlier packets
// must be received beforehand. Throws if nothing came.
SifClient::Server SifClient::Bind(u32 server_id) {
  Send({Command(0x80000009, {1, 2, 3, 4, server_id})});
  const Words end = Receive().at(0);
  return {end[9], end[10]};
}

// The request precedes the command in the list, so that the data is sent before the packet that
// announces it. The answer is left for Receive.
void SifClient::Call(Server server, u32 procedure, std::span<const u8> request, u32 reply_size) {
  const u32 size = static_cast<u32>(request.size());
  Send({{server.receive_buffer, {request.begin(), request.end()}},
        Command(0x8000000A,
                {1, 2, 3, 4, procedure, size, kReplyAddress, reply_size, 1, server.address})});
}

}  // namespace test
