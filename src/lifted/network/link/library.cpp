// Opening and closing the link library: its state cleared, its servers bound, its three channels
// opened and addressed, its receive worker started, and all of it ended again at the close.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4B3C88, OwnId, u32[2]);
GLOBAL(0x4B3D00, BindAddress, u8[16]);
GLOBAL(0x4B3D28, SearchAddress, u8[16]);

constexpr i32 kChannelKind = 60;
constexpr u16 kListenNumber = 0x3412;
constexpr i32 kAddressBytes = 16;
constexpr i32 kShutdownAttempts = 7;
constexpr i32 kClosedPriority = 1;

// The library's report hooks do nothing with the value they are given.
void ReportError() { EmptyFunctionAt2B35E0(); }
void ReportError2() { EmptyFunctionAt2B35E8(); }

void FillAddress(Ptr<u8> address, u16 number) {
  address[0] = kAddressBytes;
  address[1] = kChannelKind;
  address.As<u16>(2)[0] = number;
}

i32 OpenChannel(const auto& handle) {
  handle = LinkOpenChannel(kChannelKind, 2, 0);
  if (handle < 0) {
    ReportError();
    ReportError2();
    return -1;
  }
  return 0;
}

}  // namespace

i32 LinkOpen::Body(i32) {
  if (LinkOpenFlag != 0) return -1;
  LinkOpenFlag = 1;
  // From the send queue up to the end of the library's words, then the RPC client table.
  LinkClearWords(Ptr<void>(CommSendQueue).As<u32>(), 0x50E0);
  LinkClearWords(Ptr<void>(LinkRpcClientTable).As<u32>(),
                 kLinkRpcRecords * SifRpcClient::kSize / 4);
  // Zero already; the game clears them once more.
  ClearExchangeWords();
  LinkClockInstall();
  RingWriteIndex = 0;
  RingReadIndex = 0;
  RingCount = 0;
  const i32 bound = LinkBindServers(3, kLinkPacketBytes);
  if (bound != 0) {
    ReportError();
    return -1;
  }
  const i32 id = LinkCallBC0(Ptr<void>(OwnId).As<u8>());
  if (id != 0) {
    ReportError2();
    return -1;
  }
  OwnIdSwapped[0] = __builtin_bswap32(OwnId[0]);
  OwnIdSwapped[1] = __builtin_bswap32(OwnId[1]);
  if (LinkSetupChannels() == -1) return -1;
  LinkState = kLinkStateNotConnected;
  ConfirmValue = 0;
  PeerConfirmValue = 0;
  NodeNumber = LinkQueryNode() & 0x3F;
  LinkClearWords(Ptr<void>(&CommSessionBlock).As<u32>(), 16);
  CommSessionBlock->stall_counter = 0;
  CommSessionBlock->session_status = 0;
  CommSessionBlock->session_active = 0;
  CommSessionBlock->stall_watch = 0;
  return 1;
}

i32 LinkSetupChannels::Body() {
  MainThreadId = GetThreadId();
  ChangeThreadPriority(MainThreadId, kMainPriority);
  if (OpenChannel(ListenHandle) < 0 || OpenChannel(PeerHandle) < 0 ||
      OpenChannel(SearchHandle) < 0) {
    return -1;
  }
  FillAddress(SearchAddress, kListenNumber);
  Ptr<u8>(SearchAddress).As<i32>(4)[0] = -1;
  Ptr<u8>(SearchAddress).As<i32>(8)[0] = -1;
  FillAddress(BindAddress, kListenNumber);
  Ptr<u8>(BindAddress).As<i32>(4)[0] = 0;
  Ptr<u8>(BindAddress).As<i32>(8)[0] = 0;
  FillAddress(PeerAddress, kListenNumber);
  if (LinkSetChannelAddress(ListenHandle, BindAddress, kAddressBytes) != 0) return -1;
  Ptr<u8>(BindAddress).As<u16>(2)[0] = 0;  // the other two are bound without a number
  if (LinkSetChannelAddress(PeerHandle, BindAddress, kAddressBytes) != 0) return -1;
  if (LinkSetChannelAddress(SearchHandle, BindAddress, kAddressBytes) != 0) return -1;
  if (LinkConnectChannel(SearchHandle, SearchAddress, kAddressBytes) != 0) return -1;
  return LinkStartWorker(LinkReceiveWorker) == -1 ? -1 : 1;
}

i32 LinkClose::Body() {
  if (LinkOpenFlag == 0) return -1;
  LinkOpenFlag = 0;
  while (RingCount != 0) {
    LoopHead();
    LinkTakePacket(CommSendQueue);
  }
  ChangeThreadPriority(MainThreadId, kMainTakingPriority);
  bool ended = false;
  for (i32 attempt = 0; attempt < kShutdownAttempts && !ended; ++attempt) {
    ended = TerminateThread(WorkerThreadId) == WorkerThreadId;
  }
  if (ended) {
    ended = false;
    for (i32 attempt = 0; attempt < kShutdownAttempts && !ended; ++attempt) {
      ended = DeleteThread(WorkerThreadId) == WorkerThreadId;
    }
  }
  if (!ended) {
    LinkClockRemove();
    ChangeThreadPriority(MainThreadId, kClosedPriority);
    return -1;
  }
  LinkCallB85();
  LinkCallBC7();
  LinkCallBC9();
  LinkClockRemove();
  ChangeThreadPriority(MainThreadId, kClosedPriority);
  return 1;
}

}  // namespace lifted
