// The link's frame step: once per game frame it completes the start rendezvous, moves the window,
// reports a frame ready to take and room to queue one, watches for a silent peer, and holds the
// own side back when its input runs too far ahead.
#include "lifted/network/link/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {

namespace {

constexpr i32 kLinkWindowFrames = 64;
constexpr i32 kStallLimit = 150;
constexpr i16 kNoExcessLead = 999;

u32 Status() { return u32(i32(i8(CommSessionBlock->session_status.Load()))); }

void SetStatusBit(u8 bit) {
  CommSessionBlock->session_status = u8(CommSessionBlock->session_status | bit);
}

Ptr<i32> SlotWords(Ptr<u8> frame, i32 player) {
  return (frame + player * CommSessionBlock->slot_bytes).As<i32>();
}

}  // namespace

u32 LinkFrameStep::Body() {
  const auto& session = CommSessionBlock;
  session->step_counter = session->step_counter + 1;
  if (session->session_active == 0) return 0;
  const i32 peer = PeerState;
  if (LinkState != kLinkStateConnected ||
      (peer != kLinkStateConnected && peer != kLinkStatePeerHeard)) {
    session->session_status = kStatusNotConnected;
    return 1;
  }
  session->session_status = kStatusConnected;
  if (session->resync_request != 0) {
    LinkRaiseSignal.From(0x2B6860);
    if (LinkPollSignal.From(0x2B6868) == 0) return Status();
    session->resync_request = 0;
  }

  if (session->base_index < session->consume_index) {
    LinkShiftRing.From(0x2B68A8);
    session->base_index = session->base_index + 1;
  }

  if (LinkFramesReady.From(0x2B68BC) > 0) {
    session->stall_counter = 0;
    SetStatusBit(kStatusReady);
    FlushCache.From(0x2B68D8, 0);
  } else if (session->stall_watch == 1) {
    session->stall_counter = session->stall_counter + 1;
    if (session->stall_counter >= kStallLimit) {
      session->stall_counter = 0;
      SetStatusBit(kStatusStalled);
    }
  }

  const i32 backlog = LinkBacklogCountdown;
  if (backlog == 0 && session->input_delay < LinkFramesReady.From(0x2B692C)) {
    LinkBacklogCountdown = 1;
    return Status();
  }
  LinkBacklogCountdown = backlog - 1;

  const i32 node = LinkGetNodeId.From(0x2B6960);
  if (LinkRateCountdown == 0 && LinkFramesReady.From(0x2B6978) > 0) {
    LinkRateCountdown = 1;
    const Ptr<u8> frame =
        session->ring_address +
        LinkFrameSlot.From(0x2B6998, session->consume_index) * session->frame_bytes;
    // Each slot's +4 word: the peer frames its side had seen when it queued. A node number
    // other than 0 or 1 names no pair of slots, and the game would compare words beyond them.
    if ((node == 0 || node == 1) && SlotWords(frame, node)[1] < SlotWords(frame, 1 - node)[1]) {
      return Status();
    }
  }
  LinkRateCountdown = LinkRateCountdown - 1;

  if (session->receive_index >= 1) {
    const i32 own = LinkGetNodeId.From(0x2B6A64);
    const Ptr<u8> frame =
        session->ring_address +
        LinkFrameSlot.From(0x2B6A74, session->consume_index) * session->frame_bytes;
    const i32 players = session->players;
    for (i32 p = 0; p < players; ++p) {
      LoopHead();
      if (p != own) continue;
      const Ptr<i32> words = SlotWords(frame, p);
      const i32 ahead = words[2];
      const i32 consumed = words[3];
      const i32 delay = session->input_delay;
      for (const i32 margin : {4, 3, 2, 1}) {
        if (consumed + delay + margin < ahead && LinkLeadLevel > 1) LinkLeadLevel = 1;
      }
      if (LinkLeadLevel <= 0) {
        LinkLeadLevel = kNoExcessLead;
        return Status();
      }
      if (LinkLeadLevel != kNoExcessLead) LinkLeadLevel = i16(LinkLeadLevel - 1);
    }
  }

  if (session->base_index + (kLinkWindowFrames - 1) < session->write_index) return Status();
  if (session->write_index - session->consume_index < kLinkWindowFrames) SetStatusBit(kStatusRoom);
  return Status();
}

}  // namespace lifted
