// The link exchange: once per period of the tick clock it builds one 40-byte packet carrying at
// most one item, sends it to the peer (or, while listening, a search packet now and then), and
// takes every packet the receive worker has queued.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

constexpr i32 kSearchEvery = 60;
constexpr i32 kNoContactLimit = 150;
constexpr i32 kSendAttempts = 100;  // retries after the first attempt
constexpr i32 kSent = kLinkPacketBytes;
constexpr i32 kConnectRefused = -2021, kNoRoute = -1026, kSendTimedOut = -2999, kLost = -1023;
constexpr u8 kStateCompleting = 2;

bool SessionMode() { return (CommSessionBlock->session_status & kStatusConnected) != 0; }

bool Idle(i8 kind) { return kind == kLinkKeepAlive || kind == kLinkIdle; }

// The report hook takes the code and does nothing with it.
void ReportError(u32 return_address) { EmptyFunctionAt2B35E0.From(return_address); }

// Sends the packet, retrying other failures: 1 when it went, -1 when the step must end.
i32 SendWithRetries(i32 handle, const auto& retries, u32 send_return, u32 report_return,
                    u32 refused_return) {
  retries = 0;
  for (;;) {
    LoopHead();
    const i32 result = LinkSend.From(send_return, handle, LinkSendImage(), kLinkPacketBytes, 0);
    if (result == kSent) return 1;
    ReportError(report_return);
    if (result == kConnectRefused) {
      LinkCallBC5.From(refused_return, 0);
      return -1;
    }
    if (result == kNoRoute) return -1;
    const i32 tries = retries;
    retries = tries + 1;
    if (tries >= kSendAttempts) return -1;
  }
}

void ResetLink() {
  ChangeThreadPriority.From(0x2B5B08, MainThreadId, kMainTakingPriority);
  LinkState = kLinkStateNotConnected;
  RingWriteIndex = 0;
  RingReadIndex = 0;
  RingCount = 0;
  ConnectRetry = 0;
  PeerIdSwapped[1] = 0;
  PeerIdSwapped[0] = 0;
  ChangeThreadPriority.From(0x2B5B30, MainThreadId, kMainPriority);
}

// While listening, a search packet every sixty periods.
i32 Search() {
  if (Rem(PeriodCount, kSearchEvery) != 0) return 1;
  if (!SessionMode())
    return SendWithRetries(SearchHandle, SearchRetry, 0x2B5CF4, 0x2B5D0C, 0x2B5D30);
  const i32 result =
      LinkSendAsync.From(0x2B5CB4, SearchHandle, LinkSendImage(), kLinkPacketBytes, 0);
  if (result < 0) {
    ReportError(0x2B5CC8);
    return -1;
  }
  return 1;
}

// The packet to the peer.
i32 SendToPeer() {
  const Ptr<LinkPacket> image = LinkSendImage();
  const auto& session = CommSessionBlock;
  if (SessionMode()) {
    if (!Idle(image->kind)) {
      const i32 result =
          LinkSendAsync.From(0x2B5A84, PeerHandle, LinkSendImage(), kLinkPacketBytes, 0);
      if (result < 0) {
        ReportError(0x2B5AC0);
        if (result == kConnectRefused || result == kSendTimedOut || result == kLost) ResetLink();
        return -1;
      }
      if (session->send_index < session->write_index) {
        session->send_index = session->send_index + 1;
        SentCount = SentCount + 1;
      }
    }
  } else {
    const u8 state = u8(image->state);
    const i8 kind = image->kind;
    if (state == 1 || state == kStateCompleting || kind == kLinkStream || kind == kLinkSignal ||
        kind == kLinkConfirm) {
      if (SendWithRetries(PeerHandle, SendRetry, 0x2B5B9C, 0x2B5BF8, 0x2B5C1C) < 0) return -1;
      if (session->send_index < session->write_index && image->kind == kLinkStream) {
        session->send_index = session->send_index + 1;
      }
      SentCount = SentCount + 1;
    }
  }
  if (PeerState == 0) {
    NoContactCount = NoContactCount + 1;
    if (NoContactCount > kNoContactLimit - 1) {
      LinkState = kLinkStateNotConnected;
      NoContactCount = 0;
    }
  }
  return 1;
}

}  // namespace

i32 LinkExchange::Body() {
  const Ptr<LinkPacket> image = LinkSendImage();
  FlushCache.From(0x2B5890, 0);
  if (ClockRunning != 1) return LinkState;
  if (LinkClockRead.From(0x2B58B4) < kTicksPerPeriod) return LinkState;
  LinkClockReset.From(0x2B58D8);
  MemoryFill.From(0x2B58EC, LinkSendImage(), 0, kLinkPacketBytes);
  PeriodCount = PeriodCount + 1;
  image->kind = kLinkKeepAlive;
  image->param = 0;

  if (LinkState == kLinkStateConnected) {
    if (SessionMode()) {
      if (CommSessionBlock->write_index <= CommSessionBlock->send_index) {
        image->kind = kLinkIdle;
      } else {
        LinkBuildFramePacket.From(0x2B5944);
      }
    }
    if (Idle(image->kind) && PendingSendCount >= 1) LinkBuildStreamPacket.From(0x2B5984);
    if (Idle(image->kind) && SignalRaised > 0) image->kind = kLinkSignal;
    if (Idle(image->kind) && ConfirmValue > 0) {
      image->kind = kLinkConfirm;
      image->param = i16(ConfirmValue);
    }
  }

  if (LinkState == kLinkStatePeerHeard && PeerState == kLinkStatePeerHeard) {
    LinkState = kLinkStateConnected;
    image->state = i8(kStateCompleting);
  } else {
    image->state = i8(LinkState);
  }
  image->period = PeriodCount;
  image->sent = SentCount;
  image->frames_taken = FramesTakenCount;

  const i32 state = LinkState;
  if (state == kLinkStateFailed) return -1;
  if ((state == kLinkStateNotConnected ? Search() : SendToPeer()) < 0) return -1;

  while (RingCount != 0) {
    LoopHead();
    if (LinkTakePacket.From(0x2B5D78, CommSendQueue) < 0) return -1;
  }
  return LinkState;
}

// Only the first 24 bytes of a larger slot travel; the copy stays inside the send image.
i32 LinkBuildFramePacket::Body() {
  const auto& session = CommSessionBlock;
  const Ptr<LinkPacket> image = LinkSendImage();
  image->param = i16(session->slot_bytes);
  image->kind = kLinkFrame;
  const i32 position = LinkFrameSlot.From(0x2B5730, session->send_index);
  const i32 node = LinkGetNodeId.From(0x2B5738);
  const Ptr<u8> from =
      session->ring_address + session->frame_bytes * position + node * session->slot_bytes;
  const i32 bytes = session->slot_bytes;
  const i32 room = 0x100 - 0x10;  // the send image's bytes behind the header
  const Ptr<u8> to = image->payload;
  for (i32 i = 0; i < bytes && i < room; ++i) {
    LoopHead();
    to[i] = from[i];
  }
  return 1;
}

// The bytes leave the queue when the packet is built, whether or not it is then sent.
i32 LinkBuildStreamPacket::Body() {
  const Ptr<LinkPacket> image = LinkSendImage();
  const i32 pending = PendingSendCount;
  const i32 bytes = pending < kLinkPayloadBytes ? pending : kLinkPayloadBytes;
  image->kind = kLinkStream;
  image->param = i16(bytes);
  const Ptr<u8> to = image->payload;
  for (i32 i = 0; i < bytes; ++i) to[i] = CommSendQueue[i];
  for (i32 i = 0; i < kQueueBytes - bytes; ++i) {
    LoopHead();
    CommSendQueue[i] = CommSendQueue[i + bytes];
  }
  PendingSendCount = PendingSendCount - bytes;
  return 1;
}

// Without a limit (-1) the game waits for as long as it takes; here it gives up after
// PeerWaitPasses passes as not connected.
i32 LinkWaitConnected::Body(i32 waits) {
  for (i32 passes = 0; passes <= PeerWaitPasses; ++passes) {
    LoopHead();
    if (LinkExchange.From(0x2B5FE0) < 0) return -1;
    const i32 peer = PeerState;
    if (LinkState == kLinkStateConnected &&
        (peer == kLinkStateConnected || peer == kLinkStatePeerHeard)) {
      return 1;
    }
    if (waits == -1) continue;
    if (waits < 1) return -1;
    GsWaitVerticalBlank.From(0x2B5FD8, 0);
    --waits;
  }
  return -1;
}

// The game confirms for as long as it takes while `wait` is set; here it gives up after
// PeerWaitPasses passes as a wait that is not yet conclusive.
i32 LinkSynchronize::Body(i32 wait, i32 confirm) {
  ConfirmValue = confirm;
  PeerConfirmValue = 0;
  // 1 confirmed, -2 the peer confirmed another value, 0 not conclusive, -1 failed.
  const auto pass = [](u32 exchange_return, u32 take_return) {
    if (LinkExchange.From(exchange_return) < 0) return -1;
    const i32 peer_value = PeerConfirmValue;
    if (peer_value == 0) return 0;
    if (peer_value != ConfirmValue) {
      RunningContext().SetWord(reg::v1, u32(peer_value));
      return -2;
    }
    const i32 peer = PeerState;
    if (LinkState != kLinkStateConnected ||
        (peer != kLinkStateConnected && peer != kLinkStatePeerHeard)) {
      return 0;
    }
    PeerConfirmValue = 0;
    ConfirmValue = 0;
    while (RingCount != 0) {
      LoopHead();
      LinkTakePacket.From(take_return, CommSendQueue);
    }
    return 1;
  };
  const i32 first = pass(0x2B5E20, 0x2B5E80);
  if (first != 0) return first;
  if (wait != 0) {
    for (i32 n = 0; n < PeerWaitPasses; ++n) {
      LoopHead();
      const i32 result = pass(0x2B5E20, 0x2B5E80);
      if (result != 0) return result;
    }
    return 0;
  }
  if (LinkState == kLinkStateNotConnected || LinkState == kLinkStateFailed) return 0;
  for (i32 n = 0; n < 10; ++n) {
    LoopHead();
    const i32 result = pass(0x2B5ED8, 0x2B5F40);
    if (result != 0) return result;
  }
  return 0;
}

i32 LinkFlushPending::Body() {
  if (CommSessionBlock->send_index != CommSessionBlock->write_index) {
    const i32 result = LinkExchange.From(0x2B61EC);
    if (result < 0) return result;
  }
  CommSessionBlock->session_active = 0;
  CommSessionBlock->session_status = 0;
  return 1;
}

}  // namespace lifted
