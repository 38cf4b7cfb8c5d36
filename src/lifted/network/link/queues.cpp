// The link library's side of the manager's byte queues, and its record swaps.
#include "lifted/network/link/routines.h"

namespace lifted {

// A count of 0 or below is refused like one that does not fit: no caller passes one, and a
// negative count would otherwise pass the checks and copy far outside the queues.
i32 LinkQueueSend::Body(Ptr<void> data, i32 bytes) {
  const i32 queued = PendingSendCount;
  if (bytes <= 0 || bytes > kQueueBytes - queued) return -1;
  PendingSendCount = queued + bytes;
  const Ptr<u8> from = data.As<u8>();
  for (i32 i = 0; i < bytes; ++i) {
    LoopHead(0x2B6D78);
    CommSendQueue[queued + i] = from[i];
  }
  return 1;
}

i32 LinkTakeReceived::Body(Ptr<void> to, i32 bytes) {
  const i32 waiting = ReceivedCount;
  if (bytes <= 0 || waiting < bytes) return -1;
  ReceivedCount = waiting - bytes;
  const Ptr<u8> into = to.As<u8>();
  for (i32 i = 0; i < bytes; ++i) {
    LoopHead(0x2B6DD8);
    into[i] = CommReceiveBuffer[i];  // always from the start: the rest is not moved down
  }
  return 1;
}

i32 LinkReceivedCount::Body() { return ReceivedCount; }

i32 LinkPendingSendCount::Body() { return PendingSendCount; }

i32 LinkSetInputDelay::Body(i32 delay) {
  const i32 value = delay > 64 ? 64 : delay < 1 ? 1 : delay;
  CommSessionBlock->input_delay = i8(value);
  return value;
}

i32 LinkExchangeBegin::Body(Ptr<void> record, Ptr<void> peer_record, i32 bytes) {
  ExchangeDest = peer_record;
  ExchangeBytes = bytes;
  LinkQueueSend.From(0x2B6C30, record, bytes);  // a record that does not fit is not queued
  return 1;
}

// Both swaps wait for the peer without a limit in the game; here they give up after
// PeerWaitPasses passes with the exchange's failure.
i32 LinkExchangePoll::Body(i32 wait) {
  for (i32 pass = 0; pass < PeerWaitPasses; ++pass) {
    LoopHead(0x2B6C60);
    if (LinkExchange.From(0x2B6C68) < 0) return -1;
    if (LinkReceivedCount.From(0x2B6C78) >= ExchangeBytes &&
        LinkPendingSendCount.From(0x2B6C90) < 1) {
      LinkTakeReceived.From(0x2B6CA0, ExchangeDest, ExchangeBytes);
      return 1;
    }
    if (wait == 0) return 0;
    LoopHead(0x2B6CA8);
  }
  return -1;
}

i32 LinkExchangeRecord::Body(Ptr<void> record, Ptr<void> peer_record, i32 bytes) {
  LinkQueueSend.From(0x2B6CE8, record, bytes);
  for (i32 pass = 0; pass < PeerWaitPasses; ++pass) {
    LoopHead(0x2B6CE8);
    if (LinkExchange.From(0x2B6CF0) < 0) return -1;
    if (LinkReceivedCount.From(0x2B6D00) < bytes) continue;
    if (LinkPendingSendCount.From(0x2B6D14) > 0) continue;
    LinkTakeReceived.From(0x2B6D24, peer_record, bytes);
    return 1;
  }
  return -1;
}

}  // namespace lifted
