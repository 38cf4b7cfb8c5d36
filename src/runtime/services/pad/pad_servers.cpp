/*
 * Passes the RPC calls of both pad libraries, and the update of each frame, to a single pair of
 * servers.
 */
#include "runtime/services/pad/pad_servers.h"

#include "runtime/services/pad/dbcman.h"
#include "runtime/services/pad/input_script.h"
#include "runtime/services/pad/padman.h"

namespace ps2host {
namespace {

struct PadServers {
  Padman padman;
  Dbcman dbcman{*HostInputDevices};
};

PadServers& GetPadServers() {
  // Built on first use, so HostInputDevices must be set by then.
  static PadServers servers;
  return servers;
}

}  // namespace

RpcBytes PadmanServer(u32, const RpcBytes& request) { return GetPadServers().padman.Call(request); }

RpcBytes DbcmanServer(u32 procedure, const RpcBytes& request) {
  return GetPadServers().dbcman.Call(procedure, request);
}

void UpdatePadAreas() {
  // Goes first, because Padman composes its report for this frame number.
  ++PadFrameCounter;
  GetPadServers().padman.Update();
  GetPadServers().dbcman.Update();
}

}  // namespace ps2host
