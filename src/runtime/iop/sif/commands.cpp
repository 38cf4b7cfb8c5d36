/*
 * Sorts each packet from the EE by its command and answers binds and calls with RPC end packets. A
 * bind gives the EE a server address, and a later call brings that address back, which alone
 * decides who serves it. A module's server is looked up first, then a host handler by the id
 * recorded for the address, and failing both the reply is zeros. Host answers are queued before
 * the call returns, while a module's answer comes through SendRpcEnd once its function has
 * finished. The addresses given out and the delay for the next answer live in the shared SIF
 * state.
 */
#include "runtime/iop/sif/commands.h"

#include <algorithm>
#include <utility>

#include "base/byte_reader.h"
#include "base/clock.h"
#include "base/notes.h"
#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/core/call_stack.h"
#include "runtime/iop/sif/loadfile.h"
#include "runtime/iop/sif/module_servers.h"
#include "runtime/iop/sif/packets.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/iop/sif/sif.h"
#include "runtime/iop/vm.h"

namespace ps2host {
namespace {

// A host server needs an IOP address for the EE to call it by. It gets one where nothing is stored.
constexpr u32 kHostServerSpacing = 0x400;
constexpr u32 kHostReceiveBufferOffset = 0x100;
constexpr u32 kHostSecondBufferOffset = 0x200;

// An id keeps the address of its first bind, because try_emplace leaves an existing entry alone.
// With two ids already recorded, a third gets kArenaEnd + 0xC00. Entries must not be removed,
// since the next address follows from their number.
u32 HostServerAddress(u32 server_id) {
  auto& addresses = GetSifState().host_server_addresses;
  const u32 next = iop::kArenaEnd + kHostServerSpacing * static_cast<u32>(addresses.size() + 1);
  return addresses.try_emplace(server_id, next).first->second;
}

// The way back from HostServerAddress. An address that was not given out yields 0, which Call then
// looks up like any other id.
u32 HostServerAt(u32 address) {
  for (const auto& [id, given] : GetSifState().host_server_addresses) {
    if (given == address) return id;
  }
  return 0;
}

std::vector<u8> RpcEndPacketFor(std::span<const u8> request, u32 answered_command,
                                u32 server_address, u32 receive_buffer, u32 second_buffer) {
  // The client is read through the bind layout even when the request is a call, so both packets
  // must hold it at the same offset. The EE gets its own client value back and can tell which
  // request has ended.
  const RpcEndPacket end{.header = {.sizes = sizeof(RpcEndPacket), .command = kSifRpcEnd},
                         .client = ReadPacket<RpcBindPacket>(request).client,
                         .answered_command = answered_command,
                         .server_address = server_address,
                         .receive_buffer = receive_buffer,
                         .second_buffer = second_buffer};
  std::vector<u8> packet(sizeof end);
  StoreUnaligned(packet.data(), end);
  return packet;
}

// A host server's buffers lie at fixed offsets from the address that it was given.
std::vector<u8> HostEndPacket(std::span<const u8> request, u32 command, u32 address) {
  return RpcEndPacketFor(request, command, address, address + kHostReceiveBufferOffset,
                         address + kHostSecondBufferOffset);
}

void QueueRpcEnd(std::vector<u8> packet) {
  // The exchange resets the delay, so it holds back one answer and the next goes out without it. A
  // module's answer uses it up as well as a host's. A due time of 0 stands for no delay.
  const u64 delay = std::exchange(GetSifState().next_reply_delay_ns, 0);
  PushSif0Transfer({std::move(packet), delay != 0 ? ClockNs() + delay : 0});
  GetSifHooks().arm_preemption();
}

void AnswerAsHost(std::span<const u8> request, u32 command, u32 address) {
  QueueRpcEnd(HostEndPacket(request, command, address));
}

void SetReceiveAddress(u32 address) {
  GetSifState().ee_receive_address = address;
  NoteOnce("sif receive", Format("SIF: the EE receives at 0x%08X", address));
}

// The argument names a loader and then, after a blank, the image to boot.
void ResetIop(std::span<const u8> packet) {
  constexpr u64 kLongestArgument = 80;
  ByteReader reader(packet);
  // The length is the guest's word, so it is cut to 80 and to what the packet still holds: a
  // length of 200 with 60 bytes left reads at most 60.
  const u64 length = reader.Seek(sizeof(SifCommandHeader)).U32();
  reader.Skip(4);  // the mode
  const std::string argument(
      reader.Text(std::min({length, kLongestArgument, u64{reader.remaining()}})));

  NoteOnce("sif reboot",
           "SIF: IOP reboot: " + (argument.empty() ? "(the ROM's modules)" : argument));
  // Without a blank, or with nothing behind it, there is no image to look for and the reported
  // version stays as it is.
  const size_t blank = argument.find(' ');
  if (blank != std::string::npos && blank + 1 < argument.size()) {
    RebootIop(argument.substr(blank + 1));
  }
}

void Bind(std::span<const u8> packet) {
  const u32 id = ReadPacket<RpcBindPacket>(packet).server_id;
  const auto note = [id](const char* remark) {
    NoteOnce(Format("sif bind %u", id), Format("SIF: bound to IOP server 0x%08X%s", id, remark));
  };
  // The map is keyed by address, so finding an id takes a walk through it. It comes before the
  // host's registry, so a module that registered an id takes it over from a host server with the
  // same one.
  for (const auto& [address, server] : iop::GetVm().rpc_servers) {
    if (server.server_id != id) continue;
    note(" (a module the host runs)");
    SendRpcEnd(packet, kSifRpcBind, address, server.receive_buffer, server.second_buffer);
    return;
  }
  // A bind succeeds even for an id that nobody serves. The EE gets a usable address, and its calls
  // to it end in AnswerUnservedCall.
  note(RegisteredRpcServer(id) != nullptr ? "" : " (no host implementation yet)");
  AnswerAsHost(packet, kSifRpcBind, HostServerAddress(id));
}

void NoteUnservedCall(u32 id, u32 procedure, size_t request_size) {
  constexpr u32 kCallersShown = 4;
  std::string text = Format(
      "SIF: call to IOP server 0x%08X, procedure %u, %zu bytes sent (no host implementation: "
      "answered with zeros); from",
      id, procedure, request_size);
  const GuestCallStack& stack = CurrentGuestCallStack();
  // Shows the last four entries of the stack: indices 6 to 9 of ten, or 0 and 1 of two. The
  // minimum keeps the unsigned subtraction from wrapping on a shallow stack.
  for (u32 i = stack.Size() - std::min(stack.Size(), kCallersShown); i < stack.Size(); ++i) {
    text += Format(" 0x%08X", stack[i]);
  }
  NoteOnce(Format("sif call %u %u", id, procedure), text);
}

// The size is the guest's word, so the padding is written in pieces and never allocated.
void WriteReply(u32 address, u32 size, std::span<const u8> reply) {
  static constexpr std::array<u8, 4096> kZeros{};
  for (u64 written = 0; written < size;) {
    // The first pass takes the whole reply, cut to the size if it is longer, and later passes take
    // zeros. For a size of 5000 and a reply of 100 bytes the pieces are 100, 4096 and 804.
    const std::span<const u8> source = written < reply.size() ? reply : kZeros;
    const u64 length = std::min<u64>(source.size(), size - written);
    GetBus().WriteBlock(address + static_cast<u32>(written), source.data(), length);
    written += length;
  }
}

// Nothing here will ever answer, so the zeros come at once, as a served call's reply would. A
// thread that only loops on such calls would then keep the threads below it from running for ever,
// where on the console it sleeps in its first call: its ends wait for the next vertical blank.
void AnswerUnservedCall(const RpcCallPacket& call, std::span<const u8> packet, u32 id,
                        size_t request_size) {
  NoteUnservedCall(id, call.procedure, request_size);
  // An empty reply makes WriteReply fill the whole receive area with zeros. A receive address of 0
  // means that the caller wants no data, but the end packet still follows.
  if (call.receive_address != 0) WriteReply(call.receive_address, call.receive_size, {});
  std::vector<u8> end = HostEndPacket(packet, kSifRpcCall, call.server_address);
  if (GetSifHooks().hold_unserved_answer()) {
    HoldSif0PacketUntilBlank(std::move(end));
  } else {
    QueueRpcEnd(std::move(end));
  }
}

void Call(const std::vector<u8>& packet, const std::vector<u8>& request) {
  const auto call = ReadPacket<RpcCallPacket>(packet);
  if (iop::GetVm().rpc_servers.contains(call.server_address)) {
    // The packet goes along because the end is built from it later, in FinishRpcRequest. Nothing
    // may be answered here, or the EE would see the call end twice.
    iop::ServeIopRpc({call.server_address, call.procedure, call.send_size, call.receive_address,
                      call.receive_size, packet});
    return;
  }

  const u32 id = HostServerAt(call.server_address);
  const RpcHandler* handler = RegisteredRpcServer(id);
  if (handler == nullptr) {
    AnswerUnservedCall(call, packet, id, request.size());
    return;
  }
  const std::vector<u8> reply = (*handler)(call.procedure, request);
  // The data must be in EE memory before the end is queued, since the end tells the EE that it can
  // read them.
  if (call.receive_address != 0) WriteReply(call.receive_address, call.receive_size, reply);
  AnswerAsHost(packet, kSifRpcCall, call.server_address);
}

void DispatchOtherCommand(u32 id, std::span<const u8> packet) {
  // System commands are kept from the modules' handlers, even if a module has registered one under
  // such an id.
  const bool system = id >= kFirstSystemCommand;
  if (!system && iop::ServeIopCommand(id, packet)) return;
  NoteOnce(Format("sif command %u", id),
           Format("SIF: command 0x%08X %s", id,
                  system ? "(not handled)" : "for a module the host does not run (dropped)"));
}

}  // namespace

void ProcessSifCommand(const std::vector<u8>& packet, const std::vector<u8>& last_data) {
  const auto [header, words] = ReadPacket<SifCommandPacket>(packet);
  switch (header.command) {
    case kSifSetReceiveAddress: SetReceiveAddress(words[0]); break;
    case kSifSetSoftwareRegister: GetSifState().software_registers[words[0]] = words[1]; break;
    case kSifReset: ResetIop(packet); break;
    case kSifRpcBind: Bind(packet); break;
    case kSifRpcCall: Call(packet, last_data); break;
    default: DispatchOtherCommand(header.command, packet); break;
  }
}

void SendRpcEnd(std::span<const u8> request, u32 answered_command, u32 server_address,
                u32 receive_buffer, u32 second_buffer) {
  // For servers in modules, which name their own buffers instead of the fixed offsets of a host
  // server.
  QueueRpcEnd(
      RpcEndPacketFor(request, answered_command, server_address, receive_buffer, second_buffer));
}

}  // namespace ps2host
