// The network exchange: once per period of the tick clock it builds one message, sends it when the
// connection's state allows, runs the connection's set-up steps until the connection is up, and
// reads what the peer sent.
#include "lifted/library/format/routines.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/network/client/routines.h"
#include "lifted/network/comm/config.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D3D68, NetClosedFormat, char[]);        // format: the close request's answer
GLOBAL(0x4D3D78, NetStatusFailedFormat, char[]);  // format: the module's status word

// Counted in periods of the tick clock, not in calls: NetExchange reaches the count only after a
// whole period has passed.
constexpr i32 kNoContactLimit = 150;
constexpr i32 kProbeEvery = 30;
constexpr i32 kPortA = 5555, kPortB = 5556;
constexpr i32 kConnectionAWord = 28, kConnectionBWord = 27;
constexpr i32 kInterfaceReady = 3;

// The bit comes from the last CommFrameStep, which rewrites the status on the network backends
// while a session is active. After NetExchangeReset clears it, messages go out by the rules
// outside frame mode until a step finds both sides connected.
bool FrameMode() { return (CommSessionBlock->session_status & kStatusConnected) != 0; }

// Tested before any other use of the word in a call of NetExchange. The word is also written from
// outside: opening the interface hands its address to NetCallCA.
bool StatusReportsFailure() {
  return NetStatusWord == 4 || NetStatusWord == 2 || NetStatusWord == 5;
}

// Sending starts at header 0 whatever the kind, so the byte count alone decides what goes out: 16
// for one bare header, 16 plus the length for a stream, 32 for a pair of frame-mode messages.
void Send(u32 return_address, i32 bytes) {
  NetSend.From(return_address, &NetClientRecord, NetSendHeader(0), bytes, 0, 1, 1);
}

// The name this console connects under.
Ptr<char> ConnectName() {
  if (Backend == kNetBackendNode0) return NetNameNode0;
  return NetNameNode1;
}

i32 OpenConnection(u32 return_address, i32 port) {
  return NetCall75.From(return_address, &NetClientRecord, 0, port, port, ConnectName(), -1);
}

// Runs one step per period, and only while the link state is not connected. ConnectStep keeps the
// place between calls, so each request has at least a period before the next step looks at its
// result.
void ConnectionSetup() {
  FlushCache.From(0x2B93A0, 0);
  const i32 step = ConnectStep;
  switch (step) {
    case 0:
      NetStatusWord = 0;
      NetCallC8.From(0x2B93FC, &NetClientRecord, InterfaceId);
      ConnectStep = 1;
      return;
    case 1:
      // The word was zeroed in step 0, so a nonzero value here arrived since then. Only the ready
      // value moves on; another one is cleared and the wait continues in this step.
      if (NetStatusWord == kInterfaceReady) {
        NetStatusWord = 0;
        ConnectStep = 2;
      } else if (NetStatusWord != 0) {
        NetStatusWord = 0;
      }
      return;
    case 2: {
      // The two nodes open the ports in the same order but store the handles crosswise. Port 5555
      // is connection A on node 0 and B on node 1; port 5556 is B on node 0 and A on node 1.
      // Changing one side's order or ports breaks the match.
      const i32 handle = OpenConnection(0x2B9470, kPortA);
      if (Backend == kNetBackendNode0) {
        ConnectionA = handle;
      } else {
        ConnectionB = handle;
      }
      FlushCache.From(0x2B949C, 0);
      if (Backend == kNetBackendNode0) {
        NetCall65.From(0x2B94C0, &NetClientRecord, ConnectionA, kConnectionAWord);
      } else {
        NetCall66.From(0x2B94D4, &NetClientRecord, ConnectionB, kConnectionBWord);
      }
      ConnectStep = 3;
      return;
    }
    case 3: {
      // The second port takes the handle that step 2 left open. NetExchange polls for messages
      // only once both handles are 1 or more, so nothing is received before this step has run.
      const i32 handle = OpenConnection(0x2B951C, kPortB);
      if (Backend == kNetBackendNode0) {
        ConnectionB = handle;
      } else {
        ConnectionA = handle;
      }
      FlushCache.From(0x2B954C, 0);
      if (Backend == kNetBackendNode0) {
        NetCall66.From(0x2B956C, &NetClientRecord, ConnectionB, kConnectionBWord);
      } else {
        NetCall65.From(0x2B9584, &NetClientRecord, ConnectionA, kConnectionAWord);
      }
      ConnectStep = 4;
      return;
    }
    default:
      // Probe the peer with the status header now and then; it is not counted as sent.
      if (Rem(PeriodCount, kProbeEvery) == 0) {
        FlushCache.From(0x2B95BC, 0);
        Send(0x2B95E4, 16);
      }
      return;
  }
}

// Messages travel in pairs: the first usable one stays in header 0 and the second, built in header
// 1, releases both. With send_index 5 and write_index 7, one period stores frame 5 and the next
// stores frame 6 and sends the two together.
void SendInFrameMode(Ptr<NetMessage> header) {
  const u8 kind = header->kind;
  if (kind == kNetStatus || kind == kNetNoFrame) return;
  if (PairPhase != 1) {
    PairPhase = 1;  // the header waits for its partner
  } else {
    PairPhase = 0;
    // Writes the data cache back to memory, so that both headers are there in full before the send
    // is requested.
    FlushCache.From(0x2B9208, 0);
    Send(0x2B922C, 32);
  }
  // Each stored frame advances the index at once, even the one still waiting, or the next period
  // would build the same frame again. A signal is chosen only when no frame is left, so it changes
  // neither count.
  if (CommSessionBlock->send_index < CommSessionBlock->write_index) {
    CommSessionBlock->send_index = CommSessionBlock->send_index + 1;
    SentCount = SentCount + 1;
  }
}

void SendOutsideFrameMode() {
  const Ptr<NetMessage> header = NetSendHeader(0);
  const u8 kind = header->kind;
  if (kind == kNetStream) {
    // The first period only marks the phase; the second sends. NetBuildStreamMessage reads the
    // same phase earlier in the period to decide whether to take the bytes off the queue, so the
    // phase may change only here, after the build.
    if (StreamPhase != 1) {
      StreamPhase = 1;
      return;
    }
    Send(0x2B92B8, 16 + header->length);
    StreamPhase = 0;
    SentCount = SentCount + 1;
    CommSessionBlock->send_index = CommSessionBlock->send_index + 1;
    return;
  }
  const u8 state = header->state;
  // Only the set-up states and a raised signal are worth a bare header. A connected side with
  // nothing queued stays silent.
  if (state == kLinkStatePeerHeard || state == kNetStateCompleting || kind == kNetSignal) {
    SendRetry = 0;
    Send(0x2B9318, 16);
    SentCount = SentCount + 1;
  }
}

}  // namespace

// Callers may call this as often as they like, since the work happens once per period. A period
// builds a header, settles the link state, sends or runs a set-up step, and then handles received
// messages. The result is the link state, or -1 after a failure.
i32 NetExchange::Body() {
  FlushCache.From(0x2B8F94, 0);
  if (ClockRunning != 1) return LinkState;
  if (StatusReportsFailure()) {
    LoopHead(0x2B8FE8);
    PrintFormat.From(0x2B8FF4, NetStatusFailedFormat, {NetStatusWord.Load()});
    NetFailStatus = NetStatusWord;
    LinkState = kLinkStateFailed;
    return -1;
  }
  if (LinkClockRead.From(0x2B9020) < kTicksPerPeriod) return LinkState;
  // Restarting the clock before the work lets the time spent below count towards the next period.
  LinkClockReset.From(0x2B9044);
  LoopHead(0x2B906C);

  // In frame mode a header whose partner waits goes behind it.
  Ptr<NetMessage> header = NetSendHeader(0);
  // Clearing the image here would wipe the message already waiting in header 0, so it is cleared
  // only when no pair is half built.
  if (PairPhase == 1 && FrameMode()) {
    header = NetSendHeader(1);
  } else {
    MemoryFill.From(0x2B9088, SendImage, 0, 32);
  }
  // Header 1 can be reused over several periods without a fill, when no partner turns up, so its
  // length and kind are set afresh each time.
  header->length = 0;
  PeriodCount = PeriodCount + 1;
  header->kind = kNetStatus;

  if (LinkState == kLinkStateConnected) {
    if (FrameMode()) {
      if (CommSessionBlock->send_index >= CommSessionBlock->write_index) {
        header->kind = kNetNoFrame;
      } else {
        NetBuildFrameMessage.From(0x2B90F0);
      }
    }
    const auto idle = [&] {
      const u8 kind = header->kind;
      return kind == kNetStatus || kind == kNetNoFrame;
    };
    // A frame has priority: queued stream bytes and a raised signal are looked at only in a period
    // without one.
    if (idle()) {
      if (PendingSendCount >= 1) NetBuildStreamMessage.From(0x2B912C);
      // The test is repeated because the stream build may just have given this header a kind that
      // the signal must not overwrite.
      if (idle() && SignalRaised >= 1) header->kind = kNetSignal;
    }
  }

  // Each side has now heard the other. The completing state goes into this one message only; from
  // the next period on the header carries the connected state.
  if (LinkState == kLinkStatePeerHeard && PeerState == kLinkStatePeerHeard) {
    LinkState = kLinkStateConnected;
    header->state = kNetStateCompleting;
  } else {
    header->state = u8(LinkState);
  }
  // Set after the builders, because a frame's slot is copied over the header. The number wraps at
  // 16 bits: a count of 65537 is sent as 1.
  header->sequence = u16(SentCount);
  if (LinkState == kLinkStateFailed) return -1;

  if (LinkState != kLinkStateNotConnected) {
    if (FrameMode()) {
      SendInFrameMode(header);
    } else {
      SendOutsideFrameMode();
    }
    LoopHead(0x2B92F8);
    if (PeerState == 0) {
      NoContactCount = NoContactCount + 1;
      if (NoContactCount >= kNoContactLimit) {
        // ConnectStep is not touched here, so a link that had finished its set-up goes back to
        // probing on the open connections instead of opening them again.
        LinkState = kLinkStateNotConnected;
        NoContactCount = 0;
      }
    }
  } else {
    ConnectionSetup();
    LoopHead(0x2B9590);
  }

  // Opening stores -1 in both handles, so this holds back the polling until steps 2 and 3 have
  // each produced a handle.
  if (ConnectionB >= 1 && ConnectionA >= 1) {
    NetPollMessages.From(0x2B9610);
    NetCall74.From(0x2B961C, &NetClientRecord);
  }
  // The loop itself never lowers RingCount; it relies on NetProcessMessage to take messages off
  // the ring, and a negative answer ends the exchange at once.
  while (RingCount != 0) {
    LoopHead(0x2B9638);
    if (NetProcessMessage.From(0x2B9640) < 0) return -1;
  }
  LoopHead(0x2B9654);
  return LinkState;
}

i32 NetBuildFrameMessage::Body() {
  const auto& session = CommSessionBlock;
  const i32 position = LinkFrameSlotCopy2B8B40.From(0x2B8B74, session->send_index);
  const i32 node = LinkGetNodeIdCopy2B89D0.From(0x2B8B7C);
  // Finds the own slot inside the frame at send_index. At position 3, with 32-byte frames and
  // 16-byte slots, node 1 reads from offset 3 * 32 + 16 = 112.
  const Ptr<u8> from =
      session->ring_address + position * session->frame_bytes + node * session->slot_bytes;
  const Ptr<NetMessage> to = PairPhase != 0 ? NetSendHeader(1) : NetSendHeader(0);
  // The frame step keeps the frame in the window; a slot outside the ring is not sent.
  const i32 offset = BytesBetween(CommFrameRing, from);
  const i32 bytes = session->slot_bytes;
  // The size is checked first, so the subtraction cannot overflow and the copy cannot run past one
  // message.
  if (offset >= 0 && bytes >= 0 && bytes <= i32(NetMessage::kSize) &&
      offset <= kFrameRingBytes - bytes) {
    const Ptr<u8> into = to.As<u8>();
    for (i32 i = 0; i < bytes; ++i) {
      LoopHead(0x2B8BD0);
      into[i] = from[i];
    }
  }
  // Kind and length must follow the copy, which starts at the header's first byte and would
  // overwrite them. NetExchange fills in state and sequence after this returns.
  to->kind = kNetFrame;
  to->length = u16(session->slot_bytes);
  FlushCache(0);
  return 0;
}

// A stream message is built in two periods from the same front of the queue; only the second
// takes the bytes off it.
i32 NetBuildStreamMessage::Body() {
  const u32 pending = u32(PendingSendCount.Load());
  // The comparison is unsigned, so a negative count would give the limit; NetExchange calls this
  // only with at least one byte pending.
  const i32 bytes = pending >= u32(kNetStreamLimit) ? kNetStreamLimit : i32(pending);
  for (i32 i = 0; i < bytes; ++i) {
    LoopHead(0x2B8C78);
    NetStreamData()[i] = CommSendQueue[i];
  }
  const i8 phase = i8(StreamPhase.Load());
  NetSendHeader(0)->length = u16(bytes);
  NetSendHeader(0)->kind = kNetStream;
  // Bytes queued between the two periods join the message: with 10 pending at first and 4 added,
  // the second build copies 14, if the limit allows, and removes those same 14.
  if (phase == 1) {
    // Source and destination overlap, so the move has to run upwards from the front.
    for (i32 i = 0; i < kQueueBytes - bytes; ++i) {
      LoopHead(0x2B8CE8);
      CommSendQueue[i] = CommSendQueue[i + bytes];
    }
    PendingSendCount = PendingSendCount - bytes;
  }
  FlushCache(0);
  return 0;
}

// Gives 1 when both sides are in step, 0 when they are not and -1 on failure. On the network
// backends `confirm` has no effect.
i32 CommSynchronize::Body(i32 wait, i32 confirm) {
  if (Backend == kLinkBackend) return LinkSynchronize.From(0x2B88B8, wait, confirm);
  const auto in_step = [] {
    if (LinkState != kLinkStateConnected) return false;
    const i32 peer = PeerState;
    // The peer may still report that it has heard this side, because its own move to connected
    // reaches us a message later.
    return peer == kLinkStatePeerHeard || peer == kLinkStateConnected;
  };
  // The game waits without a limit while `wait` is set; here it gives up after PeerWaitPasses
  // passes with the answer of a peer that is not in step.
  for (i32 pass = 0; pass < PeerWaitPasses; ++pass) {
    LoopHead(0x2B88E0);
    FlushCache.From(0x2B88E8, 0);
    if (NetExchange.From(0x2B88F0) < 0) return -1;
    if (in_step()) return 1;
    if (wait == 0) break;
    LoopHead(0x2B8918);
  }
  if (wait != 0) return 0;
  // No set-up is under way in these states, so further tries are skipped.
  if (LinkState == kLinkStateNotConnected || LinkState == kLinkStateFailed) return 0;
  // Ten more tries, each after a vertical blank, give the tick clock time to reach a new period;
  // calls made back to back would mostly return early.
  for (i32 k = 9; k >= 0; --k) {
    LoopHead(0x2B8958);
    FlushCache.From(0x2B8960, 0);
    GsWaitVerticalBlank.From(0x2B8968, 0);
    if (NetExchange.From(0x2B8970) < 0) return -1;
    if (in_step()) return 1;
    LoopHead(0x2B89A0);
  }
  return 0;
}

// Leaves the exchange idle: ClockRunning is not set here, and NetExchange does nothing until it is
// 1, which CommClockStart sees to.
i32 NetExchangeReset::Body(i32 node) {
  NodeNumber = node;
  // The exchange's words, in the order the game clears them.
  ClearExchangeWords();
  RingWriteIndex = 0;
  RingReadIndex = 0;
  // An empty ring keeps the first exchange from handling messages of an earlier connection.
  RingCount = 0;
  LinkState = 0;
  MemoryZero.From(0x2B8DA0, &CommSessionBlock, 16);
  CommSessionBlock->stall_counter = 0;
  PairPhase = 0;
  CommSessionBlock->session_status = 0;
  // While this is 0, CommFrameStep does no frame work on the network backends, and queueing and
  // taking give -1.
  CommSessionBlock->session_active = 0;
  CommSessionBlock->stall_watch = 0;
  LinkClockInstall.From(0x2B8DBC);
  return 1;
}

i32 NetClose::Body() {
  const i32 b = ConnectionB;
  const i32 a = ConnectionA;
  if (b >= 1 && a >= 1) {
    NetCall13.From(0x2B8E14, &NetClientRecord, ConnectionB);
    NetCall03.From(0x2B8E24, &NetClientRecord, ConnectionB, -1);
    NetCall13.From(0x2B8E30, &NetClientRecord, ConnectionA);
    NetCall03.From(0x2B8E40, &NetClientRecord, ConnectionA, -1);
    NetCall6A.From(0x2B8E48, &NetClientRecord);
    ReturnZeroCopy2D1D30.From(0x2B8E50);
  }
  NetCallD3.From(0x2B8E6C, &NetClientRecord);
  // Lets the next opening issue its NetCallCA request again; ConnectInterface skips it while this
  // is set.
  InterfaceRequestSent = 0;
  NetStatusWord = 0;
  NetCallC9.From(0x2B8E88, &NetClientRecord, InterfaceId);
  // The record is emptied before the two interface texts are queried and copied back, so the
  // configuration handed over below holds nothing else.
  MemoryFill.From(0x2B8EA0, &NetConfigRecord, 0, NetConfigRecordLayout::kSize);
  NetInterfaceControl.From(0x2B8EC0, &NetClientRecord, InterfaceId, 2, InterfaceInfo2, 256);
  NetInterfaceControl.From(0x2B8EE0, &NetClientRecord, InterfaceId, 3, InterfaceInfo3, 256);
  StringCopy.From(0x2B8EEC, NetConfigRecord->text2, InterfaceInfo2);
  StringCopy.From(0x2B8EF8, NetConfigRecord->text3, InterfaceInfo3);
  FlushCache.From(0x2B8F00, 0);
  NetCallD2.From(0x2B8F1C, &NetClientRecord, &NetConfigRecord, nullptr, nullptr, nullptr, 0);
  const i32 answer = NetCall12D.From(0x2B8F2C, &NetClientRecord);
  // The answer is only printed; the close reports 1 whatever it was.
  PrintFormat.From(0x2B8F38, NetClosedFormat, {answer});
  return 1;
}

}  // namespace lifted
