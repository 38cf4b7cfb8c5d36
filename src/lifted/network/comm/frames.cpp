// The frame session on the network: the per-frame step that decides whether a local frame may be
// queued and the next frame taken, its lead pacing, and the queueing and taking of input words.
#include "lifted/library/format/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D3D08, FramesBehindFormat, char[]);  // formats of the game's data
GLOBAL(0x4D3D38, PeerStalledFormat, char[]);

constexpr i32 kWindowFrames = 128;
constexpr i32 kStallLimit = 150;
constexpr i32 kBacklogEvery = 120, kBacklogLimit = 8;
constexpr i32 kRateEvery = 300;
// Stands above every level in PacingSkip's table, so the first excess lead found always replaces
// it.
constexpr i16 kNoExcessLead = 999;
constexpr i32 kHighestTargetLead = 75, kTargetLeadDrop = 5;
constexpr i32 kNetSlotStride = 16;

// NetShiftRing moves the contents down in place, so a pointer from here refers to a different
// frame after a shift.
Ptr<u8> Frame(u32 return_address, i32 index) {
  const auto& session = CommSessionBlock;
  const i32 position = LinkFrameSlotCopy2B8B40.From(return_address, index);
  return session->ring_address + position * session->frame_bytes;
}

// The step ends with this status.
u32 Status() { return u32(i32(i8(CommSessionBlock->session_status.Load()))); }

// Bits add up during one step; CommFrameStep starts each connected step by assigning the status
// anew.
void SetStatusBit(u8 bit) {
  CommSessionBlock->session_status = u8(CommSessionBlock->session_status | bit);
}

// The rate check: when the own side has seen fewer of the peer's frames than the peer had of its,
// it waits a frame.
bool OwnSideBehind(i32 node) {
  Local<u32[4]> seen;
  const auto& session = CommSessionBlock;
  const Ptr<u8> frame = Frame(0x2B839C, session->consume_index);
  const i32 players = session->players;
  for (i32 p = 0; p < players && p < 4; ++p) {
    seen[p] = frame.As<NetInputSlot>(p * session->slot_bytes)->receive_index_at_queue;
  }
  // Each slot records how many frames its sender had received when it queued the frame. If node 0
  // recorded 40 and node 1 recorded 43, node 0 waits. Other node numbers are refused, as `1 -
  // node` would leave the array.
  return (node == 0 || node == 1) && seen[node] < seen[1 - node];
}

// The lead pacing over the own slot of the frame being consumed. Gives true for a pacing skip.
bool PacingSkip(i32 node) {
  const auto& session = CommSessionBlock;
  const Ptr<u8> frame = Frame(0x2B8448, session->consume_index);
  const i32 players = session->players;
  for (i32 p = 0; p < players; ++p) {
    LoopHead();
    if (p != node) continue;
    const Ptr<NetInputSlot> slot = frame.As<NetInputSlot>(p * session->slot_bytes);
    const i32 ahead = slot->frame_index;
    const i32 consumed = slot->consume_index_at_queue;
    // The target is kept in fifths of a frame: a target of 10 tolerates a lead of 2.
    const i32 tolerated = Div(NetTargetLead, 5);
    const i32 levels[4][2] = {{6, 1}, {4, 2}, {2, 3}, {0, 4}};
    for (const auto& [margin, level] : levels) {
      // A greater lead gives a lower level, and so an earlier skip. With 2 tolerated, a frame
      // index of 109 queued at consume index 100 leads by 9, more than 2 + 6, and gets level 1; a
      // lead of 3 gets level 4. A level is only ever lowered here.
      if (consumed + tolerated + margin < ahead && LeadLevel > level) LeadLevel = i16(level);
    }
    // The level reaches 0 by the countdown at the end of earlier steps: level 1 skips on the next
    // step, level 4 on the fourth step after it was set. Each skip also raises the target, so a
    // little more lead is tolerated afterwards.
    if (LeadLevel <= 0) {
      LeadLevel = kNoExcessLead;
      QuietCounter = 0;
      NetTargetLead = NetTargetLead + 1;
      if (NetTargetLead >= kHighestTargetLead + 1) NetTargetLead = kHighestTargetLead;
      return true;
    }
    QuietCounter = QuietCounter + 1;
    // A high target falls back sooner. At 75 the tolerance is 15, so the 301st quiet step lowers
    // the target to 70; at 10 it takes more than 4200.
    if (300 * (16 - tolerated) < QuietCounter) {
      QuietCounter = 0;
      NetTargetLead = NetTargetLead - kTargetLeadDrop;
    }
    // The countdown goes on even if the lead has shrunk again; only a skip restores the idle
    // value.
    if (LeadLevel != kNoExcessLead) LeadLevel = i16(LeadLevel - 1);
  }
  return false;
}

}  // namespace

// Each check that fails returns the status gathered so far, without the room bit, so the caller
// learns that a frame may be ready but that none should be queued. The checks run in order:
// connection, resynchronization, window shift, stall, backlog, rate, pacing and room.
u32 CommFrameStep::Body() {
  const auto& session = CommSessionBlock;
  const i32 node = LinkGetNodeIdCopy2B89D0.From(0x2B81CC);
  if (Backend == kLinkBackend) return LinkFrameStep.From(0x2B81E8);

  session->step_counter = session->step_counter + 1;
  if (session->session_active == 0) return 0;
  const i32 peer = PeerState;
  if (LinkState != kLinkStateConnected ||
      (peer != kLinkStatePeerHeard && peer != kLinkStateConnected)) {
    // This also takes NetExchange out of frame mode, since it reads the same status.
    session->session_status = kStatusNotConnected;
    return 1;
  }
  session->session_status = kStatusConnected;
  if (session->resync_request != 0) {
    LinkRaiseSignalCopy2B89E8.From(0x2B8260);
    // Until the poll answers, every step raises the signal again and does no frame work.
    if (LinkPollSignalCopy2B8A18.From(0x2B8268) == 0) return Status();
    session->resync_request = 0;
  }

  if (session->write_index < session->consume_index) {
    PrintFormat.From(0x2B82A8, FramesBehindFormat,
                     {session->consume_index.Load(), session->write_index.Load()});
  }
  // The ring and base_index must move together. At most one frame is dropped per step, so a base
  // of 10 with a consume index of 13 needs three steps to catch up.
  if (session->base_index < session->consume_index) {
    NetShiftRing.From(0x2B82C4);
    session->base_index = session->base_index + 1;
  }

  const i32 ready = NetFramesReady.From(0x2B82D8);
  if (ready <= 0 && session->stall_watch == 1) {
    session->stall_counter = session->stall_counter + 1;
    // Reached on the 150th step without a ready frame. The bit lasts for this step only, and the
    // count starts over.
    if (session->stall_counter > kStallLimit - 1) {
      SetStatusBit(kStatusStalled);
      session->stall_counter = 0;
      PrintFormat.From(0x2B8340, PeerStalledFormat, {LinkState.Load()});
    }
  }
  if (ready > 0) {
    session->stall_counter = 0;
    SetStatusBit(kStatusReady);
  }

  if (BacklogCountdown == 0) {
    BacklogCountdown = kBacklogEvery;
    // Eight or more ready frames cost one step without queueing. The countdown has been reloaded
    // first, so the next check is a full interval away.
    if (NetFramesReady.From(0x2B835C) >= kBacklogLimit) return Status();
  }
  BacklogCountdown = BacklogCountdown - 1;

  if (RateCountdown == 0) {
    RateCountdown = kRateEvery;
    // A ready frame is required because the comparison reads the peer's slot as well as the own
    // one.
    if (NetFramesReady.From(0x2B8388) > 0 && OwnSideBehind(node)) return Status();
  }
  RateCountdown = RateCountdown - 1;

  if (session->receive_index >= 1 && PacingSkip(node)) return Status();

  // The window covers 128 frames from the base: with base 0, a write index of 127 still fits and
  // 128 does not.
  if (session->base_index + (kWindowFrames - 1) < session->write_index) return Status();
  if (session->write_index - session->consume_index < kWindowFrames) SetStatusBit(kStatusRoom);
  return Status();
}

i32 NetFramesReady::Body() {
  const auto& session = CommSessionBlock;
  const i32 waiting = session->receive_index - session->consume_index;
  const i32 delay = session->input_delay;
  // An own frame must be queued as well as the peer's received. With receive index 20, consume
  // index 15 and delay 2, the answer is 3; with none ready it is -1, never 0.
  if (waiting > delay && session->consume_index < session->write_index) return waiting - delay;
  return -1;
}

// Moves the window on by one frame; the last position keeps its contents.
i32 NetShiftRing::Body() {
  const auto& session = CommSessionBlock;
  if (session->session_active == 0) return -1;
  // Going upwards reads each frame before the next pass overwrites it.
  for (i32 k = 0; k < kWindowFrames - 1; ++k) {
    const i32 frame_bytes = session->frame_bytes;
    const Ptr<u8> ring = session->ring_address;
    for (i32 i = 0; i < frame_bytes; ++i) {
      LoopHead();
      ring[k * frame_bytes + i] = ring[(k + 1) * frame_bytes + i];
    }
  }
  return 1;
}

// Does not test for room itself, so it should follow a CommFrameStep that set the room bit.
i32 CommQueueFrame::Body(Ptr<u16> frame) {
  if (Backend == kLinkBackend) return LinkQueueFrame.From(0x2B86E8, frame);
  const auto& session = CommSessionBlock;
  if (session->session_active == 0) return -1;
  const i32 position = LinkFrameSlotCopy2B8B40.From(0x2B870C, session->write_index);
  const i32 node = LinkGetNodeIdCopy2B89D0.From(0x2B8714);
  const Ptr<NetInputSlot> slot =
      (session->ring_address + position * session->frame_bytes + node * session->slot_bytes)
          .As<NetInputSlot>();
  slot->receive_index_at_queue = u16(session->receive_index);
  const u16 index = u16(session->write_index);
  // Raising the index makes the frame visible to NetExchange, which sends while send_index is
  // below it.
  session->write_index = session->write_index + 1;
  slot->frame_index = index;
  // Together with frame_index this gives the lead that PacingSkip measures when the frame is
  // consumed.
  slot->consume_index_at_queue = u16(session->consume_index);
  slot->input_word = *frame;
  // Each slot carries the input word of the frame before as well as its own.
  slot->previous_input_word = PreviousInputWord;
  PreviousInputWord = *frame;
  return 1;
}

// Writes two bytes for each player, so `frame` needs room for that many words. Whether a frame is
// ready is not checked here; the caller goes by the ready bit.
i32 CommTakeFrame::Body(Ptr<u16> frame) {
  const auto& session = CommSessionBlock;
  const i32 players = session->players;
  if (session->session_active == 0) return -1;
  if (Backend == kLinkBackend) return LinkTakeFrame.From(0x2B87E8, frame);
  Ptr<u8> from = Frame(0x2B87F8, session->consume_index);
  Ptr<u8> to = frame.As<u8>();
  for (i32 p = 0; p < players; ++p) {
    to[0] = from[0xC];
    to[1] = from[0xD];
    to += 2;
    from += kNetSlotStride;  // the network slot's size, whatever `slotBytes` says
  }
  // With the index past the base, the next CommFrameStep can shift the used frame out of the
  // window.
  session->consume_index = session->consume_index + 1;
  return 1;
}

}  // namespace lifted
