/*
 * Passes the EE's calls and commands to code that runs in the interpreter. A call is queued, given
 * to the server's thread when that waits for work, and answered after the function has returned to
 * a marker address that the scheduler recognises. A command needs no thread: its handler runs to
 * the end at once, as in an interrupt. Both then advance the IOP, so that threads they made ready
 * can run.
 */
#include "runtime/iop/sif/module_servers.h"

#include <algorithm>

#include "base/log.h"
#include "base/notes.h"
#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/iop/sif/commands.h"
#include "runtime/iop/sif/packets.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

constexpr u32 kCommandBufferSize = 256;

void TraceRequest(const Vm& vm, const RpcServer& server, const RpcRequest& request) {
  constexpr u32 kBytesShown = 64;
  std::string words, text;
  for (u32 offset = 0; offset < std::min(request.send_size, kBytesShown); ++offset) {
    const u32 address = server.receive_buffer + offset;
    // One word is read at every fourth byte, so a request of 6 bytes shows two whole words but
    // only six characters.
    if (offset % 4 == 0) words += Format(" %08X", vm.Read<u32>(address));
    const char character = vm.Read<char>(address);
    text += character >= ' ' && character <= '~' ? character : '.';
  }
  Log("[iop] RPC 0x%08X procedure %u:%s  \"%s\"", server.server_id, request.procedure,
      words.c_str(), text.c_str());
}

void NoteCommand(u32 id, std::span<const u8> packet) {
  // A short packet is padded with zeros, so that a whole SifCommandPacket can be read from it.
  std::array<u8, sizeof(SifCommandPacket)> padded{};
  std::copy_n(packet.begin(), std::min(packet.size(), padded.size()), padded.begin());
  const auto words = ReadPacket<SifCommandPacket>(padded).words;
  NoteOnce(Format("iop command %u %u", id, words[0]),
           Format("IOP: command %u from the EE: %08X %08X %08X %08X", id, words[0], words[1],
                  words[2], words[3]));
}

}  // namespace

void ServeIopRpc(RpcRequest request) {
  Vm& vm = GetVm();
  const std::scoped_lock active(vm.Activity());
  const RpcServer& server = vm.RpcServerAt(request.server_address);
  NoteOnce(Format("iop rpc call %u %u", server.server_id, request.procedure),
           Format("IOP: RPC 0x%08X procedure %u (%u bytes in, %u out) served by a module",
                  server.server_id, request.procedure, request.send_size, request.receive_size));
  if (vm.trace) TraceRequest(vm, server, request);

  // The request is moved away here, so whatever reads it must stand above this line.
  vm.rpc_queues[server.queue].push_back(std::move(request));
  if (const u32* id = Find(vm.rpc_queue_threads, server.queue)) {
    // Does nothing while the thread is busy. The request then waits in the queue until RunSlice
    // tries again after a slice of that thread.
    if (Thread* thread = Find(vm.threads, *id)) vm.StartNextRpcRequest(*thread);
  }
  // Returns at once when IOP code is already running further up the stack, and the answer then
  // comes from a later advance.
  vm.Advance(kFullBudget);
}

void Vm::StartNextRpcRequest(Thread& thread) {
  // RunSlice calls this for whichever thread it has run, so one that is not waiting for a call
  // must be left untouched.
  if (thread.wait_kind != WaitKind::kServingRpc) return;
  std::deque<RpcRequest>& queue = rpc_queues[thread.rpc_queue];
  if (queue.empty()) return;
  thread.request = std::move(queue.front());
  queue.pop_front();

  // The stack pointer and gp stay as they were when the thread entered its loop.
  const RpcServer& server = RpcServerAt(thread.request.server_address);
  Context& context = thread.registers;
  context.r[kA0] = thread.request.procedure;
  context.r[kA1] = server.receive_buffer;
  context.r[kA2] = thread.request.send_size;
  // RunSlice finds a ready thread at this address and calls FinishRpcRequest, so the function
  // needs no code of its own to send the answer.
  context.r[kRa] = kRpcReturn;
  context.JumpTo(server.function);
  MakeReady(thread);
}

void Vm::FinishRpcRequest(Thread& thread) {
  const RpcRequest& request = thread.request;
  const u32 reply = thread.registers.r[kV0];
  // The function returns the IOP address of its reply. With 0 there, or no receive address,
  // nothing is copied, but the end is still sent. The copy comes first, so that the data are in
  // place when the EE learns of the end.
  if (reply != 0 && request.ee_receive_address != 0) {
    CopyToEe(*this, reply, request.ee_receive_address, request.receive_size);
  }
  const RpcServer& server = RpcServerAt(request.server_address);
  SendRpcEnd(request.call_packet, kSifRpcCall, request.server_address, server.receive_buffer,
             server.second_buffer);
  // Makes the thread available again, and the StartNextRpcRequest that follows in RunSlice can
  // give it the next call.
  thread.wait_kind = WaitKind::kServingRpc;
}

bool ServeIopCommand(u32 id, std::span<const u8> packet) {
  constexpr size_t kShortestNoted = sizeof(SifCommandHeader) + 8;
  Vm& vm = GetVm();
  const Callback* handler = Find(vm.command_handlers, id);
  if (handler == nullptr) return false;

  // Allocated at the first command that has a handler and then reused, so a handler finds its
  // packet there only until the next command overwrites it.
  if (vm.command_buffer == 0) vm.command_buffer = vm.AllocMemory(kCommandBufferSize);
  if (vm.command_buffer == 0) RaiseIopError("no IOP memory for a command from the EE");
  if (packet.size() >= kShortestNoted) NoteCommand(id, packet);

  vm.WriteBytes(vm.command_buffer,
                packet.first(std::min<size_t>(packet.size(), kCommandBufferSize)));
  vm.CallFunction(handler->function, {vm.command_buffer, handler->argument});
  // CallFunction runs only the handler. Threads that it woke get their turn here.
  vm.Advance(kFullBudget);
  return true;
}

void CopyToEe(const Vm& vm, u32 iop_source, u32 ee_destination, u32 size) {
  Bus& bus = GetBus();
  for (u32 i = 0; i < size; ++i) bus.Write(ee_destination + i, vm.Read<u8>(iop_source + i), 1);
}

}  // namespace ps2host::iop
