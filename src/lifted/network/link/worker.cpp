// The receive worker: a thread of its own that listens for the peer's first packet, connects to
// its sender, and then receives every packet into the ring; and the taking of the oldest packet,
// which acts on its kind. Every packet comes from the other console, and its counts are checked.
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

constexpr i32 kRefusedConnect = -2021;
constexpr i32 kConnectTries = 4;
constexpr i32 kLinkWindowFrames = 64;
constexpr u32 kWorkerStackBytes = 0x2000;
constexpr u32 kGamesGlobalPointer = 0x4DEA70;

Ptr<void> RingSlot(i32 index) { return LinkPacketRing[index & (kPacketRingSlots - 1)]; }

u32 Reversed(u32 word) { return __builtin_bswap32(word); }

void Listen() {
  Local<u8[16]> sender;
  Local<i32> sender_bytes;
  *sender_bytes = 16;
  const i32 got = LinkReceiveFrom(ListenHandle, RingSlot(RingWriteIndex), kLinkPacketBytes, 0,
                                  sender, sender_bytes);
  if (got != kLinkPacketBytes) {
    LinkState = kLinkStateFailed;
    return;
  }
  const Ptr<u32> node = Ptr<void>(sender).As<u32>(4);
  if (node[0] == OwnIdSwapped[0] && node[1] == OwnIdSwapped[1]) return;  // our own packet
  for (i32 i = 0; i < 8; ++i) PeerAddress[4 + i] = sender[4 + i];
  const Ptr<u32> peer = Ptr<void>(PeerAddress).As<u32>(4);
  PeerIdSwapped[0] = Reversed(peer[0]);
  PeerIdSwapped[1] = Reversed(peer[1]);
  const i32 connected = LinkConnectChannel(PeerHandle, PeerAddress, 16);
  if (connected == kRefusedConnect) {
    const i32 tries = ConnectRetry;
    ConnectRetry = tries + 1;
    if (tries < kConnectTries) {
      LinkCallBC4();
    } else {
      LinkCallBC5(0);
      ConnectRetry = 0;
    }
    return;
  }
  if (connected != 0) return;
  LinkState = kLinkStatePeerHeard;
  RingCount = RingCount + 1;
  RingWriteIndex = (RingWriteIndex + 1) & (kPacketRingSlots - 1);  // the first packet stays
  NodeNumber = LinkQueryNode() & 0x3F;
}

void ReceiveIntoRing() {
  while (RingCount >= kPacketRingSlots) {
    LoopHead();
    if (LinkTakePacket(CommSendQueue) < 0) LinkState = kLinkStateFailed;
  }
  const Ptr<LinkPacket> slot = RingSlot(RingWriteIndex).As<LinkPacket>();
  if (LinkReceive(ListenHandle, slot, kLinkPacketBytes, 0) != kLinkPacketBytes) {
    LinkState = kLinkStateFailed;
    return;
  }
  if (slot->state == 2) {
    LinkState = kLinkStateConnected;  // not queued
    return;
  }
  RingWriteIndex = (RingWriteIndex + 1) & (kPacketRingSlots - 1);
  RingCount = RingCount + 1;
}

// The peer's slot of the frame at `receiveIndex` on the link, or null when the frame or the
// slot size would reach outside the ring's window.
Ptr<u8> PeerSlot(i32 bytes) {
  const auto& session = CommSessionBlock;
  const i32 position = LinkFrameSlot(session->receive_index);
  const i32 node = LinkGetNodeId();
  const i32 frame_bytes = session->frame_bytes;
  if (bytes < 0 || bytes > kLinkPayloadBytes || position < 0 || position >= kLinkWindowFrames ||
      node < 0 || node > 1) {
    return nullptr;
  }
  const i32 offset = position * frame_bytes + (1 - node) * bytes;
  if (offset < 0 || offset > kFrameRingBytes - bytes) return nullptr;
  return session->ring_address + offset;
}

}  // namespace

void LinkReceiveWorker::Body(Ptr<void>) {
  for (;;) {
    LoopHead();
    const i32 state = LinkState;
    if (state == kLinkStateNotConnected) {
      Listen();
    } else if (state == kLinkStateFailed) {
      LinkState = kLinkStateNotConnected;
    } else {
      ReceiveIntoRing();
    }
  }
}

i32 LinkTakePacket::Body(Ptr<void>) {
  const Ptr<LinkPacket> image = LinkReceiveImage();
  FlushCache(0);
  ChangeThreadPriority(MainThreadId, kMainTakingPriority);
  MoveBlock(LinkReceiveImage(), RingSlot(RingReadIndex), kLinkPacketBytes);
  RingCount = RingCount - 1;
  RingReadIndex = (RingReadIndex + 1) & (kPacketRingSlots - 1);
  ChangeThreadPriority(MainThreadId, kMainPriority);
  PeerPeriod = image->period;
  PeerFramesTaken = image->frames_taken;
  PeerState = image->state;
  PeerSequence = image->sent;

  const i32 kind = image->kind;
  if (LastKind == kLinkFrame && kind == kLinkFrame && image->sent != LastSent + 1) return -1;
  LastKind = kind;
  LastSent = PeerSequence;

  const Ptr<u8> payload = image->payload;
  switch (kind) {
    case kLinkFrame: {
      const i32 bytes = CommSessionBlock->slot_bytes;
      if (bytes != 0) {
        const Ptr<u8> slot = PeerSlot(bytes);
        if (!slot) return -1;  // a frame outside the window, or a slot larger than a packet
        for (i32 i = 0; i < bytes; ++i) {
          LoopHead();
          slot[i] = payload[i];
        }
      }
      CommSessionBlock->receive_index = CommSessionBlock->receive_index + 1;
      FramesTakenCount = FramesTakenCount + 1;
      break;
    }
    case kLinkStream: {
      const i32 bytes = image->param;
      const i32 held = ReceivedCount;
      // A count outside what a packet carries, or past the buffer, is refused.
      if (bytes < 0 || bytes > kLinkPayloadBytes || held < 0 || bytes > kQueueBytes - held) {
        return -1;
      }
      for (i32 i = 0; i < bytes; ++i) {
        LoopHead();
        CommReceiveBuffer[held + i] = payload[i];
      }
      ReceivedCount = ReceivedCount + bytes;
      break;
    }
    case kLinkSignal: PeerSignalSeen = 1; break;
    case kLinkConfirm: PeerConfirmValue = image->param; break;
    default: break;
  }
  return 1;
}

i32 LinkStartWorker::Body(Fn<void(Ptr<void>)> entry) {
  const auto& parameters = LinkThreadParam;
  parameters->entry = entry;
  parameters->stack_size = kWorkerStackBytes;
  parameters->priority = kWorkerPriority;
  parameters->gp = Ptr<void>(kGamesGlobalPointer);
  parameters->stack = LinkWorkerStack;
  WorkerThreadId = CreateThread(&LinkThreadParam);
  if (WorkerThreadId < 0) return -1;
  ChangeThreadPriority(WorkerThreadId, kWorkerPriority);
  StartThread(WorkerThreadId, nullptr);
  return 1;
}

i32 LinkIsOpen::Body() { return LinkOpenFlag; }

}  // namespace lifted
