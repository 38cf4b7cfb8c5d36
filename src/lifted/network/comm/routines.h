// The versus link's connection: its queues, its clock and its frames.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/sdk/sif/routines.h"

namespace lifted {

// ---- The manager's state. `Backend` chooses the link library (0) or the network client as node
// 0 (1) or node 1 (2); every other value is invalid.
inline constexpr i32 kLinkBackend = 0, kNetBackendNode0 = 1, kNetBackendNode1 = 2;

GLOBAL(0x49FA40, LastAppliedSequence, i32);  // of the last message header applied
GLOBAL(0x49FA44, LastDataSequence, i32);     // of the last data payload kept
GLOBAL(0x49FA48, LastAppliedKind, i32);
GLOBAL(0x49FA4C, Backend, i32);
GLOBAL(0x49FA50, InterfaceId, i32);    // the network interface in use
GLOBAL(0x49FA54, InterfaceKind, i32);  // the kind that opening searches for; -1 none
GLOBAL(0x49FA58, StreamPhase, u8);
GLOBAL(0x49FA59, PairPhase, u8);
GLOBAL(0x49FA5A, UnreadPhase, u8);  // cleared with the phases, read by nothing
GLOBAL(0x49FA5B, NetOpen, u8);
GLOBAL(0x49FA5C, NetBound, u8);
GLOBAL(0x49FA5E, InterfaceRequestSent, u8);

// The lead pacing of the network frame step.
GLOBAL(0x49FA60, NetTargetLead, i32);  // a fifth of it is the tolerated lead in frames
GLOBAL(0x49FA64, PreviousInputWord, u16);
GLOBAL(0x49FA68, RateCountdown, i32);
GLOBAL(0x49FA6C, BacklogCountdown, i32);
GLOBAL(0x49FA70, QuietCounter, i32);
GLOBAL(0x49FA74, LeadLevel, i16);  // 999: no excess lead seen

// The byte queues. A count is stored before the bytes it counts move; received bytes are always
// taken from the start of the buffer, and nothing is moved down behind them.
inline constexpr i32 kQueueBytes = 0x8000;
GLOBAL(0x49FA80, CommSendQueue, u8[kQueueBytes]);
GLOBAL(0x4A7A80, CommReceiveBuffer, u8[kQueueBytes]);

// ---- The exchange state that both backends share.
inline constexpr i32 kLinkStateFailed = -1, kLinkStateNotConnected = 0, kLinkStatePeerHeard = 1,
                     kLinkStateConnected = 3;
GLOBAL(0x4B3CB4, ConnectRetry, i32);
GLOBAL(0x4B3CB8, SendRetry, i32);
GLOBAL(0x4B3CBC, SearchRetry, i32);
GLOBAL(0x4B3CC0, LinkSendStatus, i32);
GLOBAL(0x4B3CC4, SignalRaised, i32);  // the local rendezvous signal
GLOBAL(0x4B3CC8, NetFailStatus, i32);
GLOBAL(0x4B3CCC, PeerSignalSeen, i32);
GLOBAL(0x4B3CD0, RingWriteIndex, i32);
GLOBAL(0x4B3CD4, RingReadIndex, i32);
GLOBAL(0x4B3CD8, RingCount, i32);
GLOBAL(0x4B3CDC, NodeNumber, i32);
GLOBAL(0x4B3CE0, LinkState, i32);
GLOBAL(0x4B3CE4, PeerState, i32);
GLOBAL(0x4B3CE8, PeriodCount, i32);
GLOBAL(0x4B3CF0, SentCount, i32);  // its low half is the next message's sequence number
GLOBAL(0x4B3CF4, PeerSequence, i32);
GLOBAL(0x4B3CF8, FramesTakenCount, i32);
GLOBAL(0x4B3D7C, ClockRunning, i32);
GLOBAL(0x4B3D80, ReceivedCount, i32);
GLOBAL(0x4B3D84, PendingSendCount, i32);
GLOBAL(0x4B3D88, NoContactCount, i32);

// Received packets on the link, received message headers on the network.
inline constexpr i32 kPacketRingSlots = 32, kPacketSlotBytes = 0x100;
GLOBAL(0x4B1A80, LinkPacketRing, u8[kPacketRingSlots][kPacketSlotBytes]);

// A network message: a status, a frame slot, stream data, or the rendezvous signal.
struct NetMessage : Record {
  SIZE(0x10);
  FIELD(0x6, length, u16);  // of a frame slot, or of the data that follows a stream message
  FIELD(0x8, sequence, u16);
  FIELD(0xA, state, u8);
  FIELD(0xB, kind, u8);
  FIELD(0xC, input_word, u16);
  FIELD(0xE, previous_input_word, u16);
};
enum NetMessageKind : u8 {
  kNetStatus = 1,
  kNetNoFrame = 2,
  kNetFrame = 3,
  kNetStream = 4,
  kNetSignal = 5
};
inline constexpr u8 kNetStateCompleting = 2;  // sent in the period that moves from 1 to 3
inline constexpr i32 kNetStreamLimit = 48;
// The send and receive images, which each backend views in its own layout: on the network, where
// messages are built (a frame pair's second header, or a stream's data, follows the first) and
// where the header being applied is copied.
GLOBAL(0x4B3A80, SendImage, u8[0x100]);
GLOBAL(0x4B3B80, ReceiveImage, u8[40]);
inline Ptr<NetMessage> NetSendHeader(i32 n) { return Ptr<void>(SendImage).As<NetMessage>(16 * n); }
inline Ptr<u8> NetStreamData() { return Ptr<u8>(SendImage) + 16; }
inline Ptr<NetMessage> NetHeaderImage() { return Ptr<void>(ReceiveImage).As<NetMessage>(); }

// ---- The session: its geometry and indexes over a ring of frames.
struct SessionBlock : Record {
  SIZE(0x40);
  FIELD(0x00, slot_bytes, i32);
  FIELD(0x04, frame_bytes, i32);
  FIELD(0x08, ring_span_bytes, i32);
  FIELD(0x0C, base_index, i32);  // the frame at ring position 0
  FIELD(0x10, send_index, i32);
  FIELD(0x14, receive_index, i32);
  FIELD(0x18, write_index, i32);
  FIELD(0x1C, consume_index, i32);
  FIELD(0x20, step_counter, i32);
  FIELD(0x24, stall_counter, i32);
  FIELD(0x30, session_active, u8);
  FIELD(0x31, session_status, u8);
  FIELD(0x32, stall_watch, i8);
  FIELD(0x33, players, i8);
  FIELD(0x34, option_byte1, u8);
  FIELD(0x35, option_byte2, u8);
  FIELD(0x36, input_delay, i8);
  FIELD(0x37, resync_request, i8);
  FIELD(0x38, ring_address, Ptr<u8>);
  FIELD(0x3C, aux_address, Ptr<u16>);
};
inline constexpr i32 kFrameRingBytes = 0x10000;
GLOBAL(0x4B4100, CommSessionBlock, SessionBlock);
GLOBAL(0x4B4140, CommFrameRing, u8[kFrameRingBytes]);
GLOBAL(0x4C4140, SessionAuxWord, u16);
GLOBAL(0x4C4148, ExchangeBytes, i32);
GLOBAL(0x4C414C, ExchangeDest, Ptr<void>);

// The game waits for the peer for as long as it takes. A wait that the game does not bound gives
// up after as many passes as the link's own bounded RPC wait makes, and reports a failure. The
// bound is the host's, not the game's, so it lives outside guest memory; only the tests lower it.
inline constexpr i32 kPeerWaitPasses = 10000002;
inline i32 PeerWaitPasses = kPeerWaitPasses;

// CommFrameStep's answer: 1 not connected, else 2 with these bits.
inline constexpr u8 kStatusNotConnected = 1, kStatusConnected = 2;
inline constexpr u8 kStatusRoom = 0x04, kStatusReady = 0x08, kStatusStalled = 0x20;

// ---- The device clients: three RPC clients of the game's own IOP modules, apart from the link's.
inline constexpr i32 kDeviceRpcRecords = 3;
GLOBAL(0x49F9A0, DeviceRpcServerIds, u32[kDeviceRpcRecords]);  // of the executable's data
GLOBAL(0x49F9B0, DeviceRpcClients, SifRpcClient[kDeviceRpcRecords]);
GLOBAL(0x1D4F380, DeviceRpcRequest0, u32[4]);  // the probe's request
GLOBAL(0x1D4F3C0, DeviceRpcRequest1, u32[4]);  // the read's and the write's

// DeviceRpcWait's modes; any other only answers 1.
inline constexpr i32 kDeviceRpcWaitIdle = 0, kDeviceRpcPoll = 1;

// A player's slot of a frame on the network.
struct NetInputSlot : Record {
  SIZE(0x10);
  FIELD(0x0, receive_index_at_queue, u16);
  FIELD(0x2, frame_index, u16);
  FIELD(0x4, consume_index_at_queue, u16);
  FIELD(0xC, input_word, u16);
  FIELD(0xE, previous_input_word, u16);
};

#include "lifted/network/comm/routines.def"

// The exchange's counters and retry words, cleared in the game's order by both openings: the
// network exchange's reset and the link library's open.
inline void ClearExchangeWords() {
  ClockRunning = 0;
  PeriodCount = 0;
  SentCount = 0;
  FramesTakenCount = 0;
  PendingSendCount = 0;
  ReceivedCount = 0;
  SignalRaised = 0;
  PeerSignalSeen = 0;
  NoContactCount = 0;
  ConnectRetry = 0;
  SendRetry = 0;
  SearchRetry = 0;
  LinkSendStatus = 0;
}

}  // namespace lifted
