/*
 * Carries both directions of the channel over one shared SifState. The EE's DMA list is walked
 * record by record: a command goes to ProcessSifCommand together with the data of the record just
 * before it, and other data is copied to IOP RAM. Packets for the EE wait in `pending` and leave
 * from the front, one for each delivery, once the EE has set a receive address and the front
 * packet is due.
 */
#include "runtime/iop/sif/sif.h"

#include <utility>

#include "base/clock.h"
#include "base/log.h"
#include "base/switches.h"
#include "runtime/core/bus.h"
#include "runtime/iop/sif/commands.h"
#include "runtime/iop/sif/packets.h"
#include "runtime/iop/vm.h"

namespace ps2host {
namespace {

constexpr u32 kLastUserCommand = 255;
constexpr u32 kIopPhysicalMask = 0x1FFFFFFF;

SifTransferRecord ReadRecord(u32 address) {
  const auto word = [&](u32 offset) {
    return static_cast<u32>(GetBus().Read(address + offset, 4));
  };
  return {.source = word(0), .destination = word(4), .size = word(8)};
}

std::vector<u8> ReadGuestBytes(u32 address, u32 size) {
  Bus& bus = GetBus();
  const u32 folded = FoldGuestAddress(address);
  for (const MemoryRegion& plain : {kRdram, kScratchpad, kIopRam}) {
    // A block that one plain region holds is copied in one go; anything else goes through the bus
    // byte by byte.
    if (!plain.Holds(folded, size)) continue;
    const u8* bytes = bus.Translate(folded, size);
    return {bytes, bytes + size};
  }
  // Grown as it is read, so that a wild size faults before it costs much memory.
  std::vector<u8> bytes;
  for (u32 i = 0; i < size; ++i) bytes.push_back(static_cast<u8>(bus.Read(address + i, 1)));
  return bytes;
}

// The list does not mark its commands, so they are known by their header.
bool IsCommandPacket(std::span<const u8> bytes) {
  const auto header = ReadPacket<SifCommandHeader>(bytes);
  // The size field has 8 bits, so a record of more than 255 bytes is data. One of 32 bytes can be
  // a command only if its first byte is 0x20.
  if (bytes.size() < sizeof header || header.packet_size() != bytes.size()) return false;
  if (header.command >= kFirstSystemCommand) return true;
  // A low id counts only while the IOP has a handler for it; otherwise the record is stored as
  // data.
  return header.command <= kLastUserCommand &&
         iop::GetVm().command_handlers.contains(header.command);
}

void StoreData(const SifTransferRecord& record, std::span<const u8> data) {
  // Drops the segment bits, so 0xA0010000 and 0x00010000 name the same byte.
  const u32 address = record.destination & kIopPhysicalMask;
  if (address < iop::kArenaEnd)
    GetBus().WriteBlock(kIopRam.base + address, data.data(), data.size());

  static const bool traced = SwitchPresent("PS2HOST_SIF_LOG");
  if (!traced) return;
  const auto words = ReadPacket<std::array<u32, 4>>(data);
  Log("[sif] data %u bytes from 0x%08X to IOP 0x%08X: %08X %08X %08X %08X", record.size,
      record.source, record.destination, words[0], words[1], words[2], words[3]);
}

}  // namespace

SifHooks& GetSifHooks() {
  static SifHooks hooks;
  return hooks;
}

SifState& GetSifState() {
  static SifState state;
  return state;
}

void SifDmaToIop(u32 list_address, u32 count) {
  std::vector<u8> last_data;
  for (u32 i = 0; i < count; ++i) {
    const SifTransferRecord record = ReadRecord(list_address + i * u32{sizeof record});
    std::vector<u8> bytes = ReadGuestBytes(record.source, record.size);
    if (IsCommandPacket(bytes)) {
      ProcessSifCommand(bytes, last_data);
      // Data belongs only to the command right behind it, so a second command in a row gets none.
      last_data.clear();
    } else {
      StoreData(record, bytes);
      last_data = std::move(bytes);
    }
  }
}

void SetNextReplyDelay(u64 nanoseconds) { GetSifState().next_reply_delay_ns = nanoseconds; }

void PushSif0Transfer(Sif0Transfer transfer) {
  GetSifState().pending.push_back(std::move(transfer));
}

void QueueSif0Packet(std::vector<u8> packet) {
  PushSif0Transfer({std::move(packet)});
  GetSifHooks().arm_preemption();
}

void HoldSif0PacketUntilBlank(std::vector<u8> packet) {
  GetSifState().held_until_blank.push_back(std::move(packet));
}

void ReleaseHeldSif0Packets() {
  // The list is emptied before the loop, so a packet held while the hook runs waits for the next
  // release instead of changing the vector being walked.
  for (std::vector<u8>& packet : std::exchange(GetSifState().held_until_blank, {})) {
    QueueSif0Packet(std::move(packet));
  }
}

size_t Sif0QueuedCount() { return GetSifState().pending.size(); }

bool IsSif0TransferDue() {
  const SifState& state = GetSifState();
  // Only the front is examined: a delayed packet also holds back those behind it, which keeps
  // their order.
  return !state.pending.empty() && state.ee_receive_address != 0 &&
         ClockNs() >= state.pending.front().due_ns;
}

bool DeliverSif0Transfer() {
  if (!IsSif0TransferDue()) return false;
  SifState& state = GetSifState();
  // The packet leaves the queue before the interrupt hook runs, so whatever the hook queues or
  // delivers finds the next one in front.
  const std::vector<u8> packet = std::move(state.pending.front().packet);
  state.pending.pop_front();

  // Every packet goes to the same address; the handler takes it from there before the next.
  GetBus().WriteBlock(state.ee_receive_address, packet.data(), packet.size());
  GetSifHooks().deliver_interrupt();
  return true;
}

}  // namespace ps2host
