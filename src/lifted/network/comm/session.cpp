// The session over the byte queues: its start and end, the resync controls and the swap of one
// record with the peer. On the link backend the link library's own versions do the work.
#include "lifted/library/support/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/network/link/routines.h"

namespace lifted {

namespace {

constexpr i32 kNetSlotBytes = 16;
constexpr i32 kNetWindowShift = 7;  // the network window spans 128 frames
constexpr i32 kInitialTargetLead = 50;

}  // namespace

i32 CommSessionInit::Body(i32 players, i32 payload_bytes, i32 option_a, i32 option_b,
                          i32 option_c) {
  if (Backend == kLinkBackend) {
    return LinkSessionInit(i8(players), i16(payload_bytes), i8(option_a), i8(option_b),
                           i8(option_c));
  }
  const auto& session = CommSessionBlock;
  MemoryFill(&CommSessionBlock, 0, 16);  // the first four words only
  MemoryFill(CommFrameRing, 0, kFrameRingBytes);
  session->option_byte1 = u8(option_a);
  session->option_byte2 = u8(option_b);
  session->input_delay = 1;
  SessionAuxWord = 0;
  session->players = i8(players) < 2 ? i8(players) : i8(2);
  session->frame_bytes = session->players * kNetSlotBytes;
  session->slot_bytes = kNetSlotBytes;
  const i32 link_state = LinkState;
  const i32 peer_state = PeerState;
  session->ring_span_bytes = session->frame_bytes << kNetWindowShift;
  session->ring_address = CommFrameRing;
  session->aux_address = &SessionAuxWord;
  session->base_index = 0;
  session->send_index = 0;
  session->receive_index = 0;
  session->write_index = 0;
  session->consume_index = 0;
  session->step_counter = 0;
  session->session_status = link_state == kLinkStateConnected && peer_state == kLinkStateConnected
                                ? kStatusConnected
                                : kStatusNotConnected;
  session->resync_request = 1;
  NetTargetLead = kInitialTargetLead;
  LastAppliedKind = -1;
  RingCount = 0;
  UnreadPhase = 0;
  StreamPhase = 0;
  PairPhase = 0;
  LastAppliedSequence = -1;
  session->session_active = 1;
  session->stall_watch = 0;
  session->stall_counter = 0;
  RingWriteIndex = 0;
  RingReadIndex = 0;
  return 1;
}

i32 CommFlushPending::Body() {
  if (CommSessionBlock->send_index != CommSessionBlock->write_index) {
    const i32 result = CommUpdate();
    if (result < 0) return result;
  }
  CommSessionBlock->session_active = 0;
  CommSessionBlock->session_status = 0;
  return 1;
}

i32 CommRequestResync::Body() {
  if (Backend == kLinkBackend) return LinkRequestResync();
  CommSessionBlock->resync_request = 1;
  CommSessionBlock->stall_watch = 1;
  CommSessionBlock->stall_counter = 0;
  return 1;
}

i32 CommStallWatchOff::Body() {
  if (Backend == kLinkBackend) return LinkStallWatchOff();
  CommSessionBlock->stall_watch = 0;
  return 1;
}

i32 CommExchangeBegin::Body(Ptr<void> record, Ptr<void> peer_record, i32 bytes) {
  if (Backend == kLinkBackend) return LinkExchangeBegin(record, peer_record, bytes);
  PairPhase = 0;
  ExchangeDest = peer_record;
  ExchangeBytes = bytes;
  CommSend(record, bytes);  // a record that does not fit is not queued
  return 1;
}

// The game pumps for as long as it takes while `wait` is set; here the wait gives up after
// PeerWaitPasses rounds with -1, as a failed exchange step does.
i32 CommExchangePoll::Body(i32 wait) {
  for (i32 pass = 0; pass < PeerWaitPasses; ++pass) {
    LoopHead();
    if (CommUpdate() < 0) return -1;
    if (CommReceivedCount() >= ExchangeBytes && CommPendingSendCount() < 1) {
      CommReceive(ExchangeDest, ExchangeBytes);
      return 1;
    }
    if (wait == 0) return 0;
  }
  return -1;
}

}  // namespace lifted
