#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/memory_map.h"
#include "lifted/sdk/sif/commands.h"
#include "lifted/sdk/sound/routines.h"

namespace lifted {

using namespace sdk;

GLOBAL(0x4C5C28, SoundRemoteClient, SifRpcClient);

namespace {

constexpr u32 kServerId = 0x80000701;
constexpr i32 kFailed = -1;

struct Request : Record {
  SIZE(0x40);
  FIELD(4, arguments, u32[6]);
};

struct Reply : Record {
  SIZE(0x10);
  FIELD(0, result, i32);
};

// The reply to a call that nobody waits for must not land on the stack.
constexpr Ptr<Reply> kUnreadReply = StateIn<Reply>(Page::kSoundRemote);

}  // namespace

// Binds anew, because a reboot ends every binding.
i32 SoundRemoteInit::Body() {
  SoundRemoteClient->server = 0;
  if (!Connect(SoundRemoteClient, kServerId)) return kFailed;
  FlushCache(kWriteBackData);
  return 1;
}

// Every command is sent with six arguments, of which the server reads those that it has.
i32 SoundRemoteCall::Body(i32 wait, u32 command, VarArgs rest) {
  Local<Request> request;
  for (i32 i = 0; i < request->arguments.kCount; ++i) request->arguments[i] = rest.Next<u32>();
  if (wait) return Ask<Request>(SoundRemoteClient, kServerId, command, request, kFailed);

  if (!Connect(SoundRemoteClient, kServerId)) return kFailed;
  return sceSifCallRpc(SoundRemoteClient, command, kRpcNoWait, request, SizeOf<Request>(),
                       kUnreadReply, SizeOf<Reply>(), nullptr, nullptr);
}

}  // namespace lifted
