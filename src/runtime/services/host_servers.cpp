/*
 * Binds RPC server ids to the host functions that answer them, then hands the IOP its table of
 * network exports. A function that answers under several ids is registered once for each, as
 * DbcmanServer is for three.
 */
#include "runtime/services/host_servers.h"

#include "runtime/iop/sif/loadfile.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/services/card/card_server.h"
#include "runtime/services/cd/cd_servers.h"
#include "runtime/services/files/file_io_server.h"
#include "runtime/services/files/iop_heap_server.h"
#include "runtime/services/net/export_table.h"
#include "runtime/services/pad/pad_servers.h"

namespace ps2host {

void RegisterHostRpcServers() {
  RegisterRpcServer(0x80000001, FileIoServer);
  RegisterRpcServer(kLoadfileServerId, HandleLoadfileRpc);
  for (const u32 id : {0x80001300, 0x8000131B, 0x8000131C}) RegisterRpcServer(id, DbcmanServer);
  for (const u32 id : {0x80000100, 0x80000101}) RegisterRpcServer(id, PadmanServer);
  RegisterRpcServer(0x80000003, IopHeapServer);
  RegisterRpcServer(kMemoryCardServerId, LoggedMemoryCardServer);
  for (const u32 id : {0x8000059C, 0x8000059A}) RegisterRpcServer(id, CdDiskReadyServer);
  RegisterRpcServer(0x80000592, CdInitServer);
  RegisterRpcServer(0x80000595, CdNCommandServer);
  RegisterRpcServer(0x80000597, CdSearchFileServer);
  RegisterRpcServer(0x80000593, CdSCommandServer);

  // The first call to NetworkExportTable builds the table as a static, so the reference passed
  // here stays valid until the program ends.
  iop::SetNetworkExports(iop::NetworkExportTable());
}

}  // namespace ps2host
