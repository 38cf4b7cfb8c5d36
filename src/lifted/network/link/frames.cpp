// The link library's frame ring: the index helpers and the rendezvous signal that both backends
// share.
#include "lifted/library/support/routines.h"
#include "lifted/network/link/routines.h"

namespace lifted {

i32 LinkGetNodeId::Body() { return NodeNumber; }

// The frame's position in the ring window.
i32 LinkFrameSlot::Body(i32 frame) { return frame - CommSessionBlock->base_index; }

namespace {

constexpr i32 kLinkWindowFrames = 64;
constexpr i32 kSlotHeaderBytes = 16;
constexpr i32 kCopies = 4;

// The slot of one player of a frame: four indexes, then four copies of the input record.
Ptr<u8> Copy(Ptr<u8> slot, i32 copy, i32 record_bytes) {
  return slot + kSlotHeaderBytes + copy * record_bytes;
}

i32 RecordBytes() { return i32(u32(CommSessionBlock->slot_bytes - kSlotHeaderBytes) >> 2); }

}  // namespace

i32 LinkClearWords::Body(Ptr<u32> words, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    LoopHead();
    words[i32(i)] = 0;
  }
  return -1;
}

i32 LinkSessionInit::Body(i32 players, i32 record_words, i32 option_a, i32 option_b, i32 delay) {
  const auto& session = CommSessionBlock;
  LinkClearWords.From(0x2B609C, Ptr<void>(&CommSessionBlock).As<u32>(), 16);
  MemoryFill.From(0x2B60B4, CommFrameRing, 0, kFrameRingBytes);
  const i32 data_bytes = i16(record_words * 4);
  const i32 slot_bytes = data_bytes < 256 ? data_bytes + kSlotHeaderBytes : 256 + kSlotHeaderBytes;
  const i32 count = i8(players) < 2 ? i8(players) : 2;
  const i32 wanted = i8(delay);
  const i32 frames_delay = wanted < 1 ? 1 : wanted > 64 ? 64 : wanted;
  const i32 link_state = LinkState;
  const i32 peer_state = PeerState;
  SessionAuxWord = 0;
  session->option_byte1 = u8(option_a);
  session->option_byte2 = u8(option_b);
  session->input_delay = i8(frames_delay);
  session->ring_span_bytes = count * slot_bytes * kLinkWindowFrames;
  session->players = i8(count);
  session->slot_bytes = slot_bytes;
  session->ring_address = CommFrameRing;
  session->aux_address = &SessionAuxWord;
  session->frame_bytes = count * slot_bytes;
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
  session->session_active = 1;
  session->stall_watch = 0;
  session->stall_counter = 0;
  return 1;
}

i32 LinkRequestResync::Body() {
  CommSessionBlock->resync_request = 1;
  CommSessionBlock->stall_watch = 1;
  CommSessionBlock->stall_counter = 0;
  return 1;
}

i32 LinkStallWatchOff::Body() {
  CommSessionBlock->stall_watch = 0;
  return 1;
}

// The record goes into the slot four times over, so that the peer can outvote a damaged copy.
i32 LinkQueueFrame::Body(Ptr<u16> frame) {
  const auto& session = CommSessionBlock;
  if (session->session_active == 0) return -1;
  const i32 position = LinkFrameSlot.From(0x2B62A4, session->write_index);
  const i32 node = LinkGetNodeId.From(0x2B62AC);
  const Ptr<u8> slot =
      session->ring_address + position * session->frame_bytes + node * session->slot_bytes;
  const Ptr<i32> words = slot.As<i32>();
  words[0] = session->send_index;
  words[1] = session->receive_index;
  words[2] = session->write_index;
  words[3] = session->consume_index;
  const Ptr<u8> record = frame.As<u8>();
  for (i32 copy = 0; copy < kCopies; ++copy) {
    const i32 bytes = RecordBytes();
    const Ptr<u8> to = Copy(slot, copy, bytes);
    for (i32 i = 0; i < bytes; ++i) {
      LoopHead();
      to[i] = record[i];
    }
  }
  session->write_index = session->write_index + 1;
  return 1;
}

i32 LinkBytesDiffer::Body(Ptr<u8> first, Ptr<u8> second, i32 bytes) {
  for (i32 i = 0; i < bytes; ++i) {
    LoopHead();
    if (first[i] != second[i]) return 1;
  }
  return 0;
}

// Every player's record of the oldest frame, each taken from its copies: when copy 1 disagrees
// with another, the first of copies 2 to 4 that agrees with more of the other copies than copy 1
// does replaces it; when none does, copy 1 is delivered as it is.
i32 LinkTakeFrame::Body(Ptr<u16> frame) {
  const auto& session = CommSessionBlock;
  if (session->session_active == 0) return -1;
  const i32 position = LinkFrameSlot.From(0x2B6430, session->consume_index);
  const Ptr<u8> first_slot = session->ring_address + position * session->frame_bytes;
  const i32 bytes = RecordBytes();
  static constexpr u32 kCompareReturns[kCopies][kCopies - 1] = {{0x2B647C, 0x2B6494, 0x2B64C0},
                                                                {0x2B64D8, 0x2B64EC, 0x2B6504},
                                                                {0x2B651C, 0x2B6530, 0x2B6548},
                                                                {0x2B6560, 0x2B6574, 0x2B658C}};
  Ptr<u8> to = frame.As<u8>();
  const i32 players = session->players;
  for (i32 p = 0; p < players; ++p) {
    const Ptr<u8> slot = first_slot + p * session->slot_bytes;
    bool differs[kCopies][kCopies] = {};
    for (i32 a = 0; a < kCopies; ++a) {
      i32 n = 0;
      for (i32 b = 0; b < kCopies; ++b) {
        if (b == a) continue;
        differs[a][b] = LinkBytesDiffer.From(kCompareReturns[a][n++], Copy(slot, a, bytes),
                                             Copy(slot, b, bytes), bytes) != 0;
      }
    }
    const auto agreeing = [&](i32 copy) {
      i32 count = 0;
      for (i32 other = 0; other < kCopies; ++other) {
        if (other != copy && !differs[copy][other]) ++count;
      }
      return count;
    };
    if (differs[0][1] || differs[0][2] || differs[0][3]) {
      for (i32 candidate = 1; candidate < kCopies; ++candidate) {
        if (agreeing(candidate) > agreeing(0)) {
          MemoryCopy.From(candidate == 3 ? 0x2B65E8 : 0x2B65C8, Copy(slot, 0, bytes),
                          Copy(slot, candidate, bytes), u32(bytes));
          break;
        }
      }
    }
    const Ptr<u8> record = Copy(slot, 0, bytes);
    for (i32 i = 0; i < bytes; ++i) to[i] = record[i];
    to += bytes;
  }
  session->consume_index = session->consume_index + 1;
  return 1;
}

i32 LinkFramesReady::Body() {
  const auto& session = CommSessionBlock;
  const i32 waiting = session->receive_index - session->consume_index;
  if (waiting < 1) return -1;
  return session->consume_index < session->write_index ? waiting : -1;
}

// Moves the window on by one frame; the last position keeps its contents.
i32 LinkShiftRing::Body() {
  const auto& session = CommSessionBlock;
  if (session->session_active == 0) return -1;
  for (i32 k = 0; k < kLinkWindowFrames - 1; ++k) {
    const i32 frame_bytes = session->frame_bytes;
    const Ptr<u8> ring = session->ring_address;
    for (i32 i = 0; i < frame_bytes; ++i) {
      LoopHead();
      ring[k * frame_bytes + i] = ring[(k + 1) * frame_bytes + i];
    }
  }
  return 1;
}

// The rendezvous: raising the own signal forgets a peer's signal seen before it.
i32 LinkRaiseSignal::Body() {
  if (SignalRaised == 0) {
    PeerSignalSeen = 0;
    SignalRaised = 1;
  }
  return 1;
}

i32 LinkPollSignal::Body() {
  if (SignalRaised == 1 && PeerSignalSeen == 1) {
    SignalRaised = 0;
    PeerSignalSeen = 0;
    return 1;
  }
  return 0;
}

}  // namespace lifted
