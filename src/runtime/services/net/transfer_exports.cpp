/*
 * Moves data between IOP memory and the sockets, as a stream (InetReceive, InetSend) or as
 * datagrams (InetReceiveFrom, InetSendTo). Each export passes its work as a lambda to RunTransfer,
 * which finds the connection, tries once and either finishes the call or has the thread wait and
 * repeat it. An attempt must therefore leave nothing behind that a repeat would do twice. The
 * stream calls also poll a pending connection and record errors and the end of the stream in it.
 */
#include <algorithm>
#include <optional>

#include "base/switches.h"
#include "base/text.h"
#include "runtime/services/net/inet_call.h"
#include "runtime/services/net/inet_exports.h"
#include "runtime/services/net/inet_state.h"

namespace ps2host::iop {
namespace {

using platform::SocketStatus;
using platform::Transfer;

// In the flags word: the sender has nothing more to send.
constexpr u32 kFinished = 4;

// The result of a transfer, or none when it has to wait.
using Attempt = std::optional<i32>;
constexpr Attempt kNotYet = std::nullopt;

// Looks the connection up anew on each repeat, because another thread may have closed or aborted
// it while this one slept. An empty attempt leads to InetWait, where a timeout of 0 ends the call
// with 0.
template <class Transferer>
Outcome RunTransfer(Vm& vm, Context& context, i32 id, i32 timeout, Transferer transfer) {
  InetConnection* connection = FindInetConnection(id);
  if (!connection) return InetFinish(vm, context, kInetNoConnection);
  if (connection->aborted) return InetFinish(vm, context, kInetAborted);
  const Attempt result = transfer(*connection);
  return result ? InetFinish(vm, context, *result) : InetWait(vm, context, timeout);
}

void InetLogTransfer(const std::string& operation, i32 id, std::span<const u8> data, i32 count) {
  constexpr i32 kBytesShown = 64;
  static const bool enabled = SwitchPresent("PS2HOST_INET_LOG");
  if (!enabled) return;
  std::string line = Format("%s cid %d: %d bytes", operation.c_str(), id, count);
  // A negative count, as from a failed send, must not reach first(), which takes an unsigned size.
  if (count > 0) {
    line += " |";
    for (const u8 byte : data.first(std::min(count, kBytesShown))) {
      // Bytes outside printable ASCII show as dots, so binary data can't break the log line.
      line += byte >= ' ' && byte <= '~' ? byte : '.';
    }
    line += '|';
  }
  InetLog(line);
}

void SetIfWanted(Vm& vm, u32 address, u32 value) {
  if (address != 0) vm.Write<u32>(address, value);
}

// Data that is not all in IOP memory is not sent, and the call fails.
std::optional<std::span<const u8>> DataToSend(const Vm& vm, u32 address, u32 count) {
  // A count of 0 skips the check, so an empty datagram can be sent whatever its address is.
  if (count != 0 && !IsRamBlock(address, count)) return std::nullopt;
  return vm.BlockToRead(address, count);
}

// Would-block is no error and just leads to a wait. Any other status marks the connection failed
// for good, so later stream calls return kInetFailed without touching the socket.
Attempt AfterStreamError(InetConnection& connection, SocketStatus status) {
  if (status == SocketStatus::kWouldBlock) return kNotYet;
  connection.failed = true;
  return kInetFailed;
}

}  // namespace

Outcome InetReceive(Vm& vm, Context& context, i32 id, u32 buffer, u32 count, u32 flags,
                    i32 timeout) {
  return RunTransfer(vm, context, id, timeout, [&](InetConnection& connection) -> Attempt {
    // A receive may come before the connection is up; polling here lets it complete while the
    // receive waits.
    InetPollConnection(connection);
    if (connection.failed) return kInetFailed;
    const bool peer_finished = connection.phase == InetPhase::PeerFinished;
    // Written on each attempt, so the caller's word holds 0 rather than an old value even if the
    // call times out.
    SetIfWanted(vm, flags, peer_finished ? kFinished : 0);
    if (peer_finished) return 0;
    // A raw connection is established but has no socket, so its receives wait until they time out.
    if (connection.phase != InetPhase::Established || !connection.socket) return kNotYet;
    if (count == 0) return 0;  // the socket's answer would look like the end of the stream

    const std::span<u8> block = vm.BlockToWrite(buffer, count);
    const Transfer received = connection.socket.Receive(block);
    if (received.status != SocketStatus::kDone)
      return AfterStreamError(connection, received.status);
    InetLogTransfer(received.bytes > 0 ? "recv" : "recv end", id, block, received.bytes);
    // The buffer isn't empty here, so zero bytes mean that the peer has finished. The phase
    // remembers it, and later receives return 0 with the flag set without asking the socket.
    if (received.bytes == 0) {
      connection.phase = InetPhase::PeerFinished;
      SetIfWanted(vm, flags, kFinished);
    }
    return received.bytes;
  });
}

Outcome InetSend(Vm& vm, Context& context, i32 id, u32 data, u32 count, u32 flags, i32 timeout) {
  return RunTransfer(vm, context, id, timeout, [&](InetConnection& connection) -> Attempt {
    InetPollConnection(connection);
    if (connection.failed) return kInetFailed;
    // Reports the full count as sent, though the data is dropped.
    if (connection.type == InetType::kRaw) return count;
    const bool is_last = flags != 0 && (vm.Read<u8>(flags) & kFinished);
    // Relies on the order of the enum's values: Idle (0) and Pending (3) wait, while Established
    // (7) and PeerFinished (8) go on. Sending thus still works after the peer has finished its own
    // side.
    if (connection.phase < InetPhase::Established) return kNotYet;

    Transfer sent{SocketStatus::kDone};
    // A count of 0 skips the socket, so a call can carry the finish flag alone.
    if (count != 0) {
      const auto block = DataToSend(vm, data, count);
      // A block outside IOP memory is treated as a failed send, which also fails the connection.
      sent = block ? connection.socket.Send(*block) : Transfer{SocketStatus::kFailed};
      if (sent.status != SocketStatus::kDone) {
        InetLogTransfer("send", id, {}, kInetFailed);
        return AfterStreamError(connection, sent.status);
      }
      InetLogTransfer("send", id, *block, sent.bytes);
    }
    // The socket may take less than was offered. If it takes 60 of 100 bytes, the call returns 60
    // and the sending side stays open for the other 40.
    if (is_last && sent.bytes == count) connection.socket.FinishSending();
    return sent.bytes;
  });
}

Outcome InetReceiveFrom(Vm& vm, Context& context, i32 id, u32 buffer, u32 count, u32 flags,
                        u32 sender, u32 sender_port, i32 timeout) {
  return RunTransfer(vm, context, id, timeout, [&](InetConnection& connection) -> Attempt {
    if (connection.type == InetType::kRaw) return kNotYet;
    // Without a socket, as before the first open, the call fails at once instead of waiting.
    if (connection.failed || !connection.socket) return kInetFailed;
    SetIfWanted(vm, flags, 0);

    const std::span<u8> block = vm.BlockToWrite(buffer, count);
    platform::Endpoint from;
    const Transfer received = connection.socket.ReceiveFrom(block, from);
    // Unlike a stream error, this isn't recorded in the connection, so the next datagram call
    // tries the socket again.
    if (received.status == SocketStatus::kFailed) return kInetFailed;
    if (received.status != SocketStatus::kDone) return kNotYet;
    // The sender is written only once a datagram has arrived; a call that times out leaves both of
    // its words alone.
    if (sender != 0) WriteInetRecord(vm, sender, InetAddressRecord{.address = from.address});
    SetIfWanted(vm, sender_port, from.port);
    InetLogTransfer("recvfrom " + FormatInetAddress(from), id, block, received.bytes);
    return received.bytes;
  });
}

Outcome InetSendTo(Vm& vm, Context& context, i32 id, u32 data, u32 count, u32, u32 destination,
                   u32 destination_port, i32 timeout) {
  return RunTransfer(vm, context, id, timeout, [&](InetConnection& connection) -> Attempt {
    if (connection.type == InetType::kRaw) return count;
    if (connection.failed || !connection.socket) return kInetFailed;

    // The destination is an InetAddressRecord, whose address is its second word, at offset 4. The
    // port comes as a value, not as an address.
    const platform::Endpoint to{vm.Read<u32>(destination + offsetof(InetAddressRecord, address)),
                                static_cast<u16>(destination_port)};
    const auto block = DataToSend(vm, data, count);
    const Transfer sent =
        block ? connection.socket.SendTo(*block, to) : Transfer{SocketStatus::kFailed};
    if (sent.status == SocketStatus::kWouldBlock) return kNotYet;
    if (sent.status != SocketStatus::kDone) {
      InetLog("sendto " + FormatInetAddress(to) + " failed");
      return kInetFailed;
    }
    InetLogTransfer("sendto " + FormatInetAddress(to), id, *block, sent.bytes);
    return sent.bytes;
  });
}

}  // namespace ps2host::iop
