/*
 * Has a server on the IOP allocate, free and fill memory there, all through one shared client that
 * IopHeapInit must bind before the first request and again after each reboot.
 */
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/sif/commands.h"

namespace lifted {

using namespace sdk;

GLOBAL(0x1D52840, IopHeapClient, SifRpcClient);

namespace {

constexpr u32 kServerId = 0x80000003;
constexpr i32 kFailed = -1;

enum Procedure : u32 { kAllocate = 1, kFree = 2, kLoad = 3 };

struct LoadRequest : Record {
  SIZE(0x100);
  FIELD(0, iop_address, u32);
  FIELD(4, path, char[252]);
};

}  // namespace

// Binds anew, because a reboot ends every binding.
i32 IopHeapInit::Body() {
  IopHeapClient->server = 0;
  return Connect(IopHeapClient, kServerId) ? 0 : kFailed;
}

// Failure is 0 here and not -1, which as an unsigned word would look like an address.
u32 IopHeapAlloc::Body(i32 size) {
  return static_cast<u32>(AskWord(IopHeapClient, kServerId, kAllocate, static_cast<u32>(size), 0));
}

i32 IopHeapFree::Body(u32 iop_address) {
  return AskWord(IopHeapClient, kServerId, kFree, iop_address, kFailed);
}

i32 IopHeapLoadFile::Body(Ptr<char> path, u32 iop_address) {
  Local<LoadRequest> request;
  request->iop_address = iop_address;
  // A path longer than 251 characters is cut, as the last byte of the field holds the 0.
  CopyText(request->path, request->path.kCount, path);
  return Ask<LoadRequest>(IopHeapClient, kServerId, kLoad, request, kFailed);
}

}  // namespace lifted
