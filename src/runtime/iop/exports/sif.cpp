// sifman and sifcmd. The EE is no separate processor here, so a transfer is over when its call
// returns.

#include <algorithm>

#include "base/log.h"
#include "base/notes.h"
#include "base/switches.h"
#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/iop/exports/library.h"
#include "runtime/iop/exports/result_codes.h"
#include "runtime/iop/sif/module_servers.h"
#include "runtime/iop/sif/packets.h"
#include "runtime/iop/sif/sif.h"

namespace ps2host::iop {
namespace {

// The IOP's side of the link to the EE: it copies memory across, sends command packets and records
// which modules serve commands and RPC. Since a copy is done within the call, one fixed id serves
// for every transfer and the status call can answer with a constant. The registering calls only
// fill tables in Vm, keyed by command id, server address or queue. Completion functions are queued
// in pending_calls instead of being called on the spot.
constexpr i32 kTransferId = 1;
constexpr i32 kTransferComplete = -1;

void TraceTransfer(const Vm& vm, const SifTransferRecord& record) {
  const auto word = [&](u32 index) { return vm.Read<u32>(record.source + 4 * index); };
  // Four words are shown whatever the size, so for a record under 16 bytes the last ones lie
  // beyond its data.
  Log("[sif] IOP 0x%08X -> EE 0x%08X, %u bytes: %08X %08X %08X %08X", record.source,
      record.destination, record.size, word(0), word(1), word(2), word(3));
}

i32 sceSifSetDma(Vm& vm, u32 records, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    const auto record = vm.Read<SifTransferRecord>(records + i * u32{sizeof(SifTransferRecord)});
    if (SwitchPresent("PS2HOST_SIF_LOG")) TraceTransfer(vm, record);
    CopyToEe(vm, record.source, record.destination, record.size);
  }
  return kTransferId;
}

i32 sceSifSetDmaIntr(Vm& vm, u32 records, u32 count, u32 function, u32 argument) {
  sceSifSetDma(vm, records, count);
  // Queued after the last record is copied, so the function finds the whole batch delivered. A
  // function of 0 asks for no call.
  if (function != 0) vm.pending_calls.push_back({function, argument});
  return kTransferId;
}

void TraceCommand(const Vm& vm, u32 id, u32 packet, u32 size) {
  // The header is skipped and at most eight words after it are shown. A packet that ends sooner
  // ends the loop, and a trailing part of a word is left out.
  constexpr u32 kBytesShown = sizeof(SifCommandHeader) + 8 * 4;
  std::string words;
  for (u32 offset = sizeof(SifCommandHeader); offset + 4 <= std::min(size, kBytesShown);
       offset += 4) {
    words += Format(" %08X", vm.Read<u32>(packet + offset));
  }
  Log("[iop] to the EE: command %u,%s", id, words.c_str());
}

i32 sceSifSendCmd(Vm& vm, u32 id, u32 packet, u32 size, u32 extra_source, u32 extra_destination,
                  u32 extra_size) {
  // The extra data goes first, so it is already in EE memory when the packet that names its
  // destination is queued.
  CopyToEe(vm, extra_source, extra_destination, extra_size);
  // Fills the first three header words in the module's own packet. This must precede the queueing
  // below, which sends the packet's bytes as they then stand.
  vm.WriteWords(packet, {SifCommandHeader::Sizes(size, extra_size), extra_destination, id});
  const std::span<const u8> bytes = vm.BlockToRead(packet, size);
  if (vm.trace) TraceCommand(vm, id, packet, size);

  QueueSif0Packet({bytes.begin(), bytes.end()});
  // The hook runs at once only for an id below kFirstSystemCommand sent while no thread is
  // current; otherwise this call leaves the packet in the queue.
  if (id < kFirstSystemCommand && vm.current_thread == 0) GetSifHooks().deliver_lone_transfer();
  return kTransferId;
}

// Answers the buffer that was set before.
u32 sceSifSetCmdBuffer(Vm& vm, u32 buffer) {
  return std::exchange(vm.module_command_buffer, buffer);
}

// A second handler for the same id replaces the first.
void sceSifAddCmdHandler(Vm& vm, u32 id, u32 function, u32 argument) {
  vm.command_handlers[id] = {function, argument};
}

void sceSifRemoveCmdHandler(Vm& vm, u32 id) { vm.command_handlers.erase(id); }

void sceSifRegisterRpc(Vm& vm, u32 address, u32 id, u32 function, u32 receive_buffer,
                       u32 cancel_function, u32 second_buffer, u32 queue) {
  // Keyed by the address of the module's server structure, so registering the same structure again
  // overwrites its entry.
  vm.RpcServerAt(address) = {
      id, address, function, receive_buffer, cancel_function, second_buffer, queue};
  NoteOnce(Format("iop rpc %u", id),
           Format("IOP: a module serves RPC 0x%08X (function 0x%08X)", id, function));
}

void sceSifSetRpcQueue(Vm& vm, u32 queue, u32 thread) { vm.rpc_queue_threads[queue] = thread; }

// It never returns: the scheduler starts the thread on each request of the queue.
Outcome sceSifRpcLoop(Vm& vm, Context& context, u32 queue) {
  // Blocking comes first: if it fails, the call leaves before CurrentThread() is dereferenced and
  // before the queue is bound to a thread.
  if (!vm.BlockCurrentThread(WaitKind::kServingRpc, queue)) return Return(context, kCannotWait);
  vm.CurrentThread()->rpc_queue = queue;
  vm.rpc_queue_threads[queue] = vm.current_thread;
  return Outcome::kWaits;
}

// The one copy here from the EE to the IOP. It goes through the bus a byte at a time, so neither
// the addresses nor the size need any alignment.
void sceSifGetOtherData(Vm& vm, u32 /*receive_data*/, u32 ee_source, u32 destination, u32 size) {
  for (u8& byte : vm.BlockToWrite(destination, size)) {
    byte = static_cast<u8>(GetBus().Read(ee_source++, 1));
  }
}

}  // namespace

void AddSifExports(IopExportTable& table) {
  AddLibrary(table, "sifman",
             {
                 {5, Answer<0>},  // sceSifInit
                 {7, sceSifSetDma},
                 {8, Answer<kTransferComplete>},  // sceSifDmaStat
                 {29, Answer<1>},                 // sceSifCheckInit
                 {32, sceSifSetDmaIntr},
             });
  AddLibrary(table, "sifcmd",
             {
                 {4, Answer<0>},  // sceSifInitCmd
                 {5, Answer<0>},  // sceSifExitCmd
                 {6, Answer<0>},  // sceSifGetSreg
                 {7, Answer<0>},  // sceSifSetSreg
                 {8, sceSifSetCmdBuffer},
                 {9, Answer<0>},  // sceSifSetSysCmdBuffer
                 {10, sceSifAddCmdHandler},
                 {11, sceSifRemoveCmdHandler},
                 {12, sceSifSendCmd},
                 {13, sceSifSendCmd},
                 {14, Answer<0>},  // sceSifInitRpc
                 {17, sceSifRegisterRpc},
                 {19, sceSifSetRpcQueue},
                 {22, sceSifRpcLoop},
                 {23, sceSifGetOtherData},
             });
}

}  // namespace ps2host::iop
