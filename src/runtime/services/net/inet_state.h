// The network's connections and how each gets established. Nothing here is cleared when the IOP
// reboots. EE thread.
#pragma once

#include <map>
#include <memory>

#include "platform/socket.h"
#include "runtime/services/net/inet_records.h"

namespace ps2host::iop {

// One listening socket serves all the connections that wait for a peer on its port, and closes
// with the last of them.
using InetListener = std::shared_ptr<platform::Socket>;

struct InetConnection {
  InetType type;
  u16 local_port;
  platform::Endpoint remote;
  platform::Socket socket;
  InetListener listener;  // while it waits for a peer
  InetPhase phase = InetPhase::Idle;
  bool started = false;
  bool failed = false;  // for good
  bool aborted = false;
};

// When the call that each IOP thread waits in times out, by thread id, in IOP microseconds.
using InetDeadlines = std::map<u32, u64>;

struct InetState {
  std::map<i32, InetConnection> connections;                 // by id
  std::map<u16, std::weak_ptr<platform::Socket>> listeners;  // by port
  InetDeadlines deadlines;
  i32 next_id = 1;  // never reused
};

InetState& GetInetState();

// Null for an id that is not in use.
InetConnection* FindInetConnection(i32 id);

// The first open: makes the socket and binds, connects or listens. False when that fails.
bool InetStartConnection(InetConnection& connection, i32 id);

// Sees whether a pending connection has got its peer, or has failed.
void InetPollConnection(InetConnection& connection);

}  // namespace ps2host::iop
