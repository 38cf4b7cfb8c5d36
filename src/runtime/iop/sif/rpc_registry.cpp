/*
 * Keeps the host's RPC handlers in one process-wide map by server id. Both lookups share one
 * search, which treats an id registered with an empty function as having no server.
 */
#include "runtime/iop/sif/rpc_registry.h"

#include <map>

namespace ps2host {
namespace {

std::map<u32, RpcHandler>& Registry() {
  static std::map<u32, RpcHandler> handlers;
  return handlers;
}

}  // namespace

void RegisterRpcServer(u32 server_id, RpcHandler handler) {
  Registry()[server_id] = std::move(handler);
}

RpcHandler FindRpcServer(u32 server_id) {
  const RpcHandler* handler = RegisteredRpcServer(server_id);
  return handler != nullptr ? *handler : RpcHandler();
}

const RpcHandler* RegisteredRpcServer(u32 server_id) {
  const auto found = Registry().find(server_id);
  return found != Registry().end() && found->second ? &found->second : nullptr;
}

}  // namespace ps2host
