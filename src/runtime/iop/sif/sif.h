// The SIF, the channel between the EE and the IOP: the EE's DMA lists one way, and a queue of
// packets that the EE scheduler delivers the other way. EE thread.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "base/types.h"

namespace ps2host {

struct Sif0Transfer {
  std::vector<u8> packet;
  u64 due_ns = 0;  // of ClockNs; 0: at once
};

// The EE's end of the channel, which the port connects to the kernel.
struct SifHooks {
  // A packet has been queued, so the scheduler should run soon.
  std::function<void()> arm_preemption = [] {};
  // A packet lies at the receive address.
  std::function<void()> deliver_interrupt = [] {};
  // Deliver the queue's only packet now, unless the EE is in an interrupt handler.
  std::function<void()> deliver_lone_transfer = [] {};
  // A call to a server that nothing serves: whether its end waits for the next vertical blank,
  // because its caller would otherwise loop on such calls for ever and keep others from running.
  std::function<bool()> hold_unserved_answer = [] { return false; };
};

SifHooks& GetSifHooks();

// An IOP reset leaves all of this as it is.
struct SifState {
  u32 ee_receive_address = 0;  // nothing is delivered until the EE has set it
  std::map<u32, u32> software_registers;
  std::map<u32, u32> host_server_addresses;  // by server id
  std::deque<Sif0Transfer> pending;
  u64 next_reply_delay_ns = 0;
  // Ends of calls that nothing serves, held for the next vertical blank.
  std::vector<std::vector<u8>> held_until_blank;
};

SifState& GetSifState();

// Performs the `count` transfers of the list at a guest address.
void SifDmaToIop(u32 list_address, u32 count);

// For a host RPC handler: the EE learns of the end of this call only after the delay.
void SetNextReplyDelay(u64 nanoseconds);

void PushSif0Transfer(Sif0Transfer transfer);
// Queues a packet that is due at once and asks the EE scheduler to run soon.
void QueueSif0Packet(std::vector<u8> packet);
size_t Sif0QueuedCount();
// Holds a packet until `ReleaseHeldSif0Packets`, which the kernel calls at each vertical blank.
void HoldSif0PacketUntilBlank(std::vector<u8> packet);
void ReleaseHeldSif0Packets();
bool IsSif0TransferDue();
// Hands the oldest packet, if it is due, to the guest's SIF0 interrupt handler.
bool DeliverSif0Transfer();

}  // namespace ps2host
