// What arrives from the peer on the network: headers into the packet ring, stream data into the
// receive buffer, and the applying of each queued header. Every length, count and position here
// comes from the other console, and each is checked before it is used.
#include "lifted/library/format/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/network/comm/config.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D3D90, OneMessageMissingFormat, char[]);  // formats of the game's data
GLOBAL(0x4D3DD8, MessagesMissingFormat, char[]);
GLOBAL(0x4D3E10, ShortDataFormat, char[]);
GLOBAL(0x4D3E40, ReceiveClosedFormat, char[]);

inline constexpr i32 kDiscardBytes = 128;
GLOBAL(0x4C41C0, NetDiscardArea, u8[kDiscardBytes]);

constexpr i32 kHeaderBytes = i32(NetMessage::kSize);
constexpr i32 kDrainBytes = 0x200;

Ptr<NetMessage> RingSlot(i32 index) { return LinkPacketRing[index].As<NetMessage>(); }

i32 Receive(u32 return_address, Ptr<void> to, i32 bytes) {
  return NetReceive.From(return_address, &NetClientRecord, to, bytes, 0, 0);
}

// Whether at least a header waits. A negative answer is the client's failure, not a count: taken
// as a large unsigned count it would make the read loop repeat failed reads for ever.
bool HeaderWaits(u32 return_address) {
  const i32 waiting = NetAvailable.From(return_address, &NetClientRecord);
  return waiting >= kHeaderBytes;
}

// The peer's slot of frame `frame`, or null when the frame lies outside the ring window: a peer
// running ahead of the window must not make the copy land outside the ring.
Ptr<u8> PeerSlot(u32 slot_return, u32 node_return, i32 frame) {
  const auto& session = CommSessionBlock;
  const i32 position = LinkFrameSlotCopy2B8B40.From(slot_return, frame);
  const i32 node = LinkGetNodeIdCopy2B89D0.From(node_return);
  const i32 frame_bytes = session->frame_bytes;
  const i32 slot_bytes = session->slot_bytes;
  constexpr i32 kWindowFrames = 128;
  if (position < 0 || position >= kWindowFrames || node < 0 || node > 1) return nullptr;
  const i32 offset = position * frame_bytes + (1 - node) * slot_bytes;
  if (offset < 0 || slot_bytes < 0 || slot_bytes > kHeaderBytes ||
      offset > kFrameRingBytes - slot_bytes) {
    return nullptr;
  }
  return session->ring_address + offset;
}

}  // namespace

i32 NetProcessMessage::Body() {
  const auto& session = CommSessionBlock;
  FlushCache.From(0x2B96D0, 0);
  const u8 status = session->session_status;
  const i32 read = RingReadIndex & (kPacketRingSlots - 1);
  MoveBlock(NetHeaderImage(), RingSlot(read), kHeaderBytes);
  const u8 state = NetHeaderImage()->state;
  const u16 sequence = NetHeaderImage()->sequence;
  RingCount = RingCount - 1;
  RingReadIndex = (RingReadIndex + 1) & (kPacketRingSlots - 1);
  PeerState = state;
  PeerSequence = sequence;

  if ((status & kStatusConnected) != 0 && LastAppliedKind == kNetFrame &&
      NetHeaderImage()->kind == kNetFrame) {
    const i32 last = LastAppliedSequence;
    if (i32(sequence) == Rem(last + 1, 0x10000)) {
      // In order.
    } else if (i32(sequence) == Rem(last + 2, 0x10000)) {
      // One message is missing: its input word travels again as this one's previous word.
      PrintFormat.From(
          0x2B97D8, OneMessageMissingFormat,
          {i32(sequence), last + 1, i32(sequence), NetHeaderImage(), NetHeaderImage()});
      const Ptr<u8> slot = PeerSlot(0x2B97E0, 0x2B97E8, session->receive_index);
      if (!slot) return -1;
      const Ptr<u8> image = Ptr<void>(NetHeaderImage()).As<u8>();
      for (i32 i = 0; i < 12; ++i) {
        LoopHead(0x2B9818);
        slot[i] = image[i];
      }
      slot.As<u16>(0xC)[0] = NetHeaderImage()->previous_input_word;
      session->receive_index = session->receive_index + 1;
      FramesTakenCount = FramesTakenCount + 1;
    } else {
      PrintFormat.From(
          0x2B9878, MessagesMissingFormat,
          {i32(sequence), last + 1, i32(sequence), NetHeaderImage(), NetHeaderImage()});
      return -1;
    }
  }

  LoopHead(0x2B988C);
  LastAppliedSequence = PeerSequence;
  const u8 kind = NetHeaderImage()->kind;
  LastAppliedKind = kind;
  if (kind == kNetFrame) {
    const Ptr<u8> slot = PeerSlot(0x2B98CC, 0x2B98D4, session->receive_index);
    if (!slot) return -1;
    const Ptr<u8> image = Ptr<void>(NetHeaderImage()).As<u8>();
    const i32 bytes = session->slot_bytes;
    for (i32 i = 0; i < bytes; ++i) {
      LoopHead(0x2B9908);
      slot[i] = image[i];
    }
    session->receive_index = session->receive_index + 1;
    FramesTakenCount = FramesTakenCount + 1;
  } else if (kind == kNetSignal) {
    PeerSignalSeen = 1;
  }
  return 1;
}

void NetPollMessages::Body() {
  if (LinkState == kLinkStateFailed) {
    LinkState = kLinkStateNotConnected;
    return;
  }
  if (LinkState == kLinkStateNotConnected) {
    if (ConnectionB <= 0 || ConnectionA <= 0) return;
    if (!HeaderWaits(0x2B9BBC)) return;
    const i32 write = RingWriteIndex & (kPacketRingSlots - 1);
    // A full ring keeps its unread headers; this one waits in the client.
    if (RingCount >= kPacketRingSlots) return;
    const i32 got = Receive(0x2B9BF0, RingSlot(write), kHeaderBytes);
    FlushCache.From(0x2B9BFC, 0);
    if (got == kHeaderBytes) {
      LinkState = kLinkStatePeerHeard;
      RingWriteIndex = (write + 1) & (kPacketRingSlots - 1);
      RingCount = RingCount + 1;
    }
    return;
  }

  while (RingCount >= kPacketRingSlots) {
    LoopHead(0x2B99E8);
    if (NetProcessMessage.From(0x2B9A08) < 0) LinkState = kLinkStateFailed;
  }
  if (!HeaderWaits(0x2B9A24)) return;
  for (i32 queued = 0;;) {
    LoopHead(0x2B9A38);
    // Never onto a header not yet processed.
    if (RingCount >= kPacketRingSlots) return;
    const i32 write = RingWriteIndex & (kPacketRingSlots - 1);
    const Ptr<NetMessage> header = RingSlot(write);
    if (Receive(0x2B9A6C, header, kHeaderBytes) != kHeaderBytes) {
      LinkState = kLinkStateFailed;
    } else if (header->kind == kNetStream) {
      const u16 sequence = header->sequence;
      PeerState = header->state;
      const i32 length = header->length;
      PeerSequence = sequence;
      // A well-formed peer sends at most 48 bytes. A longer payload than the discard area holds
      // cannot be stepped over, so the connection fails.
      if (length > kDiscardBytes) {
        LinkState = kLinkStateFailed;
        return;
      }
      if (i32(sequence) == LastDataSequence) {
        Receive(0x2B9B84, NetDiscardArea, length);  // a repeat of data already kept
        FlushCache.From(0x2B9B8C, 0);
        return;
      }
      const i32 held = ReceivedCount;
      if (held < 0 || length > kQueueBytes - held) {
        // No room for it: the bytes are stepped over and the connection fails.
        Receive(0x2B9AD4, NetDiscardArea, length);
        FlushCache.From(0x2B9AF4, 0);
        LinkState = kLinkStateFailed;
        return;
      }
      const i32 got = Receive(0x2B9AD4, CommReceiveBuffer + held, length);
      if (got != length) PrintFormat.From(0x2B9AEC, ShortDataFormat, {kHeaderBytes, length});
      FlushCache.From(0x2B9AF4, 0);
      LastDataSequence = PeerSequence;
      ReceivedCount = ReceivedCount + length;  // counted whole, however much was delivered
      return;
    } else if (header->state == kNetStateCompleting) {
      LinkState = kLinkStateConnected;  // not queued
    } else {
      RingWriteIndex = (write + 1) & (kPacketRingSlots - 1);
      RingCount = RingCount + 1;
      if (++queued == kPacketRingSlots) return;
    }
    LoopHead(0x2B9B4C);
    if (!HeaderWaits(0x2B9B54)) return;
  }
}

i32 NetSendBytes::Body(Ptr<void> data, i32 bytes) {
  NetSend.From(0x2B9C90, &NetClientRecord, data, bytes, 0, 1, 0);
  NetCall74.From(0x2B9C98, &NetClientRecord);
  return bytes;
}

// The caller's other registers reach the print as they are; the format does not read them.
i32 NetReceiveBytes::Body(Ptr<void> to, i32 bytes) {
  if (NetStatusWord == 4 || NetStatusWord == 2 || NetStatusWord == 5) {
    PrintFormat.From(0x2B9D08, ReceiveClosedFormat, {});
    return -NetStatusWord;
  }
  const i32 waiting = NetAvailable.From(0x2B9D20, &NetClientRecord);
  // A failed count is not a large one.
  if (waiting < 0 || u32(waiting) < u32(bytes)) return 0;
  return Receive(0x2B9D44, to, bytes);
}

i32 NetDrainReceive::Body() {
  Local<u8[kDrainBytes]> drain;
  i32 waiting = NetAvailable.From(0x2B9D88, &NetClientRecord);
  if (waiting <= 0) return waiting;
  do {
    LoopHead(0x2B9D98);
    Receive(0x2B9DB4, drain, waiting < kDrainBytes ? waiting : kDrainBytes);
    waiting = NetAvailable.From(0x2B9DBC, &NetClientRecord);
  } while (waiting > 0);
  return 1;
}

}  // namespace lifted
