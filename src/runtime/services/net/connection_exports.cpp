/*
 * Creates, opens, closes, aborts and queries the connections of the inet library.
 * InetNewConnection just records the parameters under a new id; the first InetOpenConnection makes
 * the socket, and its repeats poll until the connection is established, fails, is aborted or times
 * out. The connections live in the shared InetState, where the transfer exports find them by the
 * same id.
 */
#include <algorithm>

#include "runtime/services/net/inet_call.h"
#include "runtime/services/net/inet_exports.h"
#include "runtime/services/net/inet_state.h"

namespace ps2host::iop {
namespace {

constexpr u32 kGetInfo = 1;

// A socket without a local endpoint, as while listening, reports the requested port and address 0.
// The failed flag is checked because a transfer error sets it without changing the phase.
InetInfoRecord InfoOf(const InetConnection& connection) {
  const platform::Endpoint local =
      connection.socket.LocalEndpoint().value_or(platform::Endpoint{.port = connection.local_port});
  return {.local = {.address = local.address},
          .local_port = local.port,
          .remote = {.address = connection.remote.address},
          .remote_port = connection.remote.port,
          .phase = connection.failed ? InetPhase::Idle : connection.phase};
}

}  // namespace

Outcome InetNewConnection(Vm& vm, Context& context, u32 parameters) {
  if (!EnsureWinsock()) return InetFinish(vm, context, kInetFailed);
  const auto record = vm.Read<InetParamRecord>(parameters);
  if (record.type > InetType::kRaw) return InetFinish(vm, context, kInetFailed);

  InetState& state = GetInetState();
  const i32 id = state.next_id++;
  // A negative local port becomes 0, which leaves the choice of port to the system. Ports are cut
  // to 16 bits.
  state.connections[id] = {.type = record.type,
                           .local_port = static_cast<u16>(std::max(record.local_port, 0)),
                           .remote = {record.remote.address, static_cast<u16>(record.remote_port)}};
  return InetFinish(vm, context, id);
}

Outcome InetOpenConnection(Vm& vm, Context& context, i32 id, i32 timeout) {
  InetConnection* connection = FindInetConnection(id);
  if (!connection) return InetFinish(vm, context, kInetNoConnection);
  // A waiting open runs again from the top, so this flag keeps the repeat from making a second
  // socket.
  if (!connection->started) {
    if (!InetStartConnection(*connection, id)) return InetFinish(vm, context, kInetFailed);
    const bool needs_no_peer =
        connection->type == InetType::kUdp || connection->type == InetType::kRaw;
    if (needs_no_peer) return InetFinish(vm, context, 0);
  }
  InetPollConnection(*connection);
  if (connection->failed) return InetFinish(vm, context, kInetFailed);
  if (connection->aborted) return InetFinish(vm, context, kInetAborted);
  if (connection->phase == InetPhase::Established) return InetFinish(vm, context, 0);
  // Still pending: the thread sleeps and repeats the call, or gets 0 at once if the timeout is 0.
  return InetWait(vm, context, timeout);
}

Outcome InetCloseConnection(Vm& vm, Context& context, i32 id) {
  // Erasing the entry destroys its socket and its share of a listener, so pointers to the
  // connection end here.
  return InetFinish(vm, context, GetInetState().connections.erase(id) ? 0 : kInetNoConnection);
}

Outcome InetAbortConnection(Vm& vm, Context& context, i32 id) {
  InetConnection* connection = FindInetConnection(id);
  if (!connection) return InetFinish(vm, context, kInetNoConnection);
  // The entry stays until it is closed. A thread waiting on it sees the flag when its call
  // repeats.
  connection->aborted = true;
  return InetFinish(vm, context, 0);
}

Outcome sceInetControl(Vm& vm, Context& context, i32 id, u32 code, u32 data, u32 length) {
  InetConnection* connection = FindInetConnection(id);
  if (!connection) return InetFinish(vm, context, kInetNoConnection);
  if (code != kGetInfo || length < sizeof(InetInfoRecord)) {
    LogUnknownControlCode("sceInetControl", code, length);
    return InetFinish(vm, context, kInetFailed);
  }
  InetPollConnection(*connection);
  WriteInetRecord(vm, data, InfoOf(*connection));
  return InetFinish(vm, context, 0);
}

}  // namespace ps2host::iop
