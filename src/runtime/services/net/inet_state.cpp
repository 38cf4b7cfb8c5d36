/*
 * Holds the table of connections and moves each one through its phases. InetStartConnection makes
 * the socket for the connection's type; UDP and raw are established at once, while TCP may stay
 * pending until InetPollConnection sees it through. Nothing runs in the background, so a pending
 * connection advances only when an export polls it. Listeners are shared by port through weak
 * pointers, and the connections that wait on them own them.
 */
#include "runtime/services/net/inet_state.h"

#include "base/text.h"
#include "runtime/services/net/inet_call.h"

namespace ps2host::iop {
namespace {

using platform::Socket;
using platform::SocketStatus;

constexpr int kListenBacklog = 8;

// Chooses the network interface of outgoing TCP connections.
u32 InetBindAddress() {
  // Read once, on the first TCP connect; a later change to the variable has no effect.
  static const u32 address = AddressFromSwitch("PS2HOST_INET_BIND");
  return address;
}

// Returns false so that a start function can record the failure and report it in one statement.
bool Fail(InetConnection& connection) {
  connection.failed = true;
  connection.phase = InetPhase::Idle;
  return false;
}

bool StartRaw(InetConnection& connection) {
  InetLog("a raw connection: sends are dropped, nothing is received");
  connection.phase = InetPhase::Established;
  return true;
}

bool StartUdp(InetConnection& connection, i32 id) {
  // The reference is to the connection's own member, so the options and the bind below act on the
  // stored socket.
  Socket& socket = connection.socket = Socket::Udp();
  if (!socket) return Fail(connection);
  socket.AllowBroadcast();
  // A port of the game's choosing is shared with whoever else takes it so, as a console's is. On
  // any port, the system may give a socket that allows reuse a port that another such socket has,
  // which would then take this one's datagrams.
  if (connection.local_port != 0) socket.AllowAddressReuse();
  if (!socket.Bind({.port = connection.local_port})) {
    InetLog(Format("udp bind to port %u failed", connection.local_port));
    return Fail(connection);
  }
  connection.phase = InetPhase::Established;
  const platform::Endpoint local = socket.LocalEndpoint().value_or(platform::Endpoint());
  InetLog(Format("udp cid %d on port %u", id, local.port));
  return true;
}

bool StartConnect(InetConnection& connection) {
  Socket& socket = connection.socket = Socket::Tcp();
  if (!socket) return Fail(connection);
  // Without a chosen port or interface the bind is skipped, and connecting picks both.
  if (connection.local_port != 0 || InetBindAddress() != 0) {
    socket.AllowAddressReuse();
    socket.Bind({InetBindAddress(), connection.local_port});  // failing that, any port will do
  }
  InetLog("connecting to " + FormatInetAddress(connection.remote));
  switch (socket.Connect(connection.remote)) {
    case SocketStatus::kDone: connection.phase = InetPhase::Established; return true;
    // The connect goes on by itself; PollConnect later learns how it ended.
    case SocketStatus::kWouldBlock: connection.phase = InetPhase::Pending; return true;
    default: return Fail(connection);
  }
}

InetListener ListenerOnPort(u16 port) {
  // Indexing creates an empty entry for a new port. Its lock gives null, as does that of a
  // listener whose last owner has gone, and both cases make a new socket.
  std::weak_ptr<Socket>& shared = GetInetState().listeners[port];
  if (InetListener listener = shared.lock()) return listener;

  const InetListener listener = std::make_shared<Socket>(Socket::Tcp());
  listener->AllowAddressReuse();
  if (!listener->Bind({.port = port}) || !listener->Listen(kListenBacklog)) {
    InetLog(Format("listen on port %u failed", port));
    return nullptr;
  }
  InetLog(Format("listening on port %u", port));
  // Stored only once bind and listen have succeeded, so a failed try leaves nothing to share and
  // the next one starts afresh. The map's weak pointer doesn't keep the socket open.
  shared = listener;
  return listener;
}

bool StartListen(InetConnection& connection) {
  connection.listener = ListenerOnPort(connection.local_port);
  if (!connection.listener) return Fail(connection);
  connection.phase = InetPhase::Pending;
  return true;
}

void PollListen(InetConnection& connection) {
  // With no peer waiting the socket stays empty and the phase Pending, so the next poll tries
  // again. When several connections share the listener, the first one polled takes the peer.
  connection.socket = connection.listener->Accept(connection.remote);
  if (!connection.socket) return;
  connection.phase = InetPhase::Established;
  // Gives up this connection's share. The listening socket closes here if no other connection
  // waits on the port.
  connection.listener.reset();
  InetLog("accepted " + FormatInetAddress(connection.remote) +
          Format(" on port %u", connection.local_port));
}

void PollConnect(InetConnection& connection) {
  const SocketStatus status = connection.socket.PollConnect();
  if (status == SocketStatus::kDone) {
    connection.phase = InetPhase::Established;
    InetLog("connected to " + FormatInetAddress(connection.remote));
  } else if (status != SocketStatus::kWouldBlock) {
    Fail(connection);
    InetLog("connect to " + FormatInetAddress(connection.remote) + " failed");
  }
}

}  // namespace

InetState& GetInetState() {
  static InetState state;
  return state;
}

InetConnection* FindInetConnection(i32 id) { return Find(GetInetState().connections, id); }

bool InetStartConnection(InetConnection& connection, i32 id) {
  // Set before the attempt, so a failed start isn't tried again: the next open finds the failed
  // flag instead.
  connection.started = true;
  switch (connection.type) {
    case InetType::kUdp: return StartUdp(connection, id);
    case InetType::kTcpConnect: return StartConnect(connection);
    case InetType::kTcpListen: return StartListen(connection);
    case InetType::kRaw: return StartRaw(connection);
  }
  return false;
}

void InetPollConnection(InetConnection& connection) {
  // Makes polling harmless in the other phases. PollListen relies on it, as the listener is null
  // once a peer has been accepted.
  if (connection.phase != InetPhase::Pending) return;
  if (connection.type == InetType::kTcpListen) PollListen(connection);
  if (connection.type == InetType::kTcpConnect) PollConnect(connection);
}

}  // namespace ps2host::iop
